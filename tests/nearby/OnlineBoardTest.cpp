// The room's board: legal moves only, one a turn, the digest that tells two boards apart, and the
// board carried in a message read back exactly or not at all.
#include <gtest/gtest.h>

#include "board/NuviTile.h"
#include "nearby/MessageFields.h"
#include "nearby/OnlineBoard.h"
#include "nearby/PauseGuard.h"

namespace {

// Seats 0 to 2 are in play with type 2, seats 3 to 5 are empty with type 0, and seat 0 is to move
// first.
OnlineBoard threeSeats() {
    return OnlineBoard::start({2, 2, 2, 0, 0, 0});
}

// The leading 551 takes field 0, where a message has its code, so the board's own fields begin at
// index 1; the reads below pass that 1 as their start.
std::vector<std::string> fieldsOf(const OnlineBoard& board) {
    return MessageFields::split("551:" + board.fieldsText(), ':');
}

TEST(OnlineBoard, takesOneLegalMoveOfTheSeatToMoveATurn) {
    OnlineBoard board = threeSeats();
    EXPECT_FALSE(board.isLegal(1, 4, 73)) << "not seat 1's turn";
    EXPECT_FALSE(board.isLegal(0, 6, NuviTile::idPosStart[3][0])) << "too far";
    board.openTurn(1);
    ASSERT_TRUE(board.isLegal(1, 4, 73));
    board.play(4, 73);
    EXPECT_EQ(board.seats[1].posPawn[4], 73);
    EXPECT_EQ(board.seats[1].jmlTurn, 1);
    EXPECT_FALSE(board.isLegal(1, 9, 94)) << "the turn's move is made";
    // Opening the next turn lifts the block that the played move left, so one move is legal again,
    // now for seat 2.
    board.openTurn(2);
    EXPECT_EQ(board.turn, 2);
    EXPECT_TRUE(board.isLegal(2, 4, 66));
}

TEST(OnlineBoard, theDigestTellsBoardsApartAndTheMessageCarriesTheBoardExactly) {
    OnlineBoard board = threeSeats();
    board.openTurn(1);
    board.play(4, 73);
    OnlineBoard other = board;
    EXPECT_EQ(other.digest(), board.digest());
    other.seats[1].posPawn[4] = 94;
    EXPECT_NE(other.digest(), board.digest());
    // Back to an exact copy, so that the seat to move is the sole difference the next digest can
    // show.
    other = board;
    other.currentSeat = 2;
    EXPECT_NE(other.digest(), board.digest()) << "the seat to move counts";

    std::optional<OnlineBoard> read = OnlineBoard::fromFields(fieldsOf(board), 1);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->digest(), board.digest());
    EXPECT_EQ(read->turn, board.turn);
    // The board was written after its move, and a receiver needs this flag to know that it must
    // wait for the next turn, not offer another move.
    EXPECT_TRUE(read->moveTaken);

    // A field short, one more, one out of range, two pawns on one hole: not a board.
    std::vector<std::string> fields = fieldsOf(board);
    std::vector<std::string> shorter(fields.begin(), fields.end() - 1);
    std::vector<std::string> longer = fields;
    longer.push_back("1");
    std::vector<std::string> outOfRange = fields;
    outOfRange.back() = "121";
    std::vector<std::string> shared = fields;
    // Index 9 takes the value of index 10; each hole is in range by itself, so only a check across
    // pawns can refuse this.
    shared[1 + 3 + 5] = shared[1 + 3 + 6];  // seat 0's pawns 0 and 1 on one hole
    for (const auto& bad : {shorter, longer, outOfRange, shared}) {
        EXPECT_FALSE(OnlineBoard::fromFields(bad, 1).has_value());
    }
}

TEST(OnlineBoard, aLostSeatLeavesTheBoardAndAFinishedOneStays) {
    OnlineBoard board = threeSeats();
    board.seats[2].type = 0;  // finished
    board.seats[2].jmlTurn = 30;
    board.removeSeat(2);
    EXPECT_TRUE(board.seats[2].onBoard);
    // Seat 1 is still playing, so it goes. Both seats end with type 0, and onBoard is what tells a
    // finished seat from a lost one.
    board.removeSeat(1);
    EXPECT_FALSE(board.seats[1].onBoard);
    EXPECT_EQ(board.seats[1].type, 0);
}

TEST(PauseGuard, oneChangeASecondOnePauseATurnAndNoPauseHeldForEver) {
    PauseGuard guard;
    using V = PauseGuard::Verdict;
    // The arguments are the asking device, the pause state it wants, the state now, and the time
    // in seconds.
    EXPECT_EQ(guard.ask(1, true, false, 10.0), V::CHANGE);
    EXPECT_EQ(guard.ask(1, false, true, 10.5), V::TOO_SOON);
    EXPECT_EQ(guard.ask(2, false, true, 10.5), V::CHANGE) << "another device may resume";
    // Device 2 ended the pause, yet device 1 has spent its one pause of this turn.
    EXPECT_EQ(guard.ask(1, true, false, 12.0), V::USED_UP);
    EXPECT_EQ(guard.ask(1, false, false, 12.0), V::NO_CHANGE);
    guard.newTurn();
    EXPECT_EQ(guard.ask(1, true, false, 13.0), V::CHANGE);
    // The hold is counted from the pause granted at 13.0, and the limit itself already counts as
    // expired.
    EXPECT_FALSE(guard.holdExpired(true, 13.0 + PauseGuard::MAX_PAUSE_SECONDS - 1));
    EXPECT_TRUE(guard.holdExpired(true, 13.0 + PauseGuard::MAX_PAUSE_SECONDS));
    EXPECT_TRUE(guard.mayTell(1, 20.0));
    EXPECT_FALSE(guard.mayTell(1, 20.5));
}

}  // namespace
