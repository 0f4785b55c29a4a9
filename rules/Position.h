#pragma once
// A whole-board position: which seat's pawn stands on each hole, kept as bitboards. Written as
// text, a position is 121 characters in hole order, '.' for an empty hole and '0'..'5' for a pawn
// of that seat. Seat k starts in star point k and plays towards point (k + 3) mod 6.
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "rules/HoleSet.h"
#include "rules/Zones.h"

namespace rules {

class Position {
  public:
    // The start of a game in which the given seats take part.
    static Position start(std::span<const int> seats);
    // Reads a position; on failure returns false and says why in error.
    static bool parse(std::string_view text, Position& out, std::string& error);

    std::string text() const;

    HoleSet occupied() const { return occupied_; }
    HoleSet seatHoles(int seat) const { return seats_[seat]; }
    // The seat whose pawn stands on hole, or -1.
    int ownerOf(int hole) const;

    void place(int seat, int hole);
    void move(int from, int to);

  private:
    HoleSet occupied_;
    std::array<HoleSet, POINT_COUNT> seats_{};
};

// Reads a comma-separated list of integers in lo..hi; false (with a reason) on bad input.
bool parseIntList(std::string_view text, int lo, int hi, std::vector<int>& out, std::string& error);

}  // namespace rules
