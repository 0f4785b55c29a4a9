// Whole games through the real screens, from the player selection (or the play-mode panel) on,
// with the virtual clock run as fast as the machine allows.
#include <algorithm>
#include <vector>

#include "engine/Label.h"
#include "engine/Sprite.h"
#include "screens/PlayBoard.h"
#include "screens/ScenePlayerSelects.h"
#include "tests/screens-play/PlayFixture.h"

namespace playtest {
namespace {

// Plays games from the menus to the result, driven by taps on a virtual clock. chooseAndPlay sets
// up a roster through the selection screen and returns the running play scene, which the first two
// tests then follow by polling its seats. The third starts from placed pawns instead, saves from
// the pause dialog, goes home and loads the game again. The clock moves through advance and
// advanceUntil, so a check right after a tap sees the state before any pawn has landed.
constexpr int32_t NONE = CustomVar::TYPE_NONE;
constexpr int32_t COMP = CustomVar::TYPE_COMP;

class PlayFlowTest : public PlayFixture {
  protected:
    // Opens the player selection, gives each listed seat its number of taps, presses play and
    // waits for the play scene.
    ScenePlayOff* chooseAndPlay(const std::vector<std::pair<int, int>>& seatTaps) {
        engine::Director::shared().runWithScene(ScenePlayerSelects::scene());
        app().step();
        advance(1.0);
        auto* selects = screen<ScenePlayerSelects>();
        EXPECT_NE(selects, nullptr);
        if (selects == nullptr) return nullptr;
        // Taps step a seat from none to computer to person, so {0, 2} makes seat 0 a person and
        // {3, 1} makes seat 3 a computer. Unlisted seats stay empty.
        for (auto [seat, taps] : seatTaps) {
            for (int t = 0; t < taps; ++t) {
                tapNode(selects->getSeatBase(seat));
                // Longer than the 0.5 s tint that follows a tap; a second tap during the tint
                // would be ignored and leave the seat one choice short.
                advance(0.6);
            }
        }
        tapButton("buttonPlay");
        advanceUntil([] { return screen<ScenePlayOff>() != nullptr; }, 2);
        advance(0.5);
        return screen<ScenePlayOff>();
    }
};

TEST_F(PlayFlowTest, TwoComputerSeatsPlayFromTheSelectionToTheResult) {
    ScenePlayOff* play = chooseAndPlay({{0, 1}, {3, 1}});
    ASSERT_NE(play, nullptr);
    std::vector<int> finished;
    const bool over = advanceUntil(
        [&] {
            // A seat's type turns to NONE when its last pawn arrives. Noting that on every poll
            // records the finishing order independently of the ranking checked below.
            for (int seat : {0, 3}) {
                if (play->getSeat(seat).player.type == NONE &&
                    std::find(finished.begin(), finished.end(), seat) == finished.end()) {
                    finished.push_back(seat);
                }
            }
            return find("result") != nullptr;
        },
        3600);
    ASSERT_TRUE(over) << "seat 0 moves " << play->getSeat(0).player.jmlTurn << ", seat 3 moves "
                      << play->getSeat(3).player.jmlTurn;
    ASSERT_EQ(finished.size(), 2u);
    for (size_t r = 0; r < finished.size(); ++r) {
        const auto* number =
            dynamic_cast<engine::Label*>(play->getChildByName("number_" + std::to_string(r)));
        ASSERT_NE(number, nullptr);
        // The rank label stands on the point opposite the seat's own: seat 0 looks up
        // idPosStart[3][4], seat 3 wraps round to idPosStart[0][4].
        EXPECT_EQ(number->getPosition(),
                  holeScreenPosition(NuviTile::idPosStart[(finished[r] + 3) % 6][4]));
    }
    std::vector<int> ranked;
    // Ranks from the shared roster, not the scene's seats, so this also needs the final counters
    // to have been copied there.
    for (const BreloGUI::Finisher& f : BreloGUI::rankFinishers(CustomVar::Players, 6)) {
        ranked.push_back(f.seat);
    }
    EXPECT_EQ(ranked, finished) << "the result ranks the seats in their finishing order";
    EXPECT_NE(find("resultRow1"), nullptr);

    // The done button is the result dialog's only button.
    engine::Node* buttons = find("result")->getChildByName(BreloGUI::BUTTON_MENU);
    ASSERT_NE(buttons, nullptr);
    ASSERT_EQ(buttons->getChildrenCount(), 1u);
    advance(0.6);
    tapNode(buttons->getChildren()[0]);
    advance(0.6);
    EXPECT_EQ(screen<ScenePlayOff>(), nullptr);
    EXPECT_NE(screen(), nullptr);
}

TEST_F(PlayFlowTest, APersonPlaysByTappingPawnsAndMarkedHoles) {
    ScenePlayOff* play = chooseAndPlay({{0, 2}, {3, 1}});
    ASSERT_NE(play, nullptr);
    ASSERT_EQ(play->getSeat(0).player.type, CustomVar::TYPE_HUMAN);
    for (int turn = 1; turn <= 4; ++turn) {
        SCOPED_TRACE(turn);
        ASSERT_TRUE(
            advanceUntil([&] { return play->getCurrentSeat() == 0 && !play->isFrozen(); }, 10));
        // The first pawn with somewhere to go, and its first marked hole.
        int pawn = 0;
        // A pawn that is walled in marks no hole, so the search moves on to the next one; the
        // index left over is the pawn that moves.
        for (; pawn < 10; ++pawn) {
            tapPawn(play, 0, pawn);
            if (play->isHelperFound()) break;
        }
        ASSERT_LT(pawn, 10);
        ASSERT_EQ(play->getSelectedPawn(), pawn);
        // Needs no upper bound because isHelperFound has just confirmed that a marked hole exists.
        int hole = 0;
        while (play->getTile(hole).getState() != TILE_HELPER) ++hole;
        tapHole(play, hole);
        // The move is counted as soon as the hole is tapped, while posPawn changes only on
        // landing. That is why the hole is checked after the turn has passed to seat 3.
        EXPECT_EQ(play->getSeat(0).player.jmlTurn, turn);
        ASSERT_TRUE(advanceUntil([&] { return play->getCurrentSeat() == 3; }, 10));
        EXPECT_EQ(play->getSeat(0).player.posPawn[pawn], hole);
    }
    ASSERT_TRUE(advanceUntil([&] { return play->getCurrentSeat() == 0; }, 10));
    EXPECT_EQ(play->getSeat(3).player.jmlTurn, 4) << "the computer answered every move";
}

TEST_F(PlayFlowTest, ASavedGameComesBackFromThePlayModePanel) {
    // Seat 0 is one step from home and finishes with its first move; 2 and 4 play on.
    placeSeat(0, COMP, {120, 118, 119, 115, 116, 117, 111, 112, 113, 105});
    // Has to agree with the holes above: nine pawns stand within 111 to 120 and one on 105, so the
    // step to 114 brings the count to ten.
    CustomVar::Players[0].jmlFinish = 9;
    placeSeat(2, COMP, {110, 97, 109, 85, 96, 108, 74, 84, 95, 107});
    placeSeat(4, COMP, {98, 86, 99, 75, 87, 100, 65, 76, 88, 101});
    CustomVar::currentPlayer = 0;
    ScenePlayOff* play = startPlay(0.0);
    // Waits for a save worth testing: one seat finished, another well into its game, and no move
    // under way that would leave a pawn between holes.
    ASSERT_TRUE(advanceUntil(
        [&] {
            return play->getSeat(0).player.type == NONE && play->getSeat(2).player.jmlTurn >= 3 &&
                   !play->isFrozen();
        },
        60));

    tapButton("buttonPause");
    advance(0.55);
    ASSERT_EQ(BreloGUI::STATE, ScenePlayOff::STATE_PAUSE);
    tapButton("columnSave");
    std::array<CustomVar::Player, 6> saved;
    // Copied while the play scene still runs, since going home replaces it and play must not be
    // used after that.
    for (int seat = 0; seat < 6; ++seat) saved[seat] = play->getSeat(seat).player;
    const int toMove = play->getCurrentSeat();
    tapButton("columnHome");
    ASSERT_TRUE(advanceUntil([] { return find("buttonPlay") != nullptr; }, 3));
    advance(1.5);

    // From the menu to the play-mode panel, and Load game.
    tapButton("buttonPlay");
    ASSERT_TRUE(advanceUntil([] { return find("buttonLoadGame") != nullptr; }, 3));
    advance(1.5);
    tapButton("buttonLoadGame");
    ASSERT_TRUE(advanceUntil([] { return screen<ScenePlayOff>() != nullptr; }, 3));
    ScenePlayOff* restored = screen<ScenePlayOff>();
    ASSERT_NE(restored, nullptr);
    // Compared before the clock moves on, because the computer seats would soon play and change
    // these values.
    EXPECT_EQ(restored->getCurrentSeat(), toMove);
    for (int seat = 0; seat < 6; ++seat) {
        const CustomVar::Player& now = restored->getSeat(seat).player;
        EXPECT_EQ(now.type, saved[seat].type) << seat;
        EXPECT_EQ(now.jmlFinish, saved[seat].jmlFinish) << seat;
        EXPECT_EQ(now.jmlJump, saved[seat].jmlJump) << seat;
        EXPECT_EQ(now.jmlTurn, saved[seat].jmlTurn) << seat;
        // Only seats 0, 2 and 4 were placed; the pawn holes of the empty odd seats are not
        // compared.
        if (seat % 2 == 0) {
            EXPECT_EQ(now.posPawn, saved[seat].posPawn) << seat;
        }
    }
    // The finished seat shows its rank and never moves again.
    const auto* rank = dynamic_cast<engine::Label*>(restored->getChildByName("number_0"));
    ASSERT_NE(rank, nullptr);
    EXPECT_EQ(rank->getPosition(), holeScreenPosition(116));
    EXPECT_EQ(restored->getSeat(0).arrivalLabel->getString(), "10");
    advance(30);
    EXPECT_EQ(restored->getSeat(0).player.posPawn, saved[0].posPawn);
    EXPECT_EQ(restored->getSeat(0).player.jmlTurn, saved[0].jmlTurn);
    // Shows that the game really went on during those 30 s; otherwise the unchanged seat 0 would
    // prove nothing.
    EXPECT_GT(restored->getSeat(2).player.jmlTurn + restored->getSeat(4).player.jmlTurn,
              saved[2].jmlTurn + saved[4].jmlTurn);
}

}  // namespace
}  // namespace playtest
