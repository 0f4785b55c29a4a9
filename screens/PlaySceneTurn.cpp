// The play scenes' turn cycle: selecting, moving, counting arrivals, ranking and the turn
// character's change. rules/ decides, this animates; who moves next is the derived scene's.
#include <cstdio>
#include <string>

#include "app/GlobalVar.h"
#include "engine/ActionComposite.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "frame/BreloAudio.h"
#include "rules/TileBoard.h"
#include "rules/TurnLogic.h"
#include "screens/PlayBoard.h"
#include "screens/PlayScene.h"

namespace {

constexpr const char* NUMBER_FONT = "fonts/comicbd.ttf";
constexpr uint8_t NUMBER_OUTLINE_ALPHA = 150;
constexpr int NUMBER_Z = 50;
// The hole of a star point where its rank number stands: the middle of its third row.
constexpr int POINT_CENTRE_INDEX = 4;

// A seat's sound, numbered by its point from 1.
std::string pointSound(const char* format, int point) {
    // The buffer bounds the name: snprintf cuts a longer one instead of writing past it. Point 0
    // with "sfx/monster_%d" gives "sfx/monster_1".
    char name[64];
    std::snprintf(name, sizeof name, format, point + 1);
    return name;
}

// The name under which a rank's label hangs on the scene. addNumberComplete() finds the ranks
// already given by these names, so adding and looking up must both build them here. Ranks count
// from 0: the winner's label is number_0 although it reads "1".
std::string numberName(int rank) {
    return "number_" + std::to_string(rank);
}

}  // namespace

// ---- Move search ----

void PlayScene::resetStateTile() {
    // Falls together with the marks, so that isHelperFound() does not answer for a search that has
    // been wiped from the tiles.
    helperFound_ = false;
    rules::resetStateTile(tileList_);
}

// Needs a selected pawn: selectedPawn_ indexes posPawn untested, and -1 would read outside the
// array. The search works on its own data, and mirrorSearch() brings the result onto the tiles,
// where touchBegan() looks for TILE_HELPER.
void PlayScene::setHelper() {
    const int start = seats_[currentSeat_].player.posPawn[selectedPawn_];
    search_.setHelper(rules::occupiedHoles(tileList_), start);
    rules::mirrorSearch(search_, tileList_);
    helperFound_ = search_.helperFound();
}

void PlayScene::setPath(const std::vector<NuviTile*>& path) {
    rules::setPath(path);
}

// ---- A person's touches ----

bool PlayScene::touchBegan(const engine::Vec2& location) {
    // A refused touch answers false. Past this line the touch counts as taken, even when it hits
    // neither a pawn nor a marked hole.
    if (!acceptsTouches()) return false;
    const SeatRecord& seat = seats_[currentSeat_];
    for (int i = 0; i < PAWN_COUNT; ++i) {
        if (seat.pawns[i]->getBoundingBox().containsPoint(location)) {
            // selectPawn() clears no marks itself, so the previous pawn's destinations would stay
            // touchable beside the new ones. If the touch deselects, selectedPawn_ is -1
            // afterwards and the hole test below is skipped.
            resetStateTile();
            selectPawn(i);
            break;
        }
    }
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

void PlayScene::selectPawn(int pawn) {
    SeatRecord& seat = seats_[currentSeat_];
    engine::SkeletonAnimation* node = seat.pawns[pawn];
    node->setScale(1.9f);
    node->runAction(engine::EaseBackOut::create(engine::ScaleTo::create(units(0.5), 1.0f)));

    // Returning before setHelper() leaves the board without destinations, as the caller has
    // already cleared them. selectedPawn_ counts the current seat's pawns, so an index left over
    // from another seat would be taken for one of this seat's.
    if (pawn == selectedPawn_) {
        tiles_[seat.player.posPawn[pawn]].setHelperEnabled(false);
        selectedPawn_ = -1;
        onPawnSelected();
        return;
    }
    if (selectedPawn_ >= 0) tiles_[seat.player.posPawn[selectedPawn_]].setHelperEnabled(false);
    selectedPawn_ = pawn;
    tiles_[seat.player.posPawn[pawn]].setHelperEnabled(true);
    // Track 1 plays the gesture once over whatever loops on track 0, so the pawn's idle loop need
    // not be restarted.
    node->addAnimation(1, "Senang", false, 0);
    BreloAudio::playEffect(pointSound("sfx/monster_%d", startPointOf(currentSeat_)));
    // Comes after selectedPawn_ is set, because the search starts from that pawn's hole.
    setHelper();
    onPawnSelected();
}

void PlayScene::selectHelper(int hole) {
    // Raised first, so that the log line and the onMoveChosen() hook both see the number of this
    // move.
    seats_[currentSeat_].player.jmlTurn += 1;
    targetHole_ = hole;
    // One line a move on every device that shows it, so that logs of several devices line up.
    engine::log("move %d: seat %d pawn %d to hole %d", seats_[currentSeat_].player.jmlTurn,
                currentSeat_, selectedPawn_, hole);
    // The hook runs while posPawn still holds the start hole and the tiles are unchanged;
    // runTurn() begins to alter them.
    onMoveChosen(hole);
    runTurn();
}

void PlayScene::runTurn() {
    // A touch during the animation could change selectedPawn_ and targetHole_ under a move that is
    // still running.
    onfreeze();
    SeatRecord& seat = seats_[currentSeat_];
    const int pawnIndex = selectedPawn_;
    const int destination = targetHole_;
    engine::SkeletonAnimation* pawn = seat.pawns[pawnIndex];
    // The start hole is freed at once, but posPawn keeps it until the landing callback, which also
    // sets the destination to TILE_PAWN. In between, tiles and posPawn disagree about this pawn.
    tiles_[seat.player.posPawn[pawnIndex]].changeState(TILE_EMPTY);

    pawn->setLocalZOrder(1);
    pawn->clearTracks();
    pawn->setToSetupPose();
    pawn->setAnimation(0, "Senang", true);

    // Destination first, back to the start; every hole of it keeps its marker while it moves.
    const std::vector<NuviTile*> path = rules::backTrackList(&tiles_[destination]);
    // Drops the destinations that were not chosen. The path is fetched before this and marked
    // after it, so that its own markers survive the reset.
    resetStateTile();
    setPath(path);

    // A jump on the spot fills the first half unit; the hops below start after it.
    pawn->runAction(engine::JumpBy::create(units(0.5), {0, 0}, 15, 1));
    const int n = static_cast<int>(path.size());
    // One hop every half unit, the start hole first: the first hop lands where the pawn stands.
    for (int k = n - 1; k >= 0; --k) {
        // The whole move is counted here, before the first hop is seen. A path of 4 holes, the
        // start included, adds 4 to jmlJump and calls the hook 4 times.
        seat.player.jmlJump += 1;
        onHopCounted();
        const TilePos to = path[k]->getPosition();
        // Each hop is an action of its own, and its delay alone keeps them in order. With n = 4
        // they start at 0.5, 1.0, 1.5 and 2.0 units, and the last lands at 2.5, just when the
        // closing step's delay of 0.5 + 0.5 * 4 runs out.
        pawn->runAction(engine::Sequence::create(
            engine::DelayTime::create(units(0.5 + (n - 1 - k) * 0.5)),
            k < n - 1 ? engine::CallFunc::create([] { BreloAudio::playEffect("sfx/lompat"); })
                      : nullptr,
            engine::EaseSineOut::create(engine::JumpTo::create(units(0.5), {to.x, to.y}, 25, 1))));
    }
    pawn->runAction(engine::Sequence::create(
        engine::DelayTime::create(units(0.5 + 0.5 * n)),
        engine::CallFunc::create([this, pawnIndex, destination, pawn] {
            // The seat is looked up again when the pawn lands, so currentSeat_ must not change
            // before afterMove(). Pawn and destination were captured by value and do not depend on
            // the selection.
            SeatRecord& mover = seats_[currentSeat_];
            mover.player.posPawn[pawnIndex] = destination;
            pawn->setPosition(holeScreenPosition(destination));
            pawn->setLocalZOrder(0);
            pawn->clearTracks();
            pawn->setToSetupPose();
            pawn->setAnimation(0, "Idle", true);
            resetStateTile();
            // Set after the reset, so that the reset cannot touch the new state. evaluateFinish()
            // follows because it counts from the posPawn written above.
            tiles_[destination].changeState(TILE_PAWN);
        }),
        engine::CallFunc::create([this] { evaluateFinish(); }), engine::DelayTime::create(0.5),
        engine::CallFunc::create([this] { afterMove(); })));
}

// ---- Arrivals and ranks ----

void PlayScene::evaluateFinish() {
    SeatRecord& seat = seats_[currentSeat_];
    const int point = startPointOf(currentSeat_);
    const rules::ArrivalResult result =
        rules::evaluateFinish(seat.player, targetPointOf(currentSeat_));
    if (!result.changed) return;
    // The label follows every change of the count, but the sound needs a further arrival. It is
    // the sound of the seat's start point, while arrivals are counted on the opposite one.
    if (result.moreArrived) BreloAudio::playEffect(pointSound("sfx/monster_%db", point));
    GlobalVar::setLabelWithValue(seat.arrivalLabel, seat.player.jmlFinish, 1);
    showTurnTexts();
    if (!result.finished) return;

    BreloAudio::playEffect("sfx/base_complete");
    // Offline the celebration follows the animation unit; online every device jumps the same
    // real time, lower.
    const double unit = online_ ? 1.0 : aniSpeed_;
    const float height = online_ ? 10.0f : 15.0f;
    for (engine::SkeletonAnimation* pawn : seat.pawns) {
        pawn->addAnimation(1, "Senang", false, 0);
        // A random wait per pawn keeps the ten from jumping in step. For draws from 0 to 1 it
        // lasts 0.05 to 0.5 of the unit, so with aniSpeed_ 0.5 offline a pawn waits 0.025 to 0.25
        // s and then jumps for 1.25 s.
        const double wait = unit * (0.05 + 0.45 * engine::Random::shared().unit());
        pawn->runAction(
            engine::Sequence::create(engine::DelayTime::create(wait),
                                     engine::JumpBy::create(unit * 2.5, {0, 0}, height, 3)));
    }
    addNumberComplete();
}

void PlayScene::addNumberComplete() {
    std::array<bool, SEAT_COUNT> shown{};
    // The scene's children tell which ranks are taken, so no separate counter has to be kept or
    // restored.
    for (int k = 0; k < SEAT_COUNT; ++k) shown[k] = getChildByName(numberName(k)) != nullptr;
    const int rank = rules::nextFinishRank(shown, SEAT_COUNT);
    if (rank >= 0) addRankNumber(currentSeat_, rank);
}

void PlayScene::addNumberCompleteForSavedGame() {
    Roster players;
    for (int seat = 0; seat < SEAT_COUNT; ++seat) players[seat] = seats_[seat].player;
    const std::vector<int> order = rules::savedGameRankOrder(players);
    // The labels get the same names as in live play, so a seat that finishes after the restore
    // finds these ranks taken.
    for (size_t r = 0; r < order.size(); ++r) addRankNumber(order[r], static_cast<int>(r));
}

void PlayScene::addRankNumber(int seat, int rank) {
    const int point = targetPointOf(seat);
    engine::Label* number = engine::Label::createWithTTF("", NUMBER_FONT, 72);
    if (number == nullptr) return;
    const engine::Color3B tint = POINT_BASES[point].tint;
    // Place and outline colour come from the point the seat has filled, not from the one it
    // started on.
    number->setPosition(holeScreenPosition(NuviTile::idPosStart[point][POINT_CENTRE_INDEX]));
    number->setTextColor({255, 255, 255, 255});
    number->enableOutline({tint.r, tint.g, tint.b, NUMBER_OUTLINE_ALPHA}, 7);
    addChild(number, NUMBER_Z, numberName(rank));
    number->setString(std::to_string(rank + 1));
}

// ---- The turn character ----

void PlayScene::runTurnChange(std::function<void()> atEnd) {
    engine::Node* chara = turnCharacter_;
    // Anchored at the bottom centre, so that squeezing and stretching leave the feet in place.
    chara->setAnchorPoint({0.5f, 0.0f});
    chara->runAction(engine::Sequence::create(
        engine::Spawn::create(
            engine::ScaleTo::create(units(0.3), 0.55f, 0.75f),
            engine::EaseSineOut::create(engine::MoveBy::create(units(0.2), {0, 130})),
            engine::FadeOut::create(units(0.3))),
        engine::CallFunc::create([this, chara] {
            // Runs 0.3 units in, when the old character has faded out, and reads currentSeat_ only
            // then. Without a skeleton the old character returns, but the texts still change.
            engine::SkeletonAnimation* skeleton = createTurnSkeleton(currentSeat_);
            if (skeleton != nullptr) {
                chara->removeAllChildren();
                chara->addChild(skeleton);
            }
            // The entrance starts from the squeezed, invisible pose. Its move of -130 cancels the
            // earlier +130, so repeated turns do not drift. It takes 0.2 + 0.5 units, which brings
            // atEnd to 1.0 unit after the start.
            chara->setScale(0.55f, 0.75f);
            chara->setOpacity(0);
            showTurnTexts();
        }),
        engine::Spawn::create(
            engine::Sequence::create(
                engine::DelayTime::create(units(0.2)),
                engine::EaseElasticOut::create(engine::ScaleTo::create(units(0.5), 0.55f), 0.3f)),
            engine::EaseSineIn::create(engine::MoveBy::create(units(0.3), {0, -130})),
            engine::FadeIn::create(units(0.3))),
        engine::CallFunc::create(std::move(atEnd))));
}

// ---- The computer's pick ----

std::optional<rules::AiEntry> PlayScene::computerChoice(const rules::RandomInt& draw) {
    // This only picks: the selected pawn and the seat stay as they are, and the caller has to play
    // the move. The evaluation and the fallback are both handed search_, the same object
    // setHelper() uses.
    const SeatRecord& seat = seats_[currentSeat_];
    const rules::HoleSet occupied = rules::occupiedHoles(tileList_);
    const rules::AiEvaluation evaluation =
        rules::evaluatePawns(occupied, seat.player.posPawn, startPointOf(currentSeat_),
                             GlobalVar::winSize.width, search_);
    if (std::optional<rules::AiEntry> choice = rules::chooseMove(evaluation, draw)) return choice;
    const std::optional<rules::AiEntry> move =
        rules::randomLegalMove(occupied, seat.player.posPawn, search_, draw);
    if (move)
        engine::log("%s: seat %d keeps no candidate and plays pawn %d to hole %d",
                    getScreenName().c_str(), currentSeat_, move->pawn, move->hole);
    return move;
}
