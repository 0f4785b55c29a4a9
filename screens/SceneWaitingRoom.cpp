/*
 * Shows the room's seats and moves this device on to the online game or back to the room dialog.
 * After the scene is built, prepareRoom() either draws the seats or, without a usable index, asks
 * for one and polls until it arrives. Each redraw starts a watch that compares the shared
 * CustomVar roster and NearbyVar state with what is on screen, and arms itself again as long as
 * nothing has changed. playerCount_ is the count the seats were last drawn for, which is how the
 * watch notices a change. A way out sets the next screen first and then calls playClosing(), which
 * holds back until the entering transition has ended; takeLeave() cleans up according to that next
 * screen.
 */
#include "screens/SceneWaitingRoom.h"

#include <string>

#include "app/GlobalVar.h"
#include "dialogs/LayoutFrame.h"
#include "engine/ActionComposite.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "frame/BreloAudio.h"
#include "frame/BreloRes.h"
#include "nearby/NearbyVar.h"
#include "screens/FitText.h"
#include "screens/RoomSeats.h"
#include "state/CustomVar.h"

namespace {

constexpr const char* LABEL_FONT = "fonts/SNAPHAND-V1-FREE.ttf";
constexpr float SEAT_LABEL_SIZE = 30.0f;
// The width is also the limit handed to fitText() in seatText() and peopleJoined(). Both must use
// the same limit, because updatePlayers() compares their texts.
constexpr engine::Size SEAT_LABEL_BOX{200, 20};
constexpr float ROOM_LABEL_SIZE = 40.0f;
// The room's name keeps to the right part of the screen.
constexpr float ROOM_LABEL_WIDTH = 420.0f;
constexpr const char* LOMPAT = "sfx/lompat";
constexpr float CHARACTER_SCALE = 0.5f;
// Seconds between a redraw of the seats and this device's ready message.
constexpr double READY_DELAY = 0.7;
// Tags of the pending watch and index-wait actions. Each is stopped by its tag before a new one
// starts, so at most one of each is pending; the two values must differ.
constexpr int WATCH_TAG = 5401;
constexpr int INDEX_WAIT_TAG = 5402;
constexpr const char* WAIT_TRANSITION = "waitDoneTransition";

// Forever: to `big` in 1 s and back to `small` in 1 s, both sine in-out.
engine::Action* pulse(float big, float small) {
    // The first leg starts from the scale the node has at that moment, so a node set to scale 0
    // beforehand grows in before it starts to swing.
    return engine::RepeatForever::create(engine::Sequence::create(
        engine::EaseSineInOut::create(engine::ScaleTo::create(1.0, big)),
        engine::EaseSineInOut::create(engine::ScaleTo::create(1.0, small))));
}

engine::Vec2 framed(const engine::Vec2& frame) {
    return LayoutFrame::centred(frame.x, frame.y);
}

// Accepts null because a sprite or skeleton that could not be created leaves its pointer empty,
// and the room still works without it.
void setShown(engine::Node* node, bool shown) {
    if (node != nullptr) node->setVisible(shown);
}

}  // namespace

SceneWaitingRoom::SceneWaitingRoom() : Screen(NAME, BackKeyRule::IGNORED) {}

engine::Scene* SceneWaitingRoom::scene() {
    return Screen::scene<SceneWaitingRoom>(NAME);
}

// ---- Building ----

bool SceneWaitingRoom::build() {
    // Must be set before the watch first runs: listenRoomState() takes STATE_IDLE for a lost room
    // and would leave at once.
    NearbyVar::state = NearbyVar::STATE_WAITING_ROOM;
    playerCount_ = CustomVar::w_jmlBermain;
    addChild(engine::LayerColor::create({55, 42, 33, 255}), -100);
    buildScenery();
    buildSeats();
    buildButtons();
    CustomVar::addPanelPlayerName(this);
    // The room data arrived: the room master may complete this client's acceptance.
    if (!CustomVar::w_roomMaster) {
        NearbyVar::jniSendMessage(CustomVar::getIntMessage(CustomVar::CODE_DONE_LOAD_DATA, 1));
    }
    CustomVar::w_selfDoneListen = false;
    return true;
}

// Each picture is optional: one that cannot be created is skipped and the rest is still placed.
void SceneWaitingRoom::buildScenery() {
    if (engine::Sprite* hills = BreloRes::createSprite("FGMenu.png")) {
        hills->setAnchorPoint({0.5f, 0.0f});
        hills->setPosition(LayoutFrame::centred(512, 733));
        // A leftover of the menu scenery: it waits 0.25 s, slides up 35 units in 0.5 s and removes
        // itself after 0.75 s in all, so no pointer to it is kept.
        hills->runAction(engine::Sequence::create(engine::DelayTime::create(0.25),
                                                  engine::MoveBy::create(0.5, {0, 35}),
                                                  engine::RemoveSelf::create()));
        addChild(hills);
    }
    engine::Sprite* board = BreloRes::createSprite("HalmaBG.png");
    const engine::Vec2 boardAt = LayoutFrame::centred(512, 384);
    if (board != nullptr) {
        board->setPosition(boardAt);
        addChild(board);
    }
    if (engine::Sprite* frame = BreloRes::createSprite("SekatSelectPlay.png")) {
        frame->setPosition(boardAt);
        frame->setScale(1.3f);
        frame->setOpacity(0);
        // Starts oversized and transparent, then fades in while shrinking from 1.3 to 1.0. The
        // back ease carries it slightly below 1.0 before it settles.
        frame->runAction(engine::Sequence::create(
            engine::DelayTime::create(0.25),
            engine::Spawn::create(
                engine::FadeIn::create(0.25),
                engine::EaseBackOut::create(engine::ScaleTo::create(0.25, 1.0f)))));
        addChild(frame);
    }
    if (engine::Sprite* title = BreloRes::createSprite("SceneWaitingRoom/TextWelcomeRoom.png")) {
        title->setPosition(LayoutFrame::rightEdge(886, 735));
        title->setScale(0.0f);
        title->runAction(pulse(1.2f, 0.9f));
        addChild(title);
    }
    // The width limit applies to the name alone; the prefix comes on top of it. The label is
    // anchored at its right edge, so longer text grows to the left.
    const std::string room =
        "Room: " + fitText(CustomVar::w_roomName, LABEL_FONT, ROOM_LABEL_SIZE, ROOM_LABEL_WIDTH);
    roomLabel_ = engine::Label::createWithTTF(room, LABEL_FONT, ROOM_LABEL_SIZE, {},
                                              engine::TextHAlignment::RIGHT);
    if (roomLabel_ != nullptr) {
        roomLabel_->setAnchorPoint({1.0f, 0.5f});
        roomLabel_->setTextColor({255, 255, 0, 255});
        roomLabel_->enableOutline({55, 42, 33, 255}, 3);
        roomLabel_->setPosition(LayoutFrame::rightEdge(886, 685));
        roomLabel_->setScale(0.0f);
        roomLabel_->setName("roomName");
        roomLabel_->runAction(
            engine::Sequence::create(engine::DelayTime::create(0.25), pulse(1.0f, 0.9f)));
        addChild(roomLabel_);
    }
}

// Index k means the same seat in ROOM_SEATS, seats_, w_Players and w_readyToPlay. The characters
// get a loop of their own at the end, so that they are added after all the bases and both big
// texts, with which they share the default draw order.
void SceneWaitingRoom::buildSeats() {
    for (size_t k = 0; k < ROOM_SEATS.size(); ++k) {
        const RoomSeat& place = ROOM_SEATS[k];
        Seat& seat = seats_[k];
        seat.base = BreloRes::createSprite("MonsterBase.png");
        if (seat.base != nullptr) {
            seat.base->setColor(place.baseTint);
            seat.base->setRotation(place.baseRotation);
            seat.base->setPosition(framed(place.base));
            addChild(seat.base);
        }
        seat.spinner = BreloRes::createSprite("SceneWaitingRoom/BarLoading.png");
        if (seat.spinner != nullptr) {
            seat.spinner->setPosition(framed(place.spinner));
            // The lambda captures the sprite itself and runs as an action on that same sprite, so
            // it needs neither the seat nor the screen. A full turn takes 18 steps, or 1.35 s.
            engine::Sprite* spinner = seat.spinner;
            // Turns in steps of 20 degrees, one every 0.075 s.
            spinner->runAction(engine::RepeatForever::create(engine::Sequence::create(
                engine::DelayTime::create(0.075), engine::CallFunc::create([spinner] {
                    spinner->setRotation(spinner->getRotation() + 20.0f);
                }))));
            spinner->setName("seatSpinner" + std::to_string(k));
            addChild(spinner, 1);
        }
        seat.label = engine::Label::createWithTTF(EMPTY_SEAT, LABEL_FONT, SEAT_LABEL_SIZE,
                                                  SEAT_LABEL_BOX, engine::TextHAlignment::CENTER,
                                                  engine::TextVAlignment::CENTER);
        if (seat.label != nullptr) {
            seat.label->setColor(place.labelTint);
            seat.label->setPosition(framed(place.label));
            seat.label->setName("seatName" + std::to_string(k));
            addChild(seat.label, 1);
        }
    }
    const std::string ready = "spine/TeksReady";
    readyText_ =
        engine::SkeletonAnimation::createWithJsonFile(ready + ".json", ready + ".atlas", 1);
    if (readyText_ != nullptr) {
        readyText_->setAnimation(0, "TeksReady", true);
        readyText_->setPosition(LayoutFrame::centred(512, 384));
        // Waiting is the starting state. peopleJoined() swaps the two texts when Start is offered,
        // and updatePlayers() swaps them back when the room master is alone again.
        readyText_->setVisible(false);
        readyText_->setName("readyText");
        addChild(readyText_);
    }
    const std::string waiting = "spine/TextWaiting";
    waitingText_ =
        engine::SkeletonAnimation::createWithJsonFile(waiting + ".json", waiting + ".atlas", 1);
    if (waitingText_ != nullptr) {
        waitingText_->setAnimation(0, "TextWaiting", true);
        waitingText_->setPosition(LayoutFrame::centred(511, 385));
        waitingText_->setName("waitingText");
        addChild(waitingText_);
    }
    for (size_t k = 0; k < ROOM_SEATS.size(); ++k) {
        const std::string base = ROOM_SEATS[k].character;
        auto* character = engine::SkeletonAnimation::createWithJsonFile(
            base + ".json", base + ".atlas", CHARACTER_SCALE);
        // The seat keeps a null character, which the later code checks for; its label and spinner
        // work as usual.
        if (character == nullptr) continue;
        character->setAnimation(0, "BayanganIdle", true);
        character->setVisible(false);
        // Hidden and raised by ROOM_SEAT_DROP above the spinner's point. peopleJoined() lets it
        // fall by the same amount, so it lands exactly on that point.
        character->setPosition(framed(ROOM_SEATS[k].spinner) + engine::Vec2(0, ROOM_SEAT_DROP));
        character->setName("seatCharacter" + std::to_string(k));
        addChild(character);
        seats_[k].character = character;
    }
}

// Leave and Start share one position, so only one of them may be visible and enabled at a time.
// Whether Start is enabled also tells updatePlayers() and peopleJoined() if it is already on
// offer.
void SceneWaitingRoom::buildButtons() {
    leaveButton_ = BreloRes::createButton(
        "SceneWaitingRoom/ButtonLeave1.png", [this](engine::Ref* b) { ButtonLeaveCallback(b); }, 0);
    startButton_ = BreloRes::createButton(
        "SceneWaitingRoom/ButtonStart1.png", [this](engine::Ref* b) { ButtonStartCallback(b); }, 0);
    engine::Menu* menu = engine::Menu::create();
    if (leaveButton_ != nullptr) {
        leaveButton_->setPosition(LayoutFrame::rightEdge(892, 58));
        leaveButton_->setName("buttonLeave");
        menu->addChild(leaveButton_);
    }
    if (startButton_ != nullptr) {
        startButton_->setPosition(LayoutFrame::rightEdge(892, 58));
        startButton_->setVisible(false);
        startButton_->setEnabled(false);
        startButton_->setName("buttonStart");
        menu->addChild(startButton_);
    }
    menu->setPosition(0, 0);
    addChild(menu, 2);
    setButtonContainer(menu);
}

// ---- Coming in ----

void SceneWaitingRoom::playOpening() {
    // There is no opening animation to wait for: afterOpening() lifts the freeze straight away.
    onfreeze();
    afterOpening();
}

void SceneWaitingRoom::afterOpening() {
    unfreeze();
    prepareRoom();
    // playClosing() holds a close back until this flag is set. prepareRoom() can already ask for
    // one, for instance when the room is lost by then.
    setOnEnterTransitionDidFinishCallback([this] { transitionDone_ = true; });
}

// The room master takes seat 0. A client needs an index from 0 to playerCount_ - 1: with three
// players, 2 is accepted, while 3 is dropped and asked for again.
void SceneWaitingRoom::prepareRoom() {
    playerCount_ = CustomVar::w_jmlBermain;
    if (CustomVar::w_roomMaster) CustomVar::w_idxPlayer = 0;
    if (CustomVar::w_idxPlayer < 0 || CustomVar::w_idxPlayer >= playerCount_) {
        // Arrived without a usable index: ask for it as after a roster change.
        CustomVar::w_idxPlayer = -1;
        NearbyVar::jniSendMessage(CustomVar::getReqMessage(CustomVar::CODE_REQ_IDX));
        listenIdxPlayer();
        return;
    }
    updatePlayers();
}

// ---- The seats ----

std::string SceneWaitingRoom::seatText(int32_t seat) const {
    // While the own index is unknown (-1) no seat matches, so every seat shows its roster name.
    // The result must equal what peopleJoined() writes, or updatePlayers() would replay the
    // arrival on each redraw. The caller keeps the seat within the roster.
    if (seat == CustomVar::w_idxPlayer) return YOU;
    return fitText(CustomVar::w_Players[seat].name, LABEL_FONT, SEAT_LABEL_SIZE,
                   SEAT_LABEL_BOX.width);
}

// Brings the seats in line with playerCount_. With three players, seats 0 to 2 are filled where
// their text differs, and seats 3 to 5 go back to the spinner. It then plans the ready message and
// ends by running the watch, which may itself ask for a close.
void SceneWaitingRoom::updatePlayers() {
    const int32_t count = std::min(playerCount_, CustomVar::SEAT_COUNT);
    for (int32_t k = 0; k < count; ++k) {
        Seat& seat = seats_[k];
        // A seat that shows someone else (the roster moved up) is filled again.
        if (seat.label != nullptr && seat.label->getString() == seatText(k)) continue;
        setShown(seat.spinner, false);
        setShown(seat.character, false);
        peopleJoined(k, CustomVar::w_Players[k].name);
    }
    // The lower bound of 0 keeps a negative count from indexing before the arrays. Clearing the
    // ready flag keeps a later player in this seat from inheriting the last one's.
    for (int32_t k = std::max(count, 0); k < CustomVar::SEAT_COUNT; ++k) {
        Seat& seat = seats_[k];
        setShown(seat.spinner, true);
        setShown(seat.character, false);
        if (seat.label != nullptr) seat.label->setString(EMPTY_SEAT);
        CustomVar::w_readyToPlay[k] = false;
    }
    // Undoes the offer made in peopleJoined() once fewer than two players remain. Stopping the
    // actions ends the pulse, so the next offer starts a single new one.
    if (playerCount_ <= 1 && startButton_ != nullptr && startButton_->isEnabled()) {
        startButton_->stopAllActions();
        startButton_->setEnabled(false);
        startButton_->setVisible(false);
        if (leaveButton_ != nullptr) {
            leaveButton_->setEnabled(true);
            leaveButton_->setVisible(true);
        }
        setShown(waitingText_, true);
        setShown(readyText_, false);
    }
    const int32_t self = CustomVar::w_idxPlayer;
    // The watch follows a start only when this flag is set. It is withdrawn when the count changes
    // and given back here, after the seats have been redrawn for a known index.
    if (self >= 0 && self < CustomVar::SEAT_COUNT) CustomVar::w_readyToPlay[self] = true;
    // This action has no tag, so redraws do not cancel each other's message: two within 0.7 s send
    // two, each with the index valid at the moment of sending.
    runAction(engine::Sequence::create(
        engine::DelayTime::create(READY_DELAY), engine::CallFunc::create([] {
            // The index is read now; while it is unknown (-1) nothing is sent: 531 - 1 would be
            // the room master's "ready to play?" question.
            const int32_t index = CustomVar::w_idxPlayer;
            if (index < 0 || index >= CustomVar::SEAT_COUNT) return;
            NearbyVar::jniSendMessage(
                CustomVar::getIntMessage(CustomVar::CODE_READY_TO_PLAY + index, 1));
        })));
    listenRoomState();
}

// Works for first arrivals and for seats whose player changed, so it stops running animations and
// resets scale and position before starting new ones. An index outside the seats is ignored.
void SceneWaitingRoom::peopleJoined(int32_t index, const std::string& name) {
    if (index < 0 || index >= CustomVar::SEAT_COUNT) return;
    BreloAudio::playEffect(LOMPAT);
    Seat& seat = seats_[index];
    setShown(seat.spinner, false);
    engine::log("seat %d: %s", index, index == CustomVar::w_idxPlayer ? YOU : name.c_str());
    if (seat.label != nullptr) {
        seat.label->setString(
            index == CustomVar::w_idxPlayer
                ? std::string(YOU)
                : fitText(name, LABEL_FONT, SEAT_LABEL_SIZE, SEAT_LABEL_BOX.width));
        seat.label->stopAllActions();
        seat.label->setScale(1.0f);
        seat.label->runAction(engine::Sequence::create(
            engine::ScaleTo::create(0.1, 1.0f, 1.2f),
            engine::EaseElasticOut::create(engine::ScaleTo::create(0.75, 1.0f), 0.3f)));
    }
    if (seat.character != nullptr) {
        seat.character->stopAllActions();
        seat.character->setScale(1.0f);
        seat.character->setVisible(true);
        // The fall below is a relative move. Without going back to the raised start, a second
        // arrival or a fall cut short would end at the wrong height.
        seat.character->setPosition(framed(ROOM_SEATS[index].spinner) +
                                    engine::Vec2(0, ROOM_SEAT_DROP));
        // Falls in 0.25 s, squashes to 1.1 wide and 0.7 high on landing, then springs back to
        // normal size.
        seat.character->runAction(engine::Sequence::create(
            engine::EaseSineIn::create(engine::MoveBy::create(0.25, {0, -ROOM_SEAT_DROP})),
            engine::ScaleTo::create(0.1, 1.1f, 0.7f),
            engine::EaseElasticOut::create(engine::ScaleTo::create(0.75, 1.0f), 0.3f)));
    }
    // Tests the whole count, not this seat: when the room is first drawn with two players, filling
    // seat 0 already offers Start. The isEnabled() check keeps the second seat from starting
    // another pulse.
    if (playerCount_ >= 2 && CustomVar::w_roomMaster && startButton_ != nullptr &&
        !startButton_->isEnabled()) {
        setShown(waitingText_, false);
        setShown(readyText_, true);
        startButton_->setEnabled(true);
        startButton_->setVisible(true);
        startButton_->runAction(pulse(1.0f, 0.9f));
        if (leaveButton_ != nullptr) {
            leaveButton_->setEnabled(false);
            leaveButton_->setVisible(false);
        }
    }
}

// ---- Watching the room ----

void SceneWaitingRoom::armWatch() {
    // Dropping the pending pass first keeps a single watch running however often the seats are
    // redrawn. The action runs one pass only, so the watch ends as soon as listenRoomState()
    // returns without coming here.
    stopActionByTag(WATCH_TAG);
    // Every frame: a seat filled by the message handling shows on the frame it arrives.
    engine::Action* next =
        engine::Sequence::create(engine::DelayTime::create(0.0),
                                 engine::CallFunc::create([this] { listenRoomState(); }));
    next->setTag(WATCH_TAG);
    runAction(next);
}

// Only tells the player and restarts the service; choosing the next screen and closing are left to
// the caller.
void SceneWaitingRoom::reportLostRoom() {
    if (CustomVar::w_roomMaster) {
        GlobalVar::jniDisplayToast("Disconnected, re-enable your bluetooth and try again", 0);
        NearbyVar::jniReconnectService();
    } else {
        GlobalVar::jniDisplayToast("Disconnected from room", 0);
        NearbyVar::jniDisconnectService();
        NearbyVar::jniConnectService();
    }
}

// One pass of the watch. It looks for a lost room, then a started game, then a changed count, and
// acts on the first one it finds. Only a pass that finds none of them arms the next.
void SceneWaitingRoom::listenRoomState() {
    stopActionByTag(WATCH_TAG);
    const int32_t self = CustomVar::w_idxPlayer;
    if (NearbyVar::state == NearbyVar::STATE_IDLE) {
        reportLostRoom();
        setNextScreen(NEXT_ROOM_DIALOG);
        playClosing();
        return;
    }
    // A start that arrives while a client still waits for its index is not lost: once the index is
    // there, updatePlayers() sets the ready flag and runs this check again.
    if (CustomVar::w_isRoomStarted && self >= 0 && self < CustomVar::SEAT_COUNT &&
        CustomVar::w_readyToPlay[self]) {
        onfreeze();
        setNextScreen(NEXT_PLAY_ON);
        playClosing();
        return;
    }
    if (CustomVar::w_jmlBermain != playerCount_) {
        if (CustomVar::w_jmlBermain == 0) {
            reportLostRoom();
            // Leave acts only while it is offered; the room is gone all the same, so the screen
            // goes back to the dialog either way rather than sit without a watch.
            if (leaveButton_ != nullptr && leaveButton_->isEnabled()) {
                leaveButton_->activate();
            } else {
                setNextScreen(NEXT_ROOM_DIALOG);
                playClosing();
            }
            return;
        }
        // Stored before the redraw, because updatePlayers() runs this method again; with the old
        // count it would find the same change once more.
        playerCount_ = CustomVar::w_jmlBermain;
        if (self >= 0 && self < CustomVar::SEAT_COUNT) CustomVar::w_readyToPlay[self] = false;
        if (CustomVar::w_roomMaster) {
            updatePlayers();
        } else {
            // When someone leaves, the players behind move up: if seat 1 empties, the client at
            // index 3 becomes 2. The old index is therefore dropped and the seats stay as they are
            // until the new one arrives. The room master keeps seat 0 and can redraw at once.
            CustomVar::w_idxPlayer = -1;
            NearbyVar::jniSendMessage(CustomVar::getReqMessage(CustomVar::CODE_REQ_IDX));
            listenIdxPlayer();
        }
        return;
    }
    // The log says so about every tenth of a second, as it always has.
    watchedFor_ += engine::Director::shared().getAnimationInterval();
    if (watchedFor_ >= NearbyVar::DELAY_URGENT) {
        watchedFor_ = 0.0;
        engine::logDebug("listen room state");
    }
    armWatch();
}

// Polls for the index that the message handling fills in. The tick count is not reset between
// waits: after one wait of 60 ticks, 120 are left for later ones. The first pass counts without a
// delay, so a single unbroken wait times out on pass 180, after 179 delays.
void SceneWaitingRoom::listenIdxPlayer() {
    stopActionByTag(INDEX_WAIT_TAG);
    if (NearbyVar::state == NearbyVar::STATE_IDLE) {
        // The room went while the seats wait for the index: no need to wait out the budget.
        listenRoomState();
        return;
    }
    const int32_t self = CustomVar::w_idxPlayer;
    if (self < 0) {
        ++indexWaitTicks_;
        if (indexWaitTicks_ < INDEX_WAIT_LIMIT) {
            engine::Action* again =
                engine::Sequence::create(engine::DelayTime::create(NearbyVar::DELAY_NORMAL),
                                         engine::CallFunc::create([this] { listenIdxPlayer(); }));
            again->setTag(INDEX_WAIT_TAG);
            runAction(again);
        } else {
            actionTimeout();
        }
        return;
    }
    // An index at or above the count, such as 3 with three players, ends the join instead of being
    // asked for again. A count that changed during the wait is picked up by the watch that
    // updatePlayers() runs.
    if (self < playerCount_) {
        updatePlayers();
        return;
    }
    engine::log("this index: %d", self);
    actionTimeout();
}

// Also the way out for an index that does not fit the room, not only for a wait that ran too long.
void SceneWaitingRoom::actionTimeout() {
    engine::log("timeout");
    GlobalVar::jniDisplayToast("Join room failed: timeout. Make sure you are in wifi range", 0);
    setNextScreen(NEXT_ROOM_DIALOG);
    playClosing();
}

// ---- Buttons ----

void SceneWaitingRoom::ButtonStartCallback(engine::Ref*) {
    CustomVar::w_doneListen.fill(false);
    // The game's first move waits for every client's report from its play scene; what the
    // waiting room heard before does not count.
    CustomVar::w_readyToPlay.fill(false);
    NearbyVar::jniSetRoomStarted(true);
    // Closed before the start message goes out, so that nobody joins after the others were told to
    // start.
    NearbyVar::jniCloseRoom();
    NearbyVar::jniSendMessage(CustomVar::getIntMessage(CustomVar::CODE_START_GAME, 1));
    // Started for this device too, so that a close waiting for the entering transition still
    // leads to the game the clients are starting.
    CustomVar::w_isRoomStarted = true;
    setNextScreen(NEXT_PLAY_ON);
    playClosing();
    BreloAudio::playEffect(BreloAudio::TOUCH);
}

// Does not leave the room itself: takeLeave() does that for NEXT_ROOM_DIALOG. The watch also gets
// here, through activate(), when the player count drops to zero.
void SceneWaitingRoom::ButtonLeaveCallback(engine::Ref*) {
    setNextScreen(NEXT_ROOM_DIALOG);
    playClosing();
    BreloAudio::playEffect(BreloAudio::TOUCH);
}

// ---- Going out ----

void SceneWaitingRoom::playClosing() {
    // With the transition over there is no closing animation, so the screen freezes and goes
    // straight on. Before that, a scheduled check waits for the end, and further requests share it
    // because it is scheduled only once.
    if (transitionDone_) {
        onfreeze();
        afterClosing();
        return;
    }
    if (!isScheduled(WAIT_TRANSITION)) {
        schedule([this](float dt) { waitDoneTransition(dt); }, NearbyVar::DELAY_URGENT,
                 WAIT_TRANSITION);
    }
}

void SceneWaitingRoom::waitDoneTransition(float) {
    if (!transitionDone_) return;
    if (!isScheduled(WAIT_TRANSITION)) return;
    // Stopped before deciding, so the decision is made once. The playClosing() calls below find
    // transitionDone_ set and go straight through. With the room neither started nor idle, nothing
    // closes here.
    unschedule(WAIT_TRANSITION);
    // Decided from the room as it is now, not from the close that was asked for.
    if (CustomVar::w_isRoomStarted) {
        onfreeze();
        setNextScreen(NEXT_PLAY_ON);
        playClosing();
    } else if (NearbyVar::state == NearbyVar::STATE_IDLE) {
        setNextScreen(NEXT_ROOM_DIALOG);
        onfreeze();
        playClosing();
    }
}

// What is cleaned up depends on the next screen. Going back to the dialog leaves the room and
// resets the online variables; going on to the game must keep them, since the roster is used
// there.
void SceneWaitingRoom::takeLeave() {
    unschedule(WAIT_TRANSITION);
    if (getNextScreen() == NEXT_ROOM_DIALOG) {
        NearbyVar::state = NearbyVar::STATE_IDLE;
        NearbyVar::jniLeaveRoom();
        CustomVar::resetWifiVariable();
    } else if (getNextScreen() == NEXT_PLAY_ON) {
        CustomVar::w_isRoomStarted = true;
        // Marks the occupied seats only, as each player in the room is a person; seats beyond the
        // count keep their type.
        for (int32_t k = 0; k < playerCount_ && k < CustomVar::SEAT_COUNT; ++k) {
            CustomVar::w_Players[k].type = CustomVar::TYPE_HUMAN;
        }
    }
}
