#pragma once
// MoveSearch: every hole the pawn on one hole may reach this turn, with the path recorded to it.
//
// Rules: a move is one step to an adjacent empty hole, or a chain of jumps. A jump passes over
// the first pawn met along a direction at any distance n (the n - 1 holes before it empty) and
// lands at distance n beyond it; the n - 1 holes after the jumped pawn and the landing hole must
// be empty and on the board. The moving pawn's own starting hole still counts as occupied but can
// never be jumped.
//
// The search is a depth-first walk in a fixed order: directions TOP_LEFT..LEFT from the start
// (the step in a direction first, then the jumps in it), and from every landing hole the six
// directions again. A landing hole already reached is entered again when the hole jumped from has
// a strictly lower jump count than the landing hole holds; so every destination ends with the
// fewest jumps found, and of equal-count paths the one found last is kept. Both the jump count
// (weight) and the hole each path arrives from (backTrack) are observable: the play scene animates
// along backTrack and the computer player reads the destinations. The search computes that
// outcome breadth first on line words (MoveSearch.cpp says why it is the same); the tests hold it
// against the walk itself, run step by step on tile records.
//
// A play scene uses it through TileSearch (rules/TileSearch.h), which reads the board from the
// scene's tiles and writes the marks, weights and backTracks back into them.
// The search itself keeps its results in bitboards and small arrays and allocates nothing.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "board/BoardGeometry.h"
#include "rules/HoleSet.h"

namespace rules {

class MoveSearch {
  public:
    // Searches for the pawn on start. occupied holds every hole with a pawn on it, start included.
    // A start outside 0..120 finds nothing.
    void setHelper(HoleSet occupied, int start);

    int start() const { return start_; }
    bool helperFound() const { return !helpers_.empty(); }
    // The marked destinations.
    HoleSet destinations() const { return helpers_; }
    bool isDestination(int hole) const { return contains(helpers_, hole); }
    // Jumps on the path recorded to a destination (0 for a step, and for any other hole).
    int weight(int hole) const { return isDestination(hole) ? weight_[hole] : 0; }
    // The hole the recorded path arrives from, or -1 for the start and non-destinations.
    int backTrack(int hole) const { return isDestination(hole) ? backTrack_[hole] : -1; }
    // The holes visited from the start to destination, both included; empty when destination
    // is not one.
    std::vector<int> path(int destination) const;
    // As above into a caller's buffer; returns the number of holes written.
    int path(int destination, std::array<int, board::HOLE_COUNT>& out) const;
    // The number of holes path() gives, without walking it: a step visits two holes and a chain
    // of n jumps n + 1.
    int pathLength(int destination) const {
        if (destination < 0 || destination >= board::HOLE_COUNT || !isDestination(destination))
            return 0;
        return weight_[destination] == 0 ? 2 : weight_[destination] + 1;
    }

    // The destinations of every pawn of a seat on one board, out[i] being what setHelper(occupied,
    // pawns[i]) finds (nothing for a hole outside 0..120); out holds at least as many entries as
    // pawns. Jumps between empty holes go both ways (the holes between and beyond the jumped pawn
    // are the same seen from either end), so the holes that jump chains join fall into groups,
    // each walked once per call and shared by every pawn whose first jumps land in it. A pawn's
    // own hole is the only one it may not jump over: a group in which some jump passes over it
    // is walked again for that pawn alone. The walks keep holes as sets, not paths, so only the
    // destinations are given: afterwards the last search (destinations(), weight, backTrack) is
    // of no pawn.
    void seatDestinations(HoleSet occupied, std::span<const int> pawns, std::span<HoleSet> out);

    // pathLength(destination) after setHelper(occupied, start), found by searching only until the
    // destination is reached: a step needs no search, and a jump chain has as many jumps as
    // the fewest any path has, whichever path is recorded. Afterwards the last search is of no
    // pawn.
    int pathLength(HoleSet occupied, int start, int destination);

    // One jump attempt of the last search's pawn from hole from in direction d: the landing
    // hole, or -1.
    int findHelperTile(int from, int d) const;

    // One word per straight line of holes (the rows and both diagonals).
    static constexpr int LINE_WORDS = 80;

    // Reads the board's pawns into the line words. setHelper does this itself whenever occupied
    // differs from the last board; calling it directly always reads again.
    void loadBoard(HoleSet occupied);
    // The pawn on from moved to to (an empty hole) on the board last read: the board is changed
    // where it differs (two holes of three lines each) instead of read again on the next search.
    // Does nothing before a board is read or when from holds no pawn or to is not empty.
    void movePawn(int from, int to);

  private:
    int landing(int from, int d) const;
    // Whether a jump between two holes of group passes over the pawn on start.
    bool jumpsOver(int start, HoleSet group) const;

    // The occupancy of every line, read from occupied_ once per board (a computer turn
    // searches ten pawns on the same board).
    std::array<uint64_t, LINE_WORDS> lines_;  // valid once boardLoaded_
    bool boardLoaded_ = false;
    HoleSet occupied_;
    HoleSet helpers_;
    int start_ = -1;
    std::array<int8_t, board::HOLE_COUNT> weight_{};
    std::array<int8_t, board::HOLE_COUNT> backTrack_{};
};

}  // namespace rules
