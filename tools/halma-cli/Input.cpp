/*
 * Turns command-line text into checked values; whatever is refused gives false and a one-line
 * reason in error. The two list readers let rules::parseIntList handle the numbers and their
 * range, then check the list as a whole, with a HoleSet of what was seen to find repeats.
 */
#include "tools/halma-cli/Input.h"

#include <charconv>
#include <vector>

namespace cli {

bool readInt(const std::string& text, int lo, int hi, int& out, std::string& error) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it can't use, so "12x" gives 12 with end short of
    // the text and is refused. A number too large for int sets ec and gets the same message.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
        error = "'" + text + "' is not a number";
        return false;
    }
    if (value < lo || value > hi) {
        error =
            std::to_string(value) + " is outside " + std::to_string(lo) + ".." + std::to_string(hi);
        return false;
    }
    out = value;
    return true;
}

bool readSeats(const std::string& text, std::vector<int>& seats, std::string& error) {
    if (!rules::parseIntList(text, 0, 5, seats, error)) {
        error = "seats: " + error;
        return false;
    }
    rules::HoleSet seen;
    for (int s : seats) {
        if (rules::contains(seen, s)) {
            error = "seats: seat " + std::to_string(s) + " is listed twice";
            return false;
        }
        seen |= rules::holeBit(s);
    }
    return true;
}

bool readPawns(const std::string& text, const rules::Position& position, int seat,
               rules::Pawns& out, std::string& error) {
    std::vector<int> holes;
    if (!rules::parseIntList(text, 0, board::HOLE_COUNT - 1, holes, error)) {
        error = "pawns: " + error;
        return false;
    }
    // Must come before the loop, which reads holes[0] to holes[9].
    if (holes.size() != rules::PAWN_COUNT) {
        error = "pawns: expected ten holes, got " + std::to_string(holes.size());
        return false;
    }
    rules::HoleSet seen;
    for (int i = 0; i < rules::PAWN_COUNT; ++i) {
        const int h = holes[i];
        if (rules::contains(seen, h)) {
            error = "pawns: hole " + std::to_string(h) + " is listed twice";
            return false;
        }
        seen |= rules::holeBit(h);
        if (position.ownerOf(h) != seat) {
            error =
                "pawns: hole " + std::to_string(h) + " has no pawn of seat " + std::to_string(seat);
            return false;
        }
        // The list's order becomes the pawn numbering. A bad hole later in the list leaves the
        // earlier entries of out written.
        out[i] = h;
    }
    // The ten holes are distinct and the seat's own by now, so this fails when the board holds
    // more, such as an eleventh pawn left off the list.
    if (rules::holeCount(position.seatHoles(seat)) != rules::PAWN_COUNT) {
        error = "pawns: seat " + std::to_string(seat) + " has " +
                std::to_string(rules::holeCount(position.seatHoles(seat))) +
                " pawns on the board, not ten";
        return false;
    }
    return true;
}

}  // namespace cli
