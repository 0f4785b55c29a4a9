// The offline play scene: building the board and the seats, opening and closing, and the pause,
// replay and result dialogs. The turn cycle itself is in ScenePlayOffTurn.cpp.
#include "screens/ScenePlayOff.h"

#include <cstdio>
#include <string>

#include "app/GlobalVar.h"
#include "dialogs/BreloGUI.h"
#include "engine/ActionComposite.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/ClippingNode.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/Random.h"
#include "engine/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "frame/BreloAudio.h"
#include "frame/BreloRes.h"
#include "screens/ScenePlayOffBoard.h"

namespace {

constexpr engine::Color4B BACKDROP{55, 42, 33, 255};
constexpr engine::Color4B HUD_YELLOW{255, 255, 0, 255};
constexpr const char* NUMBER_FONT = "fonts/comicbd.ttf";
constexpr const char* NAME_FONT = "fonts/SNAPHAND-V1-FREE.ttf";
// How much of its opacity the name of an empty seat keeps.
constexpr uint8_t EMPTY_SEAT_OPACITY = 100;
constexpr int DIALOG_Z = 100;

// Where each seat's name stands around the board (frame positions, centred).
constexpr engine::Vec2 NAME_POSITIONS[6] = {{412, 742}, {757, 607}, {757, 159},
                                            {622, 33},  {271, 159}, {271, 607}};

engine::Vec2 centred(float x, float y) {
    return {x + GlobalVar::relativeSize.x, y + GlobalVar::relativeSize.y};
}
engine::Vec2 rightEdge(float x, float y) {
    return {x + 2 * GlobalVar::relativeSize.x, y};
}

std::string skeletonFile(const char* base, const char* extension) {
    return std::string(base) + extension;
}

}  // namespace

ScenePlayOff::ScenePlayOff()
    : Screen(NAME, BackKeyRule::DIALOGS, FrozenTouches::NOT_CLAIMED),
      aniSpeed_(CustomVar::aniSpeed) {
    for (SeatRecord& seat : seats_) {
        seat.player.name = "none";
        seat.player.idx = -1;
        seat.player.type = CustomVar::TYPE_NONE;
    }
}

engine::Scene* ScenePlayOff::scene() {
    return Screen::scene<ScenePlayOff>();
}

// ---- Build ----

bool ScenePlayOff::build() {
    BreloGUI::STATE = STATE_PLAYING;
    addChild(engine::LayerColor::create(BACKDROP));
    if (!addDecoration() || !buildHoles(this, tiles_, tileList_) || !addHudLabels() ||
        !addSeats() || !addPauseButton()) {
        return false;
    }
    currentSeat_ = CustomVar::currentPlayer;
    if (currentSeat_ < 0 || currentSeat_ >= SEAT_COUNT) {
        engine::log("ScenePlayOff: no seat %d to move first", currentSeat_);
        return false;
    }
    if (!addTurnCharacter()) return false;
    showTurnTexts();
    addNumberCompleteForSavedGame();
    return true;
}

bool ScenePlayOff::addDecoration() {
    background_ = BreloRes::createSprite("HalmaBG.png");
    engine::Sprite* board = BreloRes::createSprite("ScenePlay/HalmaJariJari.png");
    monsterPanel_ = BreloRes::createSprite("ScenePlay/PanelMonster.png");
    engine::Sprite* statistics = BreloRes::createSprite("ScenePlay/PanelStatistik.png");
    if (!background_ || !board || !monsterPanel_ || !statistics) return false;
    background_->setPosition(centred(512, 384));
    board->setPosition(centred(512, 384));
    monsterPanel_->setPosition(rightEdge(932, 643));
    statistics->setPosition(214, 55);

    addChild(background_);
    for (int point = 0; point < SEAT_COUNT; ++point) {
        pointBases_[point] = createPointBase(point);
        if (pointBases_[point] == nullptr) return false;
        addChild(pointBases_[point]);
    }
    addChild(board);
    addChild(monsterPanel_);
    addChild(statistics);
    return true;
}

bool ScenePlayOff::addHudLabels() {
    countLabel_ = engine::Label::createWithTTF("0 / 10", NUMBER_FONT, 20, {200, 20},
                                               engine::TextHAlignment::CENTER,
                                               engine::TextVAlignment::CENTER);
    turnLabel_ = engine::Label::createWithTTF("viri Turn", NAME_FONT, 20, {200, 20},
                                              engine::TextHAlignment::CENTER,
                                              engine::TextVAlignment::CENTER);
    if (countLabel_ == nullptr || turnLabel_ == nullptr) return false;
    countLabel_->setPosition(rightEdge(973, 548));
    turnLabel_->setPosition(rightEdge(923, 740));
    countLabel_->setTextColor(HUD_YELLOW);
    turnLabel_->setTextColor(HUD_YELLOW);
    addChild(countLabel_);
    addChild(turnLabel_);
    return true;
}

bool ScenePlayOff::addSeats() {
    int statisticsSlot = 0;
    for (int seat = 0; seat < SEAT_COUNT; ++seat) {
        if (!addSeat(seat, statisticsSlot)) return false;
    }
    for (int seat = 0; seat < SEAT_COUNT; ++seat) {
        seats_[seat].nameLabel->setPosition(
            centred(NAME_POSITIONS[seat].x, NAME_POSITIONS[seat].y));
    }
    return true;
}

bool ScenePlayOff::addSeat(int seat, int& statisticsSlot) {
    const CustomVar::Player& roster = CustomVar::Players[seat];
    SeatRecord& record = seats_[seat];
    record.nameLabel = engine::Label::createWithTTF("empty", NAME_FONT, 30);
    if (record.nameLabel == nullptr) return false;
    addChild(record.nameLabel);
    record.player.jmlFinish = 0;
    record.player.jmlJump = 0;
    record.player.jmlTurn = 0;

    // A seat that finished before the game was saved comes back with its pawns and counters.
    if (!roster.takesPart()) {
        record.player.type = roster.type;
        record.nameLabel->setOpacity(EMPTY_SEAT_OPACITY);
        return true;
    }

    const int slot = statisticsSlot++;
    record.player.idx = slot;
    record.player.type = roster.type;
    record.player.name = roster.name;
    record.player.jmlFinish = roster.jmlFinish;
    record.player.jmlJump = roster.jmlJump;
    record.player.jmlTurn = roster.jmlTurn;
    record.nameLabel->setString(roster.name);

    char tileName[64];
    std::snprintf(tileName, sizeof tileName, "ScenePlay/PanelStatistik%d.png", seat + 1);
    record.statisticsTile = BreloRes::createSprite(tileName);
    record.arrivalLabel =
        engine::Label::createWithTTF(std::to_string(roster.jmlFinish), NUMBER_FONT, 25);
    if (record.statisticsTile == nullptr || record.arrivalLabel == nullptr) return false;
    record.statisticsTile->setScale(0.85f);
    record.statisticsTile->setPosition(65 + 60 * slot, 55);
    addChild(record.statisticsTile);
    GlobalVar::addChildFromParent(record.arrivalLabel, record.statisticsTile, -2, -2);

    const std::string json = skeletonFile(CustomVar::srcCharaKecil[seat], ".json");
    const std::string atlas = skeletonFile(CustomVar::srcCharaKecil[seat], ".atlas");
    for (int l = 0; l < PAWN_COUNT; ++l) {
        const int hole = roster.posPawn[l];
        record.player.posPawn[l] = hole;
        tiles_[hole].changeState(TILE_PAWN);
        auto* pawn = engine::SkeletonAnimation::createWithJsonFile(json, atlas, 0.2f);
        if (pawn == nullptr) return false;
        pawn->setPosition(holeScreenPosition(hole) + engine::Vec2(0, 100));
        pawn->setScale(1.0f, 1.2f);
        pawn->setOpacity(0);
        pawn->setVisible(false);
        addChild(pawn);
        // The pawns drop onto the board one after another, in a slightly random order.
        const double wait = units(0.25 + 0.25 * engine::Random::shared().unit() + 0.02 * l);
        pawn->runAction(engine::Sequence::create(
            engine::DelayTime::create(wait), engine::Show::create(),
            engine::Spawn::create(
                engine::FadeIn::create(units(0.25)),
                engine::EaseSineIn::create(engine::MoveBy::create(units(0.25), {0, -100}))),
            engine::EaseElasticOut::create(engine::ScaleTo::create(units(0.5), 1.0f), 0.3f),
            engine::CallFunc::create([pawn] { pawn->setAnimation(0, "Idle", true); })));
        record.pawns[l] = pawn;
    }
    return true;
}

bool ScenePlayOff::addPauseButton() {
    engine::MenuItemSprite* pause = BreloRes::createButton(
        "ScenePlay/ButtonPause1.png", [this](engine::Ref* item) { ButtonPauseCallback(item); });
    if (pause == nullptr) return false;
    pause->setName("buttonPause");
    pause->setPosition(69, 700);
    pause->setScale(0.0f);
    pause->runAction(engine::EaseBackOut::create(engine::ScaleTo::create(units(0.25), 1.0f)));
    pauseMenu_ = engine::Menu::create({pause});
    pauseMenu_->setPosition(0, 0);
    addChild(pauseMenu_);
    setButtonContainer(pauseMenu_);
    return true;
}

engine::SkeletonAnimation* ScenePlayOff::createTurnSkeleton(int seat) const {
    auto* chara = engine::SkeletonAnimation::createWithJsonFile(
        skeletonFile(CustomVar::srcChara[seat], ".json"),
        skeletonFile(CustomVar::srcChara[seat], ".atlas"), 1.0f);
    if (chara != nullptr) chara->setAnimation(0, "Idle", true);
    return chara;
}

bool ScenePlayOff::addTurnCharacter() {
    // The character stands in the monster panel's window and shows only inside it.
    characterClip_ = engine::ClippingNode::create(monsterPanel_);
    characterClip_->setAlphaThreshold(0.5f);
    characterClip_->setPosition(0, 0);
    addChild(characterClip_);

    engine::SkeletonAnimation* chara = createTurnSkeleton(currentSeat_);
    if (chara == nullptr) return false;
    turnCharacter_ = engine::Node::create();
    turnCharacter_->setName("turnCharacter");
    turnCharacter_->setCascadeOpacityEnabled(true);
    turnCharacter_->setPosition(monsterPanel_->getPosition());
    turnCharacter_->setScale(0.55f);
    turnCharacter_->addChild(chara);
    characterClip_->addChild(turnCharacter_, 1);
    return true;
}

void ScenePlayOff::showTurnTexts() {
    const CustomVar::Player& player = seats_[currentSeat_].player;
    char text[128];
    std::snprintf(text, sizeof text, "%s Turn", player.name.c_str());
    turnLabel_->setString(text);
    std::snprintf(text, sizeof text, "%d / %d", player.jmlFinish, PAWN_COUNT);
    countLabel_->setString(text);
}

// ---- Lifecycle ----

void ScenePlayOff::playOpening() {
    onfreeze();
    if (GlobalVar::jniIsInterstitialVideoAvailable()) {
        GlobalVar::jniShowInterstitialVideoAds();
    } else {
        GlobalVar::jniShowCloseAdsMust();
    }
    BreloAudio::stopBackgroundMusic();
    if (BreloAudio::isMusicEnabled()) BreloAudio::playGameTheme(1, 2);
    afterOpening();
}

void ScenePlayOff::afterOpening() {
    unfreeze();
    if (seats_[currentSeat_].player.type == CustomVar::TYPE_COMP) {
        background_->runAction(engine::Sequence::create(
            engine::DelayTime::create(units(1.0)), engine::CallFunc::create([this] { aiTurn(); })));
    }
}

void ScenePlayOff::takeLeave() {
    GlobalVar::jniHideBannerAds();
    if (BreloAudio::isBackgroundMusicPlaying()) BreloAudio::stopBackgroundMusic();
}

void ScenePlayOff::leave(int32_t selector) {
    setNextScreen(selector);
    playClosing();
    BreloAudio::playEffect(BreloAudio::TOUCH);
}

// ---- Dialogs ----

void ScenePlayOff::runAfterDialogMove(std::function<void()> then) {
    runAction(engine::Sequence::create(engine::DelayTime::create(dialogMoveTime()),
                                       engine::CallFunc::create(std::move(then))));
}

void ScenePlayOff::openPauseDialog() {
    BreloGUI::showPause(
        this, DIALOG_Z, [this](engine::Ref* item) { callSave(item); },
        [this](engine::Ref* item) { callHome(item); },
        [this](engine::Ref* item) { callReplay(item); },
        [this](engine::Ref* item) { callResume(item); },
        [this](engine::Ref* item) { callMusic(item); },
        [this](engine::Ref* item) { callSfx(item); }, false);
}

void ScenePlayOff::ButtonPauseCallback(engine::Ref*) {
    if (isFrozen() || BreloGUI::STATE != STATE_PLAYING) return;
    BreloAudio::pauseAllEffects();
    GlobalVar::jniShowBannerAds();
    onfreeze();
    pauseMenu_->setEnabled(false);
    // Holds a pending computer move until the game resumes.
    background_->pause();
    BreloGUI::STATE = BreloGUI::STATE_MOVING;
    openPauseDialog();
    BreloAudio::playEffect(BreloAudio::TOUCH);
    runAfterDialogMove([this] {
        BreloGUI::STATE = STATE_PAUSE;
        unfreeze();
    });
}

void ScenePlayOff::callResume(engine::Ref*) {
    if (isFrozen() || BreloGUI::STATE != STATE_PAUSE) return;
    BreloAudio::resumeAllEffects();
    GlobalVar::jniHideBannerAds();
    onfreeze();
    BreloGUI::STATE = BreloGUI::STATE_MOVING;
    BreloGUI::closeDialog(this, BreloGUI::PAUSE);
    BreloAudio::playEffect(BreloAudio::TOUCH);
    runAfterDialogMove([this] {
        pauseMenu_->setEnabled(true);
        background_->resume();
        BreloGUI::STATE = STATE_PLAYING;
        unfreeze();
    });
}

void ScenePlayOff::callReplay(engine::Ref*) {
    if (isFrozen() || BreloGUI::STATE != STATE_PAUSE) return;
    onfreeze();
    BreloGUI::STATE = BreloGUI::STATE_MOVING;
    BreloGUI::closeDialog(this, BreloGUI::PAUSE);
    BreloGUI::showReplay(
        this, DIALOG_Z, [this](engine::Ref* item) { callYes(item); },
        [this](engine::Ref* item) { callNo(item); });
    BreloAudio::playEffect(BreloAudio::TOUCH);
    runAfterDialogMove([this] {
        BreloGUI::STATE = STATE_REPLAY;
        unfreeze();
    });
}

void ScenePlayOff::callNo(engine::Ref*) {
    if (isFrozen() || BreloGUI::STATE != STATE_REPLAY) return;
    onfreeze();
    BreloGUI::STATE = BreloGUI::STATE_MOVING;
    BreloGUI::closeDialog(this, BreloGUI::REPLAY);
    openPauseDialog();
    BreloAudio::playEffect(BreloAudio::TOUCH);
    runAfterDialogMove([this] {
        BreloGUI::STATE = STATE_PAUSE;
        unfreeze();
    });
}

void ScenePlayOff::callYes(engine::Ref*) {
    if (isFrozen() || BreloGUI::STATE != STATE_REPLAY) return;
    std::array<CustomVar::Player, SEAT_COUNT> running;
    for (int seat = 0; seat < SEAT_COUNT; ++seat) running[seat] = seats_[seat].player;
    // Only the seats still playing now sit the new game.
    CustomVar::setupReplay(running);
    leave(NEXT_REPLAY);
}

void ScenePlayOff::callSave(engine::Ref*) {
    if (BreloGUI::STATE != STATE_PAUSE) return;
    BreloAudio::playEffect(BreloAudio::TOUCH);
    saveGame();
}

void ScenePlayOff::saveGame() {
    CustomVar::currentPlayer = currentSeat_;
    for (int seat = 0; seat < SEAT_COUNT; ++seat) CustomVar::Players[seat] = seats_[seat].player;
    // The player may quit next: say so when the save did not reach the disk.
    if (CustomVar::saveGame()) {
        GlobalVar::jniDisplayToast(TOAST_SAVED, 0);
    } else {
        GlobalVar::jniDisplayToast(TOAST_NOT_SAVED, 1);
    }
}

void ScenePlayOff::callHome(engine::Ref*) {
    if (isFrozen() || BreloGUI::STATE != STATE_PAUSE) return;
    leave(NEXT_MENU);
}

void ScenePlayOff::callDone(engine::Ref*) {
    if (isFrozen() || BreloGUI::STATE != STATE_RESULT) return;
    leave(NEXT_MENU);
}

void ScenePlayOff::callMusic(engine::Ref*) {
    BreloAudio::toggleMusic(BreloAudio::Theme::GAME);
}

void ScenePlayOff::callSfx(engine::Ref*) {
    BreloAudio::toggleEffect();
}

void ScenePlayOff::onBackInDialog(int32_t dialogState) {
    switch (dialogState) {
        case STATE_PAUSE:
            callResume(nullptr);
            return;
        case STATE_REPLAY:
            callNo(nullptr);
            return;
        case STATE_RESULT:
            callDone(nullptr);
            return;
        default:
            return;
    }
}
