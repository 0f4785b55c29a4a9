// The result dialog: who is listed, in which order, with which animation, and the own row online.
#include "engine/Label.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "tests/dialogs/GameFixture.h"

namespace {

using menutest::GameFixture;
using Finisher = BreloGUI::Finisher;

// Checks the result dialog in two layers: rankFinishers alone on plain rosters, then the rows that
// showResult builds on a screen. Rosters come from rosterOf, which turns pairs of turns and jumps
// into seats. The dialog tests put the roster in CustomVar::Players, or behind the onlineResult
// hook, before they call showResult, and then look up rows, labels and animations by name.
struct Counts {
    int32_t turns;
    int32_t jumps;
};
// Fills seats from 0 in list order, while names count from 1, so seat 3 is Player_4. Seats past
// the end of the list keep their default counts and rank as not having moved. The index is not
// checked, so the list must fit the roster.
BreloGUI::Roster rosterOf(std::initializer_list<Counts> counts) {
    BreloGUI::Roster roster;
    int seat = 0;
    for (const Counts& c : counts) {
        roster[seat].name = "Player_" + std::to_string(seat + 1);
        roster[seat].jmlTurn = c.turns;
        roster[seat].jmlJump = c.jumps;
        ++seat;
    }
    return roster;
}

struct RankCase {
    const char* what;
    BreloGUI::Roster roster;
    int32_t seatCount;
    std::vector<int32_t> seats;  // best first
};

// In the first case seat 2 has the fewest jumps, 5, yet its 45 turns put it behind seat 1 with 40
// turns and 30 jumps: jumps count only between equal turns. With two seats asked for, seat 2 is
// left out although its 20 turns would win.
TEST(ResultRanking, fewestMovesThenFewestHopsWithTiesInSeatOrder) {
    const RankCase cases[] = {
        {"moves decide", rosterOf({{50, 10}, {40, 30}, {45, 5}}), 6, {1, 2, 0}},
        {"equal moves: fewer hops first", rosterOf({{40, 22}, {40, 18}}), 6, {1, 0}},
        {"equal in both keep seat order",
         rosterOf({{0, 0}, {40, 20}, {40, 20}, {40, 20}}),
         6,
         {1, 2, 3}},
        {"no moves, not listed", rosterOf({{0, 0}, {41, 9}, {0, 0}, {39, 3}}), 6, {3, 1}},
        {"only the seats asked for", rosterOf({{30, 1}, {31, 1}, {20, 1}}), 2, {0, 1}},
        {"nobody moved", rosterOf({}), 6, {}},
        {"a count beyond the table",
         rosterOf({{5, 1}, {5, 1}, {5, 1}, {5, 1}, {5, 1}, {4, 1}}),
         9,
         {5, 0, 1, 2, 3, 4}},
    };
    for (const RankCase& c : cases) {
        std::vector<int32_t> seats;
        for (const Finisher& f : BreloGUI::rankFinishers(c.roster, c.seatCount))
            seats.push_back(f.seat);
        EXPECT_EQ(seats, c.seats) << c.what;
    }
}

// Each test calls showResult itself once its roster is in place. The helpers search by name on
// every call, so they also work after a dialog is removed and another is shown.
class ResultDialog : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        screen = runBareScreen();
    }
    // Ranks count from 0 here, while the rank label shown to players counts from 1. Null means
    // that no row has this rank.
    engine::Node* row(int rank) const {
        return find(screen->getChildByName(BreloGUI::RESULT),
                    BreloGUI::RESULT_ROW + std::to_string(rank));
    }
    // Reads the animation on track 0. A missing row, character or track entry gives an empty
    // string, so the comparison fails with a message instead of a crash.
    std::string animationOf(int rank) const {
        auto* chara = find<engine::SkeletonAnimation>(row(rank), "chara");
        if (chara == nullptr) return "";
        const auto* entry = chara->getState().getCurrent(0);
        return entry != nullptr && entry->animation != nullptr ? entry->animation->name : "";
    }
    std::string labelOf(int rank, const char* name) const {
        auto* label = find<engine::Label>(row(rank), name);
        return label != nullptr ? label->getString() : "";
    }

    engine::Layer* screen = nullptr;
};

TEST_F(ResultDialog, rowsShowRankCharacterAndCountsBestFirst) {
    // Seats 2 and 3 tie on 40 turns and seat 3 has fewer jumps, so the rows are seats 3, 2 and 0.
    CustomVar::Players = rosterOf({{44, 30}, {0, 0}, {40, 25}, {40, 21}});
    BreloGUI::showResult(screen, BreloGUI::DIALOG_Z, nullptr, 6, false);
    ASSERT_NE(row(2), nullptr);
    EXPECT_EQ(row(3), nullptr) << "the seat without a move is left out";
    EXPECT_EQ(labelOf(0, "rank"), "1.");
    EXPECT_EQ(labelOf(0, "turns"), "+ 40 turn");
    EXPECT_EQ(labelOf(0, "jumps"), "  21 jump");
    EXPECT_EQ(labelOf(2, "turns"), "+ 44 turn");
    EXPECT_EQ(animationOf(0), "Senang");
    EXPECT_EQ(animationOf(1), "Idle");
    EXPECT_EQ(animationOf(2), "Sedih");
    EXPECT_FLOAT_EQ(row(1)->getPositionY(), 615 - 90);
    EXPECT_TRUE(log.contains("i: 3 | Player_4 | jump: 21 | turn: 40"));

    // Rows open from flat, one after the other.
    EXPECT_EQ(row(0)->getScaleY(), 0.0f);
    // At 0.2 s the first row is opening while the third is still flat. By 1.2 s all three have
    // reached full size.
    advance(0.2);
    EXPECT_GT(row(0)->getScaleY(), 0.0f);
    EXPECT_EQ(row(2)->getScaleY(), 0.0f);
    advance(1.0);
    for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(row(k)->getScale(), 1.0f);
}

TEST_F(ResultDialog, aSingleFinisherIsHappyAndTiesOnMovesGoToFewerHops) {
    struct Case {
        BreloGUI::Roster roster;
        std::vector<std::string> animations;
        std::string firstJumps;
    };
    // A single finisher is both first and last, and the first place's animation wins. With two
    // rows there is no middle one, so no row is idle.
    const Case cases[] = {
        {rosterOf({{0, 0}, {52, 30}}), {"Senang"}, "  30 jump"},
        {rosterOf({{40, 25}, {40, 19}}), {"Senang", "Sedih"}, "  19 jump"},
    };
    for (const Case& c : cases) {
        CustomVar::Players = c.roster;
        BreloGUI::showResult(screen, BreloGUI::DIALOG_Z, nullptr, 6, false);
        for (std::size_t k = 0; k < c.animations.size(); ++k)
            EXPECT_EQ(animationOf(k), c.animations[k]);
        EXPECT_EQ(row(static_cast<int>(c.animations.size())), nullptr);
        EXPECT_EQ(labelOf(0, "jumps"), c.firstJumps);
        // Without this the lookups in the next case could find the rows of the previous dialog.
        screen->removeChildByName(BreloGUI::RESULT);
    }
}

TEST_F(ResultDialog, onlineReadsTheOnlineRosterAndEnlargesTheOwnRow) {
    // Static, so the lambda can use it without a capture and the pointer it hands out stays valid
    // beyond the test body.
    static BreloGUI::Roster online;
    // Seat 0 needs 30 turns against 28, so the own seat comes second and the enlarged row is row
    // 1.
    online = rosterOf({{30, 9}, {28, 12}});
    BreloGUI::onlineResult = [] { return BreloGUI::OnlineResult{&online, 0}; };
    // The offline roster would give three rows, so exactly two rows show that the online one was
    // read.
    CustomVar::Players = rosterOf({{99, 99}, {98, 98}, {97, 97}});
    BreloGUI::showResult(screen, BreloGUI::DIALOG_Z, nullptr, 6, true);
    ASSERT_NE(row(1), nullptr);
    EXPECT_EQ(row(2), nullptr);
    EXPECT_EQ(labelOf(0, "turns"), "+ 28 turn");
    advance(1.5);
    EXPECT_FLOAT_EQ(row(0)->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(row(1)->getScale(), 1.1f) << "seat 0 is this device's";
    EXPECT_EQ(BreloGUI::ONLINE_CHARACTER[1], 2) << "online seat 1 plays character 2";

    // Without an online game nothing is listed.
    BreloGUI::onlineResult = nullptr;
    screen->removeChildByName(BreloGUI::RESULT);
    BreloGUI::showResult(screen, BreloGUI::DIALOG_Z, nullptr, 6, true);
    // CustomVar::Players still holds three seats with moves, so an empty list also shows that
    // there is no fallback to the offline roster.
    EXPECT_EQ(row(0), nullptr);
}

}  // namespace
