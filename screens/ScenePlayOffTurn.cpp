// The offline play scene's turn cycle: selecting, moving, counting arrivals, ranking, passing
// the turn and the end of the game; and the computer's turn. rules/ decides, this animates.
#include <cstdio>
#include <string>

#include "app/GlobalVar.h"
#include "dialogs/BreloGUI.h"
#include "engine/ActionComposite.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/Random.h"
#include "engine/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "frame/BreloAudio.h"
#include "rules/ComputerPlayer.h"
#include "rules/TileBoard.h"
#include "rules/TurnLogic.h"
#include "screens/ScenePlayOff.h"
#include "screens/ScenePlayOffBoard.h"

namespace {

constexpr const char* NUMBER_FONT = "fonts/comicbd.ttf";
constexpr uint8_t NUMBER_OUTLINE_ALPHA = 150;
// Lower than the 100 that showPanelResult passes, so the result dialog lies over the rank numbers.
constexpr int NUMBER_Z = 50;
// The hole of a star point where its rank number stands: the middle of its third row.
constexpr int POINT_CENTRE_INDEX = 4;

// The format must hold exactly one %d, which receives the seat counted from 1: seat 0 with
// sfx/monster_%db gives sfx/monster_1b.
std::string seatSound(const char* format, int seat) {
    char name[64];
    std::snprintf(name, sizeof name, format, seat + 1);
    return name;
}

// The name counts ranks from 0 while the label shows them from 1, so number_0 reads "1".
// addNumberComplete finds labels by this name, which makes the names the record of the ranks
// already given.
std::string numberName(int rank) {
    return "number_" + std::to_string(rank);
}

}  // namespace

// ---- Move search ----

void ScenePlayOff::resetStateTile() {
    // Flag and tiles are cleared together, so that helperFound_ does not outlive the marks it
    // describes.
    helperFound_ = false;
    rules::resetStateTile(tileList_);
}

// Searches from the selected pawn's hole over the current occupancy. selectedPawn_ must be a valid
// index here, which is why selectPawn sets it before calling.
void ScenePlayOff::setHelper() {
    const int start = seats_[currentSeat_].player.posPawn[selectedPawn_];
    search_.setHelper(rules::occupiedHoles(tileList_), start);
    // The search works on its own data. Copying the result to the tiles is what lets touchBegan
    // recognise a legal target by TILE_HELPER.
    rules::mirrorSearch(search_, tileList_);
    helperFound_ = search_.helperFound();
}

void ScenePlayOff::setPath(const std::vector<NuviTile*>& path) {
    rules::setPath(path);
}

// ---- Human input ----

bool ScenePlayOff::touchBegan(const engine::Vec2& location) {
    // The computer's turn takes no touches, and neither does the board under an open dialog.
    const SeatRecord& seat = seats_[currentSeat_];
    // Both conditions are needed: the seat changes with the turn, while the dialog state changes
    // within it.
    if (seat.player.type == CustomVar::TYPE_COMP || BreloGUI::STATE != STATE_PLAYING) {
        return false;
    }
    for (int i = 0; i < PAWN_COUNT; ++i) {
        // Only the current seat's pawns are tested, and the first one hit wins. The old marks go
        // before selectPawn, because tapping the selected pawn again deselects it and returns
        // without a new search.
        if (seat.pawns[i]->getBoundingBox().containsPoint(location)) {
            resetStateTile();
            selectPawn(i);
            break;
        }
    }
    // Reached after a pawn tap too. If that tap deselected the pawn, the index is -1 and no hole
    // is tested.
    if (selectedPawn_ >= 0) {
        for (int hole = 0; hole < NuviTile::jmlTile; ++hole) {
            const NuviTile& tile = tiles_[hole];
            if (tile.getState() == TILE_HELPER &&
                tile.getBase()->getBoundingBox().containsPoint(location)) {
                selectHelper(hole);
                break;
            }
        }
    }
    return true;
}

// ---- A move ----

void ScenePlayOff::selectPawn(int pawn) {
    SeatRecord& seat = seats_[currentSeat_];
    engine::SkeletonAnimation* node = seat.pawns[pawn];
    // The pawn jumps to 1.9 times its size and springs back within half a unit, on selecting and
    // deselecting alike.
    node->setScale(1.9f);
    node->runAction(engine::EaseBackOut::create(engine::ScaleTo::create(units(0.5), 1.0f)));

    // A second tap on the selected pawn puts it down. aiTurn sets selectedPawn_ to -1 beforehand
    // so that its choice is never taken for such a tap.
    if (pawn == selectedPawn_) {
        tiles_[seat.player.posPawn[pawn]].setHelperEnabled(false);
        selectedPawn_ = -1;
        return;
    }
    // The previous pawn's marker must go off before selectedPawn_ is overwritten, since that index
    // is the way to its hole.
    if (selectedPawn_ >= 0) tiles_[seat.player.posPawn[selectedPawn_]].setHelperEnabled(false);
    selectedPawn_ = pawn;
    tiles_[seat.player.posPawn[pawn]].setHelperEnabled(true);
    node->addAnimation(1, "Senang", false, 0);
    BreloAudio::playEffect(seatSound("sfx/monster_%d", currentSeat_));
    setHelper();
}

void ScenePlayOff::selectHelper(int hole) {
    // Turns are counted here and not in endTurn, so a computer seat that passes does not add one.
    seats_[currentSeat_].player.jmlTurn += 1;
    targetHole_ = hole;
    runTurn();
}

void ScenePlayOff::runTurn() {
    // The scene stays frozen through the hops and the arrival check; endTurn or what it starts
    // lifts the freeze.
    onfreeze();
    SeatRecord& seat = seats_[currentSeat_];
    // Local copies serve the callbacks that run later, independently of the members, which endTurn
    // clears.
    const int pawnIndex = selectedPawn_;
    const int destination = targetHole_;
    engine::SkeletonAnimation* pawn = seat.pawns[pawnIndex];
    // The start hole is freed through posPawn, which still holds the old position and is changed
    // only on landing.
    tiles_[seat.player.posPawn[pawnIndex]].changeState(TILE_EMPTY);

    pawn->setLocalZOrder(1);
    // Clearing the tracks leaves the skeleton in its last pose, so it is put back to the setup
    // pose before the new loop starts.
    pawn->clearTracks();
    pawn->setToSetupPose();
    pawn->setAnimation(0, "Senang", true);

    // Destination first, back to the start; every hole of it keeps its marker while it moves.
    const std::vector<NuviTile*> path = rules::backTrackList(&tiles_[destination]);
    // The path has to be taken before this call, which wipes what the search left on the tiles.
    // setPath then marks the route alone.
    resetStateTile();
    setPath(path);

    // A small hop on the spot fills the first half unit, before the hops along the path.
    pawn->runAction(engine::JumpBy::create(units(0.5), {0, 0}, 15, 1));
    const int n = static_cast<int>(path.size());
    // One hop every half unit, the start hole first: the first hop lands where the pawn stands.
    for (int k = n - 1; k >= 0; --k) {
        // Counts the holes of the path with the start included, so a path of three holes adds 3.
        seat.player.jmlJump += 1;
        const TilePos to = path[k]->getPosition();
        // The hops are separate sequences running side by side, kept in order by their delays.
        // With n = 3 they start at 0.5, 1.0 and 1.5 units and last half a unit each. The one on
        // the start hole makes no sound.
        pawn->runAction(engine::Sequence::create(
            engine::DelayTime::create(units(0.5 + (n - 1 - k) * 0.5)),
            k < n - 1 ? engine::CallFunc::create([] { BreloAudio::playEffect("sfx/lompat"); })
                      : nullptr,
            engine::EaseSineOut::create(engine::JumpTo::create(units(0.5), {to.x, to.y}, 25, 1))));
    }
    // Waits for the last hop to end: 2.0 units when n = 3. The steps then follow strictly: record
    // the landing, evaluate it, pause for half a second, pass the turn.
    pawn->runAction(engine::Sequence::create(
        engine::DelayTime::create(units(0.5 + 0.5 * n)),
        engine::CallFunc::create([this, pawnIndex, destination, pawn] {
            SeatRecord& mover = seats_[currentSeat_];
            // Must be stored before evaluateFinish runs, because the arrivals are judged from the
            // player record.
            mover.player.posPawn[pawnIndex] = destination;
            // Sets the exact hole position, so nothing left over from the jumps can add up over
            // several moves.
            pawn->setPosition(holeScreenPosition(destination));
            pawn->setLocalZOrder(0);
            pawn->clearTracks();
            pawn->setToSetupPose();
            pawn->setAnimation(0, "Idle", true);
            // The path marks go first; in the other order this could wipe the TILE_PAWN state set
            // on the next line.
            resetStateTile();
            tiles_[destination].changeState(TILE_PAWN);
        }),
        engine::CallFunc::create([this] { evaluateFinish(); }), engine::DelayTime::create(0.5),
        engine::CallFunc::create([this] { endTurn(); })));
}

// ---- Arrivals and ranks ----

void ScenePlayOff::evaluateFinish() {
    SeatRecord& seat = seats_[currentSeat_];
    const rules::ArrivalResult result =
        rules::evaluateFinish(seat.player, targetPointOf(currentSeat_));
    // Most of the work depends on a change in the count. A change without moreArrived updates the
    // label and texts but stays silent.
    if (!result.changed) return;
    if (result.moreArrived) BreloAudio::playEffect(seatSound("sfx/monster_%db", currentSeat_));
    GlobalVar::setLabelWithValue(seat.arrivalLabel, seat.player.jmlFinish, 1);
    showTurnTexts();
    if (!result.finished) return;

    BreloAudio::playEffect("sfx/base_complete");
    for (engine::SkeletonAnimation* pawn : seat.pawns) {
        pawn->addAnimation(1, "Senang", false, 0);
        // Each pawn waits a random 0.05 to 0.5 units, so the celebration hops do not run in step.
        const double wait = units(0.05 + 0.45 * engine::Random::shared().unit());
        pawn->runAction(engine::Sequence::create(
            engine::DelayTime::create(wait), engine::JumpBy::create(units(2.5), {0, 0}, 15, 3)));
    }
    addNumberComplete();
}

void ScenePlayOff::addNumberComplete() {
    std::array<bool, SEAT_COUNT> shown{};
    // The labels on the scene tell which ranks are taken, so no separate counter has to be kept or
    // saved. A negative result from nextFinishRank adds no number.
    for (int k = 0; k < SEAT_COUNT; ++k) shown[k] = getChildByName(numberName(k)) != nullptr;
    const int rank = rules::nextFinishRank(shown, SEAT_COUNT);
    if (rank >= 0) addRankNumber(currentSeat_, rank);
}

void ScenePlayOff::addNumberCompleteForSavedGame() {
    std::array<CustomVar::Player, SEAT_COUNT> players;
    for (int seat = 0; seat < SEAT_COUNT; ++seat) players[seat] = seats_[seat].player;
    const std::vector<int> order = rules::savedGameRankOrder(players);
    // The position in the list is the rank and the entry is the seat: {3, 1} gives seat 3 the
    // number 1 and seat 1 the number 2. The labels also let addNumberComplete carry on from there.
    for (size_t r = 0; r < order.size(); ++r) addRankNumber(order[r], static_cast<int>(r));
}

void ScenePlayOff::addRankNumber(int seat, int rank) {
    // The number stands on the star point the seat plays towards and takes that point's tint, not
    // that of the seat's starting point.
    const int point = targetPointOf(seat);
    engine::Label* number = engine::Label::createWithTTF("", NUMBER_FONT, 72);
    if (number == nullptr) return;
    const engine::Color3B tint = POINT_BASES[point].tint;
    number->setPosition(holeScreenPosition(NuviTile::idPosStart[point][POINT_CENTRE_INDEX]));
    number->setTextColor({255, 255, 255, 255});
    number->enableOutline({tint.r, tint.g, tint.b, NUMBER_OUTLINE_ALPHA}, 7);
    addChild(number, NUMBER_Z, numberName(rank));
    number->setString(std::to_string(rank + 1));
}

// ---- Passing the turn ----

void ScenePlayOff::endTurn() {
    // Cleared first, so that the next seat does not inherit an index meant for the previous seat's
    // pawns.
    selectedPawn_ = -1;
    targetHole_ = -1;
    std::array<CustomVar::Player, SEAT_COUNT> players;
    for (int seat = 0; seat < SEAT_COUNT; ++seat) players[seat] = seats_[seat].player;
    const rules::NextTurn next = rules::nextSeat(players, currentSeat_);

    switch (next.kind) {
        case rules::NextTurn::NEXT_SEAT: {
            // Changed before the animation starts, because the callback in the middle reads
            // currentSeat_ to build the new character and texts.
            currentSeat_ = next.seat;
            engine::Node* chara = turnCharacter_;
            chara->setAnchorPoint({0.5f, 0.0f});
            // The old character squashes, rises by 130 and fades out. The skeleton is swapped
            // while nothing can be seen, then the new one sinks by the same 130, so the node ends
            // where it began.
            chara->runAction(engine::Sequence::create(
                engine::Spawn::create(
                    engine::ScaleTo::create(units(0.3), 0.55f, 0.75f),
                    engine::EaseSineOut::create(engine::MoveBy::create(units(0.2), {0, 130})),
                    engine::FadeOut::create(units(0.3))),
                engine::CallFunc::create([this, chara] {
                    engine::SkeletonAnimation* skeleton = createTurnSkeleton(currentSeat_);
                    // If the new skeleton cannot be made, the old one stays and the turn change
                    // still runs to its end.
                    if (skeleton != nullptr) {
                        chara->removeAllChildren();
                        chara->addChild(skeleton);
                    }
                    chara->setScale(0.55f, 0.75f);
                    chara->setOpacity(0);
                    showTurnTexts();
                }),
                engine::Spawn::create(
                    engine::Sequence::create(engine::DelayTime::create(units(0.2)),
                                             engine::EaseElasticOut::create(
                                                 engine::ScaleTo::create(units(0.5), 0.55f), 0.3f)),
                    engine::EaseSineIn::create(engine::MoveBy::create(units(0.3), {0, -130})),
                    engine::FadeIn::create(units(0.3))),
                engine::CallFunc::create([this] { unfreeze(); })));
            break;
        }
        case rules::NextTurn::SAME_SEAT:
            // The only seat still playing moves again.
            unfreeze();
            break;
        case rules::NextTurn::GAME_OVER:
            // The board stays frozen through the last second so that no dialog can open under
            // the result.
            runAction(engine::Sequence::create(engine::DelayTime::create(1.0),
                                               engine::CallFunc::create([this] { endGame(); })));
            // Leaves before the computer is scheduled, so no move can start while the end of the
            // game is pending.
            return;
    }
    // Also reached when the same seat moves again. The turn change takes 1.0 units (0.3 out, 0.7
    // in), so at 1.2 the computer starts after the unfreeze. Running on the background lets a
    // pause hold it.
    if (seats_[currentSeat_].player.type == CustomVar::TYPE_COMP) {
        background_->runAction(engine::Sequence::create(
            engine::DelayTime::create(units(1.2)), engine::CallFunc::create([this] { aiTurn(); })));
    }
}

void ScenePlayOff::endGame() {
    // Stops pending callbacks on the scene and the background, so no delayed move can fire under
    // the result.
    stopAllActions();
    background_->stopAllActions();
    BreloAudio::stopAllEffects();
    BreloAudio::stopBackgroundMusic();
    for (int seat = 0; seat < SEAT_COUNT; ++seat) {
        const CustomVar::Player& player = seats_[seat].player;
        // A seat with no pawn home or no turn taken keeps the figures the roster already had.
        if (player.jmlFinish > 0 && player.jmlTurn > 0) {
            CustomVar::Players[seat].jmlJump = player.jmlJump;
            CustomVar::Players[seat].jmlTurn = player.jmlTurn;
        }
    }
    showPanelResult();
}

void ScenePlayOff::showPanelResult() {
    // With this state touchBegan turns away board touches, so the unfreeze below opens the
    // dialog's button without reopening the board.
    BreloGUI::STATE = STATE_RESULT;
    pauseMenu_->setEnabled(false);
    BreloAudio::playEffect("sfx/applause_low");
    BreloGUI::showResult(
        this, 100, [this](engine::Ref* item) { callDone(item); }, SEAT_COUNT, false);
    // Needed for the way out: callDone returns at once while the scene is frozen.
    unfreeze();
}

// ---- The computer ----

void ScenePlayOff::aiTurn() {
    const SeatRecord& seat = seats_[currentSeat_];
    const rules::AiEvaluation evaluation =
        rules::evaluatePawns(rules::occupiedHoles(tileList_), seat.player.posPawn, currentSeat_,
                             GlobalVar::winSize.width, search_);
    const std::optional<rules::AiEntry> choice = rules::chooseMove(
        evaluation, [](int lo, int hi) { return engine::Random::shared().intInRange(lo, hi); });
    // Three stages: the weighted choice, then a random legal move, then a pass when neither yields
    // one.
    std::optional<rules::AiEntry> move = choice;
    if (!move) {
        move = rules::randomLegalMove(
            rules::occupiedHoles(tileList_), seat.player.posPawn, search_,
            [](int lo, int hi) { return engine::Random::shared().intInRange(lo, hi); });
        if (move)
            engine::log("ScenePlayOff: seat %d keeps no candidate and plays pawn %d to hole %d",
                        currentSeat_, move->pawn, move->hole);
    }
    if (!move) {
        // Not one pawn can move: the turn passes.
        engine::log("ScenePlayOff: seat %d cannot move and passes", currentSeat_);
        // endTurn expects a frozen scene and lifts the freeze itself. A normal move is frozen by
        // runTurn, which a pass never reaches.
        onfreeze();
        endTurn();
        return;
    }
    selectedPawn_ = -1;
    // Goes through the same selection as a person's tap, which also runs the search that the path
    // in runTurn is traced from.
    selectPawn(move->pawn);
    const int hole = move->hole;
    // The pick stays visible for one unit before the pawn moves. The hole is captured by value,
    // since the local move is gone by then.
    background_->runAction(
        engine::Sequence::create(engine::DelayTime::create(units(1.0)),
                                 engine::CallFunc::create([this, hole] { selectHelper(hole); })));
}
