// The play-mode screen's two room views: the join view (search box, room list, join and refresh)
// and the create view (the room-name form), how they come in and go out, the rules of their two
// text fields, and the touches on the room list.
#include <functional>

#include "app/GlobalVar.h"
#include "dialogs/BreloGUI.h"
#include "dialogs/LayoutFrame.h"
#include "engine/ActionComposite.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"
#include "engine/TextInput.h"
#include "engine/Utf8.h"
#include "frame/BreloAudio.h"
#include "frame/BreloRes.h"
#include "nearby/NearbyVar.h"
#include "screens/DialogPlaySelects.h"
#include "state/CustomVar.h"

namespace {

constexpr const char* FIELD_FONT = "fonts/comicbd.ttf";
constexpr const char* PROMPT_FONT = "fonts/SNAPHAND-V1-FREE.ttf";
// Seconds for one node to grow in or shrink away, without its delay.
constexpr double VIEW_TIME = 0.25;
// The whole screen rises this far while a field has the keyboard, to keep the field above it.
constexpr float KEYBOARD_RISE = 90.0f;
// The colour at the bottom edge of the hills ("FGMenu.png").
constexpr engine::Color4B GROUND_BELOW{74, 143, 48, 255};
// Where the close button sits for each view (frame positions).
constexpr engine::Vec2 CLOSE_AT_JOIN{692, 630};
constexpr engine::Vec2 CLOSE_AT_CREATE{712, 486};

engine::Sprite* viewPicture(engine::Node* screen, const char* frame, float x, float y,
                            const char* name) {
    engine::Sprite* picture = BreloRes::createSprite(frame);
    // A missing picture is replaced by an empty sprite, so the panels are non-null and
    // buildJoinView and buildCreateView can read their positions without a test.
    if (picture == nullptr) picture = engine::Sprite::create();
    picture->setPosition(LayoutFrame::centred(x, y));
    // Views are built once at scale 0, which keeps them out of sight until bringIn grows them.
    picture->setScale(0.0f);
    picture->setName(name);
    screen->addChild(picture);
    return picture;
}

engine::TextFieldTTF* viewField(engine::Node* screen, engine::TextFieldDelegate* delegate,
                                const char* placeholder, float size, const engine::Vec2& at,
                                const char* name) {
    engine::TextFieldTTF* field = engine::TextFieldTTF::create(placeholder, FIELD_FONT, size);
    // Unlike viewPicture this may return null, so code that uses a field tests it first.
    if (field == nullptr) return nullptr;
    // The screen is the delegate of both fields, so the onTextField... methods below serve the
    // search text and the room name alike.
    field->setDelegate(delegate);
    field->setPosition(at);
    field->setCursorEnabled(true);
    field->setCursorChar(U'|');
    field->setScale(0.0f);
    field->setName(name);
    screen->addChild(field);
    return field;
}

// Scales a node in after `delay`: back-out ease, or sine-out for the view's panel.
void bringIn(engine::Node* node, double delay, float scaleX, float scaleY, bool panel = false) {
    if (node == nullptr) return;
    // A takeAway that is still running would go on shrinking the node against the new growth, so
    // it is stopped first.
    node->stopAllActions();
    node->setScale(0.0f);
    engine::ActionInterval* grow = engine::ScaleTo::create(VIEW_TIME, scaleX, scaleY);
    // Sine-out slows into the final size, while back-out shoots a little past it and settles. The
    // large panel therefore comes in without overshooting its edges.
    engine::ActionInterval* eased =
        panel ? static_cast<engine::ActionInterval*>(engine::EaseSineOut::create(grow))
              : engine::EaseBackOut::create(grow);
    // A node is complete at its delay plus 0.25 s. The last of the join view, the search button
    // with a delay of 0.32, stands after 0.57 s.
    node->runAction(engine::Sequence::create(engine::DelayTime::create(delay), eased));
}

void takeAway(engine::Node* node) {
    if (node == nullptr) return;
    node->stopAllActions();
    // The shrinking starts from the current scale, so a view closed while still growing goes out
    // without a jump.
    node->runAction(engine::ScaleTo::create(VIEW_TIME, 0.0f));
}

}  // namespace

// ---- Building ----

void DialogPlaySelects::buildGroundBelow() {
    // The screen rises while a field has the keyboard; where no keyboard covers the bottom (the
    // desktop), the hills' grass goes on below instead of a black band.
    const engine::Size visible = engine::Director::shared().getVisibleSize();
    // The strip is as high as the rise and hangs directly below the screen, from -90 to 0. When
    // the screen moves up by 90 it fills exactly the band from 0 to 90.
    engine::LayerColor* ground =
        engine::LayerColor::create(GROUND_BELOW, visible.width, KEYBOARD_RISE);
    ground->setPosition(0.0f, -KEYBOARD_RISE);
    addChild(ground, -100);
}

void DialogPlaySelects::buildJoinView() {
    joinPanel_ = viewPicture(this, "PanelDialog.png", 512, 382, "joinPanel");
    // After the quarter turn the picture's own vertical axis lies across the screen, so the 1.1
    // vertical scale in updateView makes the panel wider, not taller.
    joinPanel_->setRotation(90.0f);
    listPanel_ = viewPicture(this, "DialogJoinRoom/PanelList.png", 512, 420, "roomListPanel");
    searchBox_ = viewPicture(this, "DialogJoinRoom/PanelJoinList.png", 512, 584, "searchBox");
    searchBox_->setOpacity(155);
    joinTitle_ = viewPicture(this, "DialogJoinRoom/TextJoinRoom.png", 492, 659, "joinTitle");
    // The field takes its place from the search box, which must exist by now. It sits 30 left of
    // the box's centre, away from the search button on the right.
    searchField_ = viewField(this, this, "search here..", 25,
                             searchBox_->getPosition() + engine::Vec2(-30, 0), "searchField");
    if (searchField_ != nullptr) {
        searchField_->setColor({152, 93, 33});
        searchField_->setTextColor({152, 93, 33, 255});
        searchField_->setPlaceholderColor({0, 0, 0, 50});
    }
    auto bind = [this](void (DialogPlaySelects::*handler)(engine::Ref*)) {
        return [this, handler](engine::Ref* item) { (this->*handler)(item); };
    };
    engine::Sprite* cari = BreloRes::createSprite("DialogJoinRoom/ButtonCari1.png");
    engine::Sprite* cariPressed = BreloRes::createSprite("DialogJoinRoom/ButtonCari2.png");
    // The button needs both pictures. If one is missing searchButton_ stays null, and the loops
    // that place, add and animate the buttons pass over it.
    if (cari != nullptr && cariPressed != nullptr) {
        searchButton_ =
            engine::MenuItemSprite::create(cari, cariPressed, bind(&DialogPlaySelects::callSearch));
    }
    joinButton_ = BreloRes::createButton("DialogJoinRoom/ButtonJoin1.png",
                                         bind(&DialogPlaySelects::callJoinRoom), 0);
    refreshButton_ = BreloRes::createButton("DialogJoinRoom/ButtonRefresh1.png",
                                            bind(&DialogPlaySelects::callRefresh), 0);
    struct Place {
        engine::MenuItemSprite* button;
        float x, y;
        const char* name;
    };
    // The buttons are placed here but not yet added to the screen; buildButtons puts them into the
    // menu that handles their presses.
    for (const Place& p : {Place{searchButton_, 616, 583, "buttonSearch"},
                           Place{joinButton_, 560, 173, "buttonJoin"},
                           Place{refreshButton_, 416, 173, "buttonRefresh"}}) {
        if (p.button == nullptr) continue;
        p.button->setPosition(LayoutFrame::centred(p.x, p.y));
        p.button->setScale(0.0f);
        p.button->setName(p.name);
    }
    // The list is built on its panel, so this has to follow the creation of listPanel_.
    rooms_.build(this, listPanel_);
}

void DialogPlaySelects::buildCreateView() {
    createPanel_ = viewPicture(this, "PanelDialog.png", 512, 364, "createPanel");
    namePanel_ = viewPicture(this, "PanelResult.png", 512, 379, "namePanel");
    createTitle_ =
        viewPicture(this, "DialogCreateRoom/TextCreateRoom.png", 497, 509, "createTitle");
    namePrompt_ = engine::Label::createWithTTF("input your room name", PROMPT_FONT, 40);
    if (namePrompt_ != nullptr) {
        namePrompt_->enableOutline({61, 27, 5, 255}, 3);
        namePrompt_->setTextColor({255, 204, 0, 255});
        namePrompt_->setPosition(LayoutFrame::centred(512, 439));
        namePrompt_->setScale(0.0f);
        namePrompt_->setName("namePrompt");
        addChild(namePrompt_);
    }
    // The field is centred on the name panel, which must be built before it.
    roomNameField_ =
        viewField(this, this, "room name here..", 35, namePanel_->getPosition(), "roomNameField");
    if (roomNameField_ != nullptr) {
        roomNameField_->setTextColor({255, 255, 255, 255});
        roomNameField_->setPlaceholderColor({255, 255, 255, 90});
    }
    createButton_ = BreloRes::createButton(
        "DialogCreateRoom/ButtonCreate1.png", [this](engine::Ref* item) { callCreateRoom(item); },
        0);
    if (createButton_ != nullptr) {
        createButton_->setPosition(LayoutFrame::centred(512, 293));
        createButton_->setScale(0.0f);
        createButton_->setName("buttonCreate");
    }
}

void DialogPlaySelects::buildButtons() {
    closeButton_ = BreloRes::createButton(
        "ButtonClose1.png", [this](engine::Ref* item) { callClose(item); }, 0);
    if (closeButton_ != nullptr) {
        closeButton_->setScale(0.0f);
        closeButton_->setName("buttonClose");
    }
    engine::Menu* menu = engine::Menu::create();
    // The menu collects the buttons that exist at this moment, so both room views must be built
    // before buildButtons runs.
    for (engine::MenuItemSprite* button :
         {searchButton_, joinButton_, refreshButton_, createButton_, closeButton_}) {
        if (button != nullptr) menu->addChild(button);
    }
    // With the menu at the origin, the positions given to the buttons are screen positions.
    menu->setPosition(0, 0);
    // The buttons stay in the menu while the play-mode choice is up, so the menu starts disabled
    // and takes no presses for them.
    menu->setEnabled(false);
    menu->setName("roomButtons");
    addChild(menu, 1);
    // Through this container tryFindRoom, releaseScreen and closeRoomView switch the room buttons
    // on and off together.
    setButtonContainer(menu);
}

// ---- Coming in and going out ----

void DialogPlaySelects::updateView(int view) {
    // Both views share one close button, which is moved to its place while the view comes in.
    if (closeButton_ != nullptr) {
        const engine::Vec2 at = view == VIEW_JOIN ? CLOSE_AT_JOIN : CLOSE_AT_CREATE;
        closeButton_->setPosition(LayoutFrame::centred(at.x, at.y));
    }
    if (view == VIEW_JOIN) {
        bringIn(joinPanel_, 0.0, 1.0f, 1.1f, true);
        bringIn(searchField_, 0.24, 1.0f, 1.0f);
        bringIn(listPanel_, 0.3, 1.0f, 1.0f);
        bringIn(searchBox_, 0.25, 1.0f, 1.0f);
        bringIn(joinTitle_, 0.2, 1.0f, 1.0f);
        bringIn(refreshButton_, 0.27, 1.0f, 1.0f);
        bringIn(joinButton_, 0.22, 1.0f, 1.0f);
        bringIn(searchButton_, 0.32, 1.0f, 1.0f);
    } else {
        bringIn(createPanel_, 0.0, 0.8f, 0.8f, true);
        bringIn(roomNameField_, 0.24, 1.0f, 1.0f);
        bringIn(namePanel_, 0.3, 0.8f, 0.8f);
        bringIn(namePrompt_, 0.25, 1.0f, 1.0f);
        bringIn(createTitle_, 0.2, 0.875f, 0.875f);
        bringIn(createButton_, 0.27, 1.0f, 1.0f);
    }
    bringIn(closeButton_, 0.0, 1.0f, 1.0f);
    if (view == VIEW_JOIN) {
        // The screen is frozen from here until the first room is listed or the search gives up.
        onfreeze();
        searching_ = false;
        // The delay runs as an action of the screen itself. callSearch and callRefresh recognise
        // the waiting search by the count of running actions and cancel it with stopAllActions.
        runAction(engine::Sequence::create(engine::DelayTime::create(NearbyVar::DELAY_RESPONSE),
                                           engine::CallFunc::create([this] { tryFindRoom(); })));
    }
}

void DialogPlaySelects::closeRoomView() {
    onfreeze();
    if (getButtonContainer() != nullptr) getButtonContainer()->setEnabled(false);
    // STATE still names the view that is up, so it must be read before it is set to STATE_MOVING
    // below.
    if (BreloGUI::STATE == STATE_JOIN_VIEW) {
        rooms_.clear();
        // If the keyboard is up, detaching it also brings the raised screen back down, so the
        // play-mode choice appears at its normal height.
        takeKeyboard(searchField_);
        for (engine::Node* node : std::initializer_list<engine::Node*>{
                 searchField_, joinPanel_, listPanel_, searchBox_, joinTitle_, refreshButton_,
                 joinButton_, searchButton_}) {
            takeAway(node);
        }
    } else {
        takeKeyboard(roomNameField_);
        for (engine::Node* node :
             std::initializer_list<engine::Node*>{roomNameField_, createPanel_, namePanel_,
                                                  namePrompt_, createTitle_, createButton_}) {
            takeAway(node);
        }
    }
    takeAway(closeButton_);
    // From here touchMoved, touchEnded and listenFindRoom no longer treat the join view as up.
    BreloGUI::STATE = BreloGUI::STATE_MOVING;
    showPlayModes();
    // The screen stays frozen until the dialog's move time has passed, so no touch lands on a
    // half-shown choice.
    runAction(engine::Sequence::create(engine::DelayTime::create(dialogMoveTime()),
                                       engine::CallFunc::create([this] {
                                           BreloGUI::STATE = BreloGUI::STATE_NONE;
                                           unfreeze();
                                       })));
}

// ---- Text fields ----

bool DialogPlaySelects::onTextFieldAttachWithIME(engine::TextFieldTTF*) {
    setPosition(0.0f, KEYBOARD_RISE);
    return false;
}

bool DialogPlaySelects::onTextFieldDetachWithIME(engine::TextFieldTTF* field) {
    // The text is cut and cleaned at this point, however the keyboard was dismissed, so code that
    // reads the field later gets the final form.
    finishFieldText(field);
    setPosition(0.0f, 0.0f);
    return false;
}

void DialogPlaySelects::finishFieldText(engine::TextFieldTTF* field) {
    std::string text = field->getString();
    // Length and cut are counted in characters, since cutting by bytes could split a multi-byte
    // one. "abcdefghij" becomes "abcdefgh", and cleaning then works on what is left.
    if (engine::utf8::length(text) > FIELD_MAX_CHARS) {
        text = engine::utf8::prefix(text, FIELD_MAX_CHARS);
        GlobalVar::jniDisplayToast("Max length 8 characters", 0);
    }
    field->setString(CustomVar::cleanString(text));
}

void DialogPlaySelects::takeKeyboard(engine::TextFieldTTF* field) {
    if (field == nullptr) return;
    // Detaching leads to onTextFieldDetachWithIME, which finishes the text itself, so
    // finishFieldText is called directly just in the other branch.
    if (field->isAttachedWithIME()) {
        field->detachWithIME();
    } else {
        // Text set while no keyboard was up obeys the same rules.
        finishFieldText(field);
    }
}

bool DialogPlaySelects::onTextFieldInsertText(engine::TextFieldTTF* field,
                                              const std::string& text) {
    // A newline is let through before the length test, so it reaches the field even when that is
    // full.
    if (text == "\n") return false;
    for (char prohibited : {' ', '\t', '#', ':', ';'}) {
        // True refuses the whole insertion, not just the one character: pasting "ab cd" adds
        // nothing.
        if (text.find(prohibited) != std::string::npos) return true;
    }
    // The test looks at the length before the insertion. With 7 characters an insertion passes,
    // with 8 it is refused. A pasted "xyz" can thus take 7 to 10, which finishFieldText cuts back
    // to 8.
    return field->getCharCount() > FIELD_MAX_CHARS - 1;
}

// ---- Touches on the views ----

bool DialogPlaySelects::touchBegan(const engine::Vec2& location) {
    if (isFrozen()) return false;
    engine::logDebug("not freeze");
    if (BreloGUI::STATE == STATE_JOIN_VIEW) {
        if (searchBox_ != nullptr && searchBox_->getBoundingBox().containsPoint(location)) {
            if (searchField_ != nullptr) searchField_->attachWithIME();
            return true;
        }
        // A touch outside the search box ends typing before the room list gets its turn.
        takeKeyboard(searchField_);
        if (!rooms_.maskContains(location)) return true;
        if (rooms_.firstRowBusy()) return false;
        // This is the starting point for the first step of the drag in touchMoved; without it the
        // list would jump by the distance from the previous touch.
        lastTouchY_ = location.y;
        if (rooms_.dragging()) return false;
        rooms_.setDragging(true);
        return true;
    }
    if (BreloGUI::STATE == STATE_CREATE_VIEW) {
        if (namePanel_ != nullptr && namePanel_->getBoundingBox().containsPoint(location)) {
            if (roomNameField_ != nullptr) roomNameField_->attachWithIME();
        } else {
            takeKeyboard(roomNameField_);
        }
        return true;
    }
    return true;
}

void DialogPlaySelects::touchMoved(const engine::Vec2& location) {
    if (BreloGUI::STATE != STATE_JOIN_VIEW) return;
    if (rooms_.dragging() && rooms_.scrolls()) {
        if (rooms_.maskContains(location)) {
            // The list moves by the step since the last event: from y 300 to 312 it moves by 12.
            rooms_.moveBy(location.y - lastTouchY_);
        } else {
            // A finger that leaves the list's window ends the drag, and coming back in does not
            // resume it without a new touch.
            rooms_.setDragging(false);
            rooms_.springBack();
        }
    }
    // The position is kept up to date even when nothing is dragged, so a step covers the way since
    // the last event and no more.
    lastTouchY_ = location.y;
}

void DialogPlaySelects::touchEnded(const engine::Vec2& location) {
    if (BreloGUI::STATE != STATE_JOIN_VIEW) return;
    if (rooms_.dragging() && rooms_.scrolls()) rooms_.springBack();
    // The point where the finger lifts decides the selection, after a drag as well as after a tap.
    rooms_.selectAt(location);
}
