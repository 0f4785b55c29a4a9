// The play scenes' board: building the decoration, the seats and the HUD, and the pause and
// result dialogs both scenes open. The turn cycle is in PlaySceneTurn.cpp.
#include "screens/PlayScene.h"

#include <algorithm>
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
#include "screens/PlayBoard.h"

namespace {

constexpr engine::Color4B BACKDROP{55, 42, 33, 255};
constexpr engine::Color4B HUD_YELLOW{255, 255, 0, 255};
constexpr const char* NUMBER_FONT = "fonts/comicbd.ttf";
constexpr const char* NAME_FONT = "fonts/SNAPHAND-V1-FREE.ttf";
// How much of its opacity the name of an empty seat keeps.
constexpr uint8_t EMPTY_SEAT_OPACITY = 100;

// For elements that keep their place relative to the middle of the frame: both margins are added.
engine::Vec2 centred(float x, float y) {
    return {x + GlobalVar::relativeSize.x, y + GlobalVar::relativeSize.y};
}
// Twice the side margin keeps an element's distance to the right edge: with relativeSize.x at 100,
// x 932 becomes 1132. y is used as given.
engine::Vec2 rightEdge(float x, float y) {
    return {x + 2 * GlobalVar::relativeSize.x, y};
}

std::string skeletonFile(const char* base, const char* extension) {
    return std::string(base) + extension;
}

}  // namespace

PlayScene::PlayScene(std::string screenName, const rules::SeatTable& seatTable, bool online)
    : Screen(std::move(screenName), BackKeyRule::DIALOGS, FrozenTouches::NOT_CLAIMED),
      seatTable_(seatTable),
      online_(online),
      aniSpeed_(CustomVar::aniSpeed) {
    // All seats start as empty records; addSeat later overwrites the ones that take part.
    for (SeatRecord& seat : seats_) {
        seat.player.name = "none";
        seat.player.idx = -1;
        seat.player.type = CustomVar::TYPE_NONE;
    }
}

// ---- Build ----

bool PlayScene::buildBoard(const Roster& roster, int firstSeat) {
    // The steps below depend on their order. buildHoles assigns fresh hole records, so it must run
    // before addSeat marks holes as occupied, and the monster panel from addDecoration must exist
    // before addTurnCharacter clips to it. A false from one step ends the build at once, leaving
    // what was already added on the layer.
    BreloGUI::STATE = STATE_PLAYING;
    addChild(engine::LayerColor::create(BACKDROP));
    if (!addDecoration() || !buildHoles(this, tiles_, tileList_) || !addHudLabels()) return false;
    // Counts the seats that take part, not all seats: with seats 0, 2 and 5 playing, they get
    // slots 0, 1 and 2, so the statistics panel has no gaps.
    int statisticsSlot = 0;
    for (int seat = 0; seat < SEAT_COUNT; ++seat) {
        if (!addSeat(roster[seat], seat, statisticsSlot)) return false;
    }
    for (int seat = 0; seat < SEAT_COUNT; ++seat) {
        // The table is ordered by star point, so the seat is first turned into its start point.
        // This loop uses the name label of all seats, which is why addSeat makes one for an empty
        // seat too.
        const engine::Vec2& at = POINT_NAME_POSITIONS[startPointOf(seat)];
        seats_[seat].nameLabel->setPosition(centred(at.x, at.y));
    }
    if (!addPauseButton()) return false;
    // currentSeat_ indexes seats_ in the two calls that follow, so a seat out of range ends the
    // build here.
    if (firstSeat < 0 || firstSeat >= SEAT_COUNT) {
        engine::log("%s: no seat %d to move first", getScreenName().c_str(), firstSeat);
        return false;
    }
    currentSeat_ = firstSeat;
    if (!addTurnCharacter()) return false;
    showTurnTexts();
    return true;
}

bool PlayScene::addDecoration() {
    background_ = BreloRes::createSprite("HalmaBG.png");
    engine::Sprite* board = BreloRes::createSprite("ScenePlay/HalmaJariJari.png");
    monsterPanel_ = BreloRes::createSprite("ScenePlay/PanelMonster.png");
    engine::Sprite* statistics = BreloRes::createSprite("ScenePlay/PanelStatistik.png");
    // The four pictures are checked together before one of them is placed or added.
    if (!background_ || !board || !monsterPanel_ || !statistics) return false;
    background_->setPosition(centred(512, 384));
    board->setPosition(centred(512, 384));
    monsterPanel_->setPosition(rightEdge(932, 643));
    statistics->setPosition(214, 55);

    addChild(background_);
    // The bases are added between the background and the board picture, so the board is drawn over
    // them.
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

bool PlayScene::addHudLabels() {
    // The texts given here are placeholders that showTurnTexts replaces at the end of buildBoard.
    // The fixed 200 by 20 box keeps the text centred on the same spot however long it is.
    countLabel_ = engine::Label::createWithTTF("0 / 10", NUMBER_FONT, 20, {200, 20},
                                               engine::TextHAlignment::CENTER,
                                               engine::TextVAlignment::CENTER);
    turnLabel_ = engine::Label::createWithTTF("viri Turn", NAME_FONT, 20, {200, 20},
                                              engine::TextHAlignment::CENTER,
                                              engine::TextVAlignment::CENTER);
    if (countLabel_ == nullptr || turnLabel_ == nullptr) return false;
    countLabel_->setName("countLabel");
    turnLabel_->setName("turnLabel");
    countLabel_->setPosition(rightEdge(973, 548));
    turnLabel_->setPosition(rightEdge(923, 740));
    countLabel_->setTextColor(HUD_YELLOW);
    turnLabel_->setTextColor(HUD_YELLOW);
    addChild(countLabel_);
    addChild(turnLabel_);
    return true;
}

bool PlayScene::addSeat(const CustomVar::Player& roster, int seat, int& statisticsSlot) {
    SeatRecord& record = seats_[seat];
    const int point = startPointOf(seat);
    record.nameLabel = engine::Label::createWithTTF("empty", NAME_FONT, 30);
    if (record.nameLabel == nullptr) return false;
    record.nameLabel->setName("seatName" + std::to_string(seat));
    addChild(record.nameLabel);
    // Zeroed for empty seats as well, so finishGame passes over them; a seat that takes part gets
    // its roster's counters further down.
    record.player.jmlFinish = 0;
    record.player.jmlJump = 0;
    record.player.jmlTurn = 0;

    // A seat that finished before the game was saved comes back with its pawns and counters.
    if (!roster.takesPart()) {
        record.player.type = roster.type;
        record.nameLabel->setOpacity(EMPTY_SEAT_OPACITY);
        return true;
    }

    // idx holds this slot, which differs from the seat number as soon as an earlier seat is empty.
    const int slot = statisticsSlot++;
    record.player.idx = slot;
    record.player.type = roster.type;
    record.player.name = roster.name;
    record.player.jmlFinish = roster.jmlFinish;
    record.player.jmlJump = roster.jmlJump;
    record.player.jmlTurn = roster.jmlTurn;
    record.nameLabel->setString(roster.name);

    char tileName[64];
    // Points count from 0 but the pictures from 1: point 0 uses PanelStatistik1.png.
    std::snprintf(tileName, sizeof tileName, "ScenePlay/PanelStatistik%d.png", point + 1);
    record.statisticsTile = BreloRes::createSprite(tileName);
    record.arrivalLabel =
        engine::Label::createWithTTF(std::to_string(roster.jmlFinish), NUMBER_FONT, 25);
    if (record.statisticsTile == nullptr || record.arrivalLabel == nullptr) return false;
    record.statisticsTile->setScale(0.85f);
    // Slots stand 60 apart, so slot 2 is at x 185.
    record.statisticsTile->setPosition(65 + 60 * slot, 55);
    addChild(record.statisticsTile);
    GlobalVar::addChildFromParent(record.arrivalLabel, record.statisticsTile, -2, -2);

    const std::string json = skeletonFile(CustomVar::srcCharaKecil[point], ".json");
    const std::string atlas = skeletonFile(CustomVar::srcCharaKecil[point], ".atlas");
    for (int l = 0; l < PAWN_COUNT; ++l) {
        // The roster's position must be a valid hole index, because it is used on tiles_ directly.
        // A new game and a resumed one both place their pawns from here.
        const int hole = roster.posPawn[l];
        record.player.posPawn[l] = hole;
        tiles_[hole].changeState(TILE_PAWN);
        auto* pawn = engine::SkeletonAnimation::createWithJsonFile(json, atlas, 0.2f);
        if (pawn == nullptr) return false;
        // Starts 100 above the hole; the MoveBy of -100 below brings the pawn down exactly onto
        // it, so the two numbers must change together.
        pawn->setPosition(holeScreenPosition(hole) + engine::Vec2(0, 100));
        pawn->setScale(1.0f, 1.2f);
        pawn->setOpacity(0);
        pawn->setVisible(false);
        pawn->setName("pawn" + std::to_string(seat) + "_" + std::to_string(l));
        addChild(pawn);
        // The pawns drop onto the board one after another, in a slightly random order.
        const double wait = units(0.25 + 0.25 * engine::Random::shared().unit() + 0.02 * l);
        // The pawn stays hidden through its wait, then fades in while falling, springs from its
        // stretched height back to normal scale and starts idling after that. The 0.02 * l part
        // makes later pawns tend to fall later: l = 5 adds 0.10, while the random part can still
        // reorder them. The callback may hold the plain pointer because it runs as an action of
        // that same pawn.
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

bool PlayScene::addPauseButton() {
    engine::MenuItemSprite* pause = BreloRes::createButton(
        "ScenePlay/ButtonPause1.png", [this](engine::Ref*) { pausePressed(); });
    if (pause == nullptr) return false;
    pause->setName("buttonPause");
    pause->setPosition(69, 700);
    // Starts at nothing and pops up to full size through the action below.
    pause->setScale(0.0f);
    pause->runAction(engine::EaseBackOut::create(engine::ScaleTo::create(units(0.25), 1.0f)));
    // The menu is kept as a member because the dialogs switch it off and on. Its position at the
    // origin makes the button's own position count in layer coordinates.
    pauseMenu_ = engine::Menu::create({pause});
    pauseMenu_->setPosition(0, 0);
    addChild(pauseMenu_);
    setButtonContainer(pauseMenu_);
    return true;
}

// Makes the idling monster for a seat's start point. The result has no parent yet: the caller adds
// it to a node that carries TURN_CHARACTER_SCALE, and the fitting below relies on that scale being
// applied there.
engine::SkeletonAnimation* PlayScene::createTurnSkeleton(int seat) const {
    const char* chara = CustomVar::srcChara[startPointOf(seat)];
    auto* skeleton = engine::SkeletonAnimation::createWithJsonFile(
        skeletonFile(chara, ".json"), skeletonFile(chara, ".atlas"), 1.0f);
    if (skeleton == nullptr) return nullptr;
    skeleton->setAnimation(0, "Idle", true);
    // The monsters differ in size: one that would reach past the panel's round window (Coco's
    // star arms and crown) is drawn smaller, so that it shows whole inside it.
    const engine::Rect bounds = skeleton->getSkeletonBounds();
    // The farthest extent from the skeleton's origin in the four directions, as it will be after
    // the parent's scaling. Bounds from -120 to 100 in x and from -20 to 150 in y give 150 times
    // the scale.
    const float reach =
        std::max({-bounds.getMinX(), bounds.getMaxX(), -bounds.getMinY(), bounds.getMaxY()}) *
        TURN_CHARACTER_SCALE;
    // A reach of 150 for a radius of 120 gives a scale of 0.8, which brings it back to 120. A
    // monster that already fits keeps its size and is not enlarged.
    if (reach > TURN_WINDOW_RADIUS) skeleton->setScale(TURN_WINDOW_RADIUS / reach);
    return skeleton;
}

bool PlayScene::addTurnCharacter() {
    // The character stands in the monster panel's window and shows only inside it.
    characterClip_ = engine::ClippingNode::create(monsterPanel_);
    characterClip_->setAlphaThreshold(0.5f);
    // With the clip at the origin, the panel's layer position can be used unchanged for the
    // character inside it.
    characterClip_->setPosition(0, 0);
    addChild(characterClip_);

    engine::SkeletonAnimation* chara = createTurnSkeleton(currentSeat_);
    if (chara == nullptr) return false;
    // A node of its own carries the place, the common scale and the opacity, so the skeleton
    // inside can keep the scale that createTurnSkeleton fitted to it. Cascading lets a fade of
    // this node reach the skeleton.
    turnCharacter_ = engine::Node::create();
    turnCharacter_->setName("turnCharacter");
    turnCharacter_->setCascadeOpacityEnabled(true);
    turnCharacter_->setPosition(monsterPanel_->getPosition());
    turnCharacter_->setScale(TURN_CHARACTER_SCALE);
    turnCharacter_->addChild(chara);
    characterClip_->addChild(turnCharacter_, 1);
    return true;
}

// Reads currentSeat_ and that seat's counter afresh, so it has to be called again after either
// changes. A seat with 3 of 10 pawns home shows "3 / 10".
void PlayScene::showTurnTexts() {
    const CustomVar::Player& player = seats_[currentSeat_].player;
    char text[128];
    std::snprintf(text, sizeof text, "%s Turn", turnOwnerName(currentSeat_).c_str());
    turnLabel_->setString(text);
    std::snprintf(text, sizeof text, "%d / %d", player.jmlFinish, PAWN_COUNT);
    countLabel_->setString(text);
}

// ---- Dialogs ----

void PlayScene::runAfterDialogMove(std::function<void()> then) {
    // The wait is an action of this scene, so stopAllActions cancels a step that is still pending,
    // along with the unfreeze it may contain.
    runAction(engine::Sequence::create(engine::DelayTime::create(dialogMoveTime()),
                                       engine::CallFunc::create(std::move(then))));
}

void PlayScene::openPauseDialog(Callback save, Callback home, Callback replay, Callback resume,
                                Callback music, Callback sfx) {
    // Comes before the touch sound further down, which would otherwise be paused with the rest.
    BreloAudio::pauseAllEffects();
    GlobalVar::jniShowBannerAds();
    onfreeze();
    // Stays off for as long as the dialog is open; closePauseDialog turns it on again when the
    // dialog has moved away.
    pauseMenu_->setEnabled(false);
    BreloGUI::STATE = BreloGUI::STATE_MOVING;
    BreloGUI::showPause(this, DIALOG_Z, std::move(save), std::move(home), std::move(replay),
                        std::move(resume), std::move(music), std::move(sfx), online_);
    BreloAudio::playEffect(BreloAudio::TOUCH);
    // The scene is frozen and the state is STATE_MOVING until the dialog has arrived. Then the
    // unfreeze lets touches through again, with the pause button still disabled.
    runAfterDialogMove([this] {
        BreloGUI::STATE = STATE_PAUSE;
        unfreeze();
    });
}

// Undoes openPauseDialog in the same pattern: freeze, move the dialog, and finish the change when
// the move time is over. atEnd may be empty.
void PlayScene::closePauseDialog(std::function<void()> atEnd) {
    BreloAudio::resumeAllEffects();
    GlobalVar::jniHideBannerAds();
    onfreeze();
    BreloGUI::STATE = BreloGUI::STATE_MOVING;
    BreloGUI::closeDialog(this, BreloGUI::PAUSE);
    BreloAudio::playEffect(BreloAudio::TOUCH);
    runAfterDialogMove([this, atEnd = std::move(atEnd)] {
        pauseMenu_->setEnabled(true);
        // Runs while the scene is still frozen and the state is still STATE_MOVING, so its work is
        // done before play goes on.
        if (atEnd) atEnd();
        BreloGUI::STATE = STATE_PLAYING;
        unfreeze();
    });
}

void PlayScene::finishGame(Roster& results) {
    // Drops delayed steps of this scene, such as the end of a dialog move, which would otherwise
    // set BreloGUI::STATE again after the result has opened.
    stopAllActions();
    background_->stopAllActions();
    BreloAudio::stopAllEffects();
    BreloAudio::stopBackgroundMusic();
    for (int seat = 0; seat < SEAT_COUNT; ++seat) {
        const CustomVar::Player& player = seats_[seat].player;
        // A seat needs at least one pawn home and one move to have its hops and moves written; the
        // entries of other seats are left as the caller passed them. playReport applies the same
        // test.
        if (player.jmlFinish > 0 && player.jmlTurn > 0) {
            results[seat].jmlJump = player.jmlJump;
            results[seat].jmlTurn = player.jmlTurn;
        }
    }
    showPanelResult();
}

void PlayScene::showPanelResult() {
    // Set at once, without a moving phase in between. playReport writes its rank lines by this
    // state.
    BreloGUI::STATE = STATE_RESULT;
    pauseMenu_->setEnabled(false);
    // finishGame silences all effects before it calls this, so the applause is not cut off by
    // that.
    BreloAudio::playEffect("sfx/applause_low");
    BreloGUI::showResult(
        this, DIALOG_Z, [this](engine::Ref*) { resultDone(); }, SEAT_COUNT, online_);
    // Ends a freeze still in force, including one whose own unfreeze was among the actions
    // finishGame stopped.
    unfreeze();
}
