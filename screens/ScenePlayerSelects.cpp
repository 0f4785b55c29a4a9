/*
 * Builds the seat-choice screen and turns taps into an offline roster. build() runs four steps and
 * stops at the first that fails, so after a true result the seat arrays and the change hint hold
 * real nodes, and the later methods use them without null checks. touchBegan() finds the tapped
 * seat, toggleSeat() moves its choice on, and the play handler reads the choices back through
 * getSeatChoice(). The label's tag is the one place where a choice is stored; text and colour only
 * show it. To leave, a handler first sets the next-screen selector and then calls playClosing().
 */
#include "screens/ScenePlayerSelects.h"

#include <string>

#include "app/GlobalVar.h"
#include "engine/ActionComposite.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "frame/BreloAudio.h"
#include "frame/BreloRes.h"
#include "screens/PlayBoard.h"
#include "state/CustomVar.h"

namespace {

constexpr engine::Color4B BACKDROP{55, 42, 33, 255};
constexpr engine::Color4B LABEL_OUTLINE{50, 50, 50, 255};
constexpr const char* LABEL_FONT = "fonts/SNAPHAND-V1-FREE.ttf";
// Length of each of the two tints in toggleSeat(), so a tapped seat takes no further tap for about
// 0.5 s.
constexpr double TINT_TIME = 0.25;

// Where each seat's label stands (frame positions, centred).
constexpr engine::Vec2 SEAT_LABEL_POSITIONS[6] = {{512, 642}, {734, 512}, {734, 256},
                                                  {512, 128}, {290, 256}, {290, 512}};

// The six large characters around the board's centre, each growing in after its own wait.
struct CharacterLook {
    // Path without its ending; addCharacters() appends .json for the skeleton and .atlas for its
    // pictures.
    const char* file;
    float x;
    float y;
    // Seconds before growth starts. The six values are 0.05 s apart, from 0.2 to 0.45, so the
    // characters appear one after another, though not in table order.
    double delay;
};
constexpr CharacterLook CHARACTERS[6] = {
    {"spine/Ruru", 403, 322, 0.25}, {"spine/Coco", 401, 442, 0.45}, {"spine/Kaka", 631, 447, 0.3},
    {"spine/Lala", 510, 271, 0.4},  {"spine/Nana", 630, 318, 0.35}, {"spine/Viri", 508, 509, 0.2},
};

// CHOICE_NONE shares the default with any unknown value, so a label is never handed a null string.
const char* choiceText(int choice) {
    switch (choice) {
        case ScenePlayerSelects::CHOICE_COMP:
            return "comp";
        case ScenePlayerSelects::CHOICE_HUMAN:
            return "human";
        default:
            return "none";
    }
}

// A frame position by the centred rule.
engine::Vec2 centred(float x, float y) {
    return {x + GlobalVar::relativeSize.x, y + GlobalVar::relativeSize.y};
}

// Grows the button with a slight overshoot once the delay is over. The caller must set the scale
// to 0 first, or the button would stand there during the wait.
engine::Action* popAfter(double delay, float scale) {
    return engine::Sequence::create(
        engine::DelayTime::create(delay),
        engine::EaseBackOut::create(engine::ScaleTo::create(0.25, scale)));
}

}  // namespace

ScenePlayerSelects::ScenePlayerSelects() : Screen(NAME, BackKeyRule::BUTTON) {}

engine::Scene* ScenePlayerSelects::scene() {
    return Screen::scene<ScenePlayerSelects>();
}

bool ScenePlayerSelects::build() {
    addChild(engine::LayerColor::create(BACKDROP));
    return addDecoration() && addSeats() && addCharacters() && addButtons();
}

// All five pictures are checked before the first is added, so a missing one leaves no half-built
// decoration behind.
bool ScenePlayerSelects::addDecoration() {
    const engine::Vec2 rel = GlobalVar::relativeSize;
    engine::Sprite* curtain = BreloRes::createSprite("FGMenu.png");
    changeHint_ = BreloRes::createSprite("ScenePlayerSelects/InfoChangePlayer.png");
    engine::Sprite* playHint = BreloRes::createSprite("ScenePlayerSelects/InfoPlay.png");
    engine::Sprite* background = BreloRes::createSprite("HalmaBG.png");
    engine::Sprite* dividers = BreloRes::createSprite("SekatSelectPlay.png");
    if (!curtain || !changeHint_ || !playHint || !background || !dividers) return false;

    // The curtain lifts away as the screen comes in.
    curtain->setAnchorPoint({0.5f, 0.0f});
    curtain->setPosition(512 + rel.x, 733);
    // Gone after 0.75 s through RemoveSelf, which is why no member points to it.
    curtain->runAction(engine::Sequence::create(engine::DelayTime::create(0.25),
                                                engine::MoveBy::create(0.5, {0, 35}),
                                                engine::RemoveSelf::create()));
    addChild(curtain);

    changeHint_->setPosition(centred(751, 675));
    // Two blinks a second, until toggleSeat() stops them.
    changeHint_->runAction(engine::RepeatForever::create(engine::Blink::create(1.0, 2)));
    addChild(changeHint_, 2, HINT_SHOWN);

    // A centred point takes the offset once; twice the offset makes the hint follow the right side
    // of a wider screen. With an x offset of 40 it stands at 914, while a centred point moves by
    // only 40.
    playHint->setPosition(834 + 2 * rel.x, 82);
    playHint->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::EaseSineInOut::create(engine::ScaleTo::create(0.75, 0.9f)),
        engine::EaseSineInOut::create(engine::ScaleTo::create(0.75, 1.1f)))));
    addChild(playHint, 2);

    background->setPosition(centred(512, 384));
    addChild(background);

    // Copied from the background, which must therefore be placed first.
    dividers->setPosition(background->getPosition());
    dividers->setScale(1.3f);
    dividers->setOpacity(0);
    dividers->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.25),
        engine::Spawn::create(engine::FadeIn::create(0.25),
                              engine::EaseBackOut::create(engine::ScaleTo::create(0.25, 1.0f)))));
    addChild(dividers);
    return true;
}

bool ScenePlayerSelects::addSeats() {
    for (int seat = 0; seat < 6; ++seat) {
        // Base, label and roster entry of a seat share this index; the play handler relies on it.
        engine::Sprite* base = createPointBase(seat);
        engine::Label* label =
            engine::Label::createWithTTF(choiceText(CHOICE_NONE), LABEL_FONT, 40);
        if (base == nullptr || label == nullptr) return false;
        label->enableOutline(LABEL_OUTLINE, 3);
        // Must agree with the text given above: later code reads the tag and never the text.
        label->setTag(CHOICE_NONE);
        label->setPosition(centred(SEAT_LABEL_POSITIONS[seat].x, SEAT_LABEL_POSITIONS[seat].y));
        addChild(base);
        addChild(label, 1);
        seatBases_[seat] = base;
        seatLabels_[seat] = label;
    }
    return true;
}

bool ScenePlayerSelects::addCharacters() {
    for (const CharacterLook& look : CHARACTERS) {
        const std::string file = look.file;
        auto* chara =
            engine::SkeletonAnimation::createWithJsonFile(file + ".json", file + ".atlas", 0.5f);
        if (chara == nullptr) return false;
        chara->setAnimation(0, "BayanganIdle", true);
        chara->setPosition(centred(look.x, look.y));
        // Hides the character during its delay; the elastic growth starts from here.
        chara->setScale(0.0f);
        chara->runAction(engine::Sequence::create(
            engine::DelayTime::create(look.delay),
            engine::EaseElasticOut::create(engine::ScaleTo::create(0.75, 1.0f), 0.3f)));
        addChild(chara);
    }
    return true;
}

bool ScenePlayerSelects::addButtons() {
    // The handlers capture this, which holds because the buttons belong to a menu that is itself a
    // child of this screen.
    engine::MenuItemSprite* home = BreloRes::createButton(
        "ButtonHome1.png", [this](engine::Ref* item) { ButtonHomeCallback(item); });
    engine::MenuItemSprite* play = BreloRes::createButton(
        "ButtonPlay1.png", [this](engine::Ref* item) { ButtonPlayCallback(item); });
    if (home == nullptr || play == nullptr) return false;
    home->setName("buttonHome");
    home->setPosition(68, 699);
    home->setScale(0.0f);
    home->runAction(popAfter(0.25, 0.8f));
    play->setName("buttonPlay");
    play->setPosition(centred(512, 384));
    play->setScale(0.0f);
    play->runAction(popAfter(0.35, 0.5f));
    engine::Menu* menu = engine::Menu::create({home, play});
    // With the menu at the origin, the items' positions count from the screen's own corner.
    menu->setPosition(0, 0);
    addChild(menu);
    setButtonContainer(menu);
    return true;
}

// The seat must be 0 to 5 and build() must have succeeded; neither is checked here.
int ScenePlayerSelects::getSeatChoice(int seat) const {
    return seatLabels_[seat]->getTag();
}

bool ScenePlayerSelects::touchBegan(const engine::Vec2& location) {
    for (int seat = 0; seat < 6; ++seat) {
        engine::Sprite* base = seatBases_[seat];
        // A base still tinting from the last tap cannot be toggled again.
        if (base->getBoundingBox().containsPoint(location) &&
            base->getNumberOfRunningActions() == 0) {
            // One tap changes one seat at most, even where two bounding boxes overlap. A seat that
            // is still tinting does not end the search, so an overlapping neighbour can take the
            // tap.
            toggleSeat(seat);
            break;
        }
    }
    return true;
}

void ScenePlayerSelects::toggleSeat(int seat) {
    BreloAudio::playEffect(BreloAudio::TOUCH);
    engine::Sprite* base = seatBases_[seat];
    // Besides being the visual answer, this running action is the lock that touchBegan() tests. It
    // has to end on the seat's own tint, since nothing else restores the colour.
    base->runAction(
        engine::Sequence::create(engine::TintTo::create(TINT_TIME, engine::Color3B::gray()),
                                 engine::TintTo::create(TINT_TIME, POINT_BASES[seat].tint)));

    engine::Label* label = seatLabels_[seat];
    // Tags run from 1 to 3, so the remainder is taken before the 1 is added: 1 % 3 + 1 = 2, 2 % 3
    // + 1 = 3, 3 % 3 + 1 = 1.
    const int choice = label->getTag() % CHOICE_HUMAN + 1;  // none -> comp -> human -> none
    label->setTag(choice);
    label->setString(choiceText(choice));
    label->runAction(
        engine::Sequence::create(engine::ScaleTo::create(0.25, 0.9f),
                                 engine::EaseBackOut::create(engine::ScaleTo::create(0.25, 1.0f))));

    if (changeHint_->getTag() == HINT_SHOWN) {
        changeHint_->setTag(HINT_GONE);
        // Blinking switches visibility by itself, so it has to stop before the hint is hidden, or
        // it would show the hint again.
        changeHint_->stopAllActions();
        changeHint_->setVisible(false);
    }
}

// The argument is unused, which lets onBack() pass null.
void ScenePlayerSelects::ButtonHomeCallback(engine::Ref*) {
    setNextScreen(NEXT_PLAY_SELECTS);
    playClosing();
    BreloAudio::playEffect(BreloAudio::TOUCH);
}

void ScenePlayerSelects::ButtonPlayCallback(engine::Ref*) {
    // Collected locally first, so setupRoster() gets the whole table at once and only when the
    // start is accepted.
    int32_t types[CustomVar::SEAT_COUNT];
    int empty = 0;
    for (int seat = 0; seat < CustomVar::SEAT_COUNT; ++seat) {
        CustomVar::Players[seat].type = CustomVar::TYPE_NONE;
        types[seat] = getSeatChoice(seat) - 1;
        if (getSeatChoice(seat) == CHOICE_NONE) ++empty;
    }
    // With six seats, five or six empty ones leave fewer than two players. The return comes before
    // a selector is set, so the screen stays open with its choices intact.
    if (empty >= CustomVar::SEAT_COUNT - 1) {
        GlobalVar::jniDisplayToast(TOAST_TOO_FEW, 0);
        return;
    }
    // The roster has to be ready before the close that leads to the play scene.
    CustomVar::setupRoster(types);
    setNextScreen(NEXT_PLAY_OFF);
    playClosing();
    BreloAudio::playEffect(BreloAudio::TOUCH);
}
