#pragma once
// Reading the command line's positions, numbers and pawn lists, with a clear reason on failure.
#include <string>
#include <vector>

#include "rules/Position.h"
#include "rules/Zones.h"

namespace cli {

bool readInt(const std::string& text, int lo, int hi, int& out, std::string& error);

// A list of seats "0,3,...": each 0 to 5 and listed once.
bool readSeats(const std::string& text, std::vector<int>& seats, std::string& error);

// A seat's pawns for the computer player: ten distinct holes, each holding a pawn of seat in
// position, and no other pawn of that seat on the board.
bool readPawns(const std::string& text, const rules::Position& position, int seat,
               rules::Pawns& out, std::string& error);

}  // namespace cli
