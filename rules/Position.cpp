/*
 * Keeps the board as one set of all occupied holes plus one set per seat; place() and move()
 * update both so that they agree. start() and parse() fill an empty position through place(), and
 * text() reads it back through ownerOf(). Seats index the per-seat array without a range check, so
 * callers pass 0 to 5.
 */
#include "rules/Position.h"

#include <charconv>
#include <vector>

#include "board/NuviTile.h"

namespace rules {

Position Position::start(std::span<const int> seats) {
    Position p;
    for (int s : seats)
        for (int i = 0; i < PAWN_COUNT; ++i) p.place(s, NuviTile::idPosStart[s][i]);
    return p;
}

bool Position::parse(std::string_view text, Position& out, std::string& error) {
    // The length is settled first, so the loop below can read text[h] for every hole.
    if (text.size() != board::HOLE_COUNT) {
        error = "a position has 121 characters, got " + std::to_string(text.size());
        return false;
    }
    Position p;
    for (int h = 0; h < board::HOLE_COUNT; ++h) {
        const char c = text[h];
        if (c == '.') continue;
        if (c < '0' || c > '5') {
            error = std::string("bad character '") + c + "' at hole " + std::to_string(h) +
                    " (use '.' or a seat 0-5)";
            return false;
        }
        p.place(c - '0', h);
    }
    // out is assigned only once the whole text is valid, so a failed parse leaves the caller's
    // position untouched.
    out = p;
    return true;
}

std::string Position::text() const {
    std::string s(board::HOLE_COUNT, '.');
    for (int h = 0; h < board::HOLE_COUNT; ++h) {
        const int o = ownerOf(h);
        if (o >= 0) s[h] = static_cast<char>('0' + o);
    }
    return s;
}

int Position::ownerOf(int hole) const {
    if (!contains(occupied_, hole)) return -1;
    for (int s = 0; s < POINT_COUNT; ++s)
        if (contains(seats_[s], hole)) return s;
    return -1;
}

// The hole must be empty: bits are only added, so a hole given to two seats would be reported for
// the lower one.
void Position::place(int seat, int hole) {
    occupied_ |= holeBit(hole);
    seats_[seat] |= holeBit(hole);
}

void Position::move(int from, int to) {
    // One XOR clears from and sets to, which holds only while from has a pawn and to is empty. The
    // two must differ, or the pawn would vanish.
    const HoleSet bits = holeBit(from) | holeBit(to);
    for (HoleSet& s : seats_)
        if (contains(s, from)) s ^= bits;
    occupied_ ^= bits;
}

bool parseIntList(std::string_view text, int lo, int hi, std::vector<int>& out,
                  std::string& error) {
    out.clear();
    if (text.empty()) {
        error = "empty list";
        return false;
    }
    size_t pos = 0;
    while (true) {
        const size_t comma = text.find(',', pos);
        const std::string_view item = text.substr(
            pos, comma == std::string_view::npos ? std::string_view::npos : comma - pos);
        int value = 0;
        const auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), value);
        // from_chars stops at the first character it cannot use, so the end test rejects "3x". An
        // empty item, as in "4," or "1,,2", and a number too large for int fail here too.
        if (item.empty() || ec != std::errc() || end != item.data() + item.size()) {
            error = "'" + std::string(item) + "' is not a number";
            return false;
        }
        if (value < lo || value > hi) {
            error = std::to_string(value) + " is outside " + std::to_string(lo) + ".." +
                    std::to_string(hi);
            return false;
        }
        // Items read before a later failure stay in out.
        out.push_back(value);
        if (comma == std::string_view::npos) break;
        pos = comma + 1;
    }
    return true;
}

}  // namespace rules
