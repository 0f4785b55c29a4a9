/*
 * Keeps the rules of an online game on plain seat data. A turn runs isLegal(), then play(), then
 * openTurn(); the first two rebuild the occupied holes from the seats and search moves on them, so
 * no separate occupancy has to be kept in step. digest() condenses the board for comparison, while
 * fieldsText() and fromFields() carry it in a message and must agree on the field order.
 */
#include "nearby/OnlineBoard.h"

#include "board/NuviTile.h"
#include "nearby/MessageFields.h"
#include "rules/MoveSearch.h"
#include "rules/SeatTable.h"
#include "rules/TurnLogic.h"

namespace {

// Highest turn, hop or move count that fromFields() accepts.
constexpr int32_t MAX_COUNTER = 1000000;

// Finished seats still block holes, and the moving pawn's own hole is in the set too.
rules::HoleSet occupiedHoles(const OnlineBoard& board) {
    rules::HoleSet occupied;
    for (const OnlineBoard::Seat& seat : board.seats) {
        if (!seat.onBoard) continue;
        for (int32_t hole : seat.posPawn) occupied = occupied | rules::holeBit(hole);
    }
    return occupied;
}

// Bytes go in lowest first by shifting, so the digest does not depend on a device's byte order: 1
// is mixed as 1, 0, 0, 0.
void mix(uint32_t& hash, int32_t value) {
    // FNV-1a over the value's four bytes.
    for (int shift = 0; shift < 32; shift += 8) {
        hash ^= static_cast<uint32_t>(value >> shift) & 0xFFu;
        hash *= 16777619u;
    }
}

}  // namespace

OnlineBoard OnlineBoard::start(const std::array<int32_t, SEAT_COUNT>& types) {
    OnlineBoard board;
    board.started_ = true;
    for (int k = 0; k < SEAT_COUNT; ++k) {
        Seat& seat = board.seats[k];
        seat.type = types[k];
        seat.onBoard = types[k] != 0;
        for (int l = 0; l < PAWN_COUNT; ++l) {
            // Filled for absent seats too; onBoard keeps those holes out of the occupancy and the
            // digest, yet fieldsText() still writes them.
            seat.posPawn[l] = NuviTile::idPosStart[rules::ONLINE_SEAT_TABLE[k]][l];
        }
    }
    return board;
}

bool OnlineBoard::isLegal(int seat, int pawn, int hole) const {
    // The range test on seat must come before seats[seat] is read below.
    if (!started_ || moveTaken || seat != currentSeat || seat < 0 || seat >= SEAT_COUNT) {
        return false;
    }
    if (pawn < 0 || pawn >= PAWN_COUNT || hole < 0 || hole >= NuviTile::jmlTile) return false;
    const Seat& mover = seats[seat];
    if (mover.type == 0 || !mover.onBoard) return false;
    rules::MoveSearch search;
    search.setHelper(occupiedHoles(*this), mover.posPawn[pawn]);
    return search.isDestination(hole);
}

// Checks nothing itself: the caller must have had true from isLegal() for currentSeat with the
// same pawn and hole.
void OnlineBoard::play(int pawn, int hole) {
    Seat& mover = seats[currentSeat];
    rules::MoveSearch search;
    // The search has to run before recordMove(), while the pawn still stands on its old hole.
    search.setHelper(occupiedHoles(*this), mover.posPawn[pawn]);
    const int length = static_cast<int>(search.path(hole).size());
    rules::recordMove(mover, pawn, hole, length);
    rules::evaluateFinish(mover, rules::targetPointOf(rules::ONLINE_SEAT_TABLE[currentSeat]));
    // From here isLegal() refuses every move until openTurn().
    moveTaken = true;
    lastPawn = pawn;
    lastHole = hole;
}

void OnlineBoard::openTurn(int seat) {
    turn += 1;
    currentSeat = seat;
    moveTaken = false;
    lastPawn = -1;
    lastHole = -1;
}

// currentSeat stays as it is, so losing the seat to move still needs an openTurn() for another
// seat.
void OnlineBoard::removeSeat(int seat) {
    if (seat < 0 || seat >= SEAT_COUNT) return;
    Seat& lost = seats[seat];
    // A seat that finished keeps its pawns home, as every board shows them.
    if (lost.type == 0) return;
    lost.type = 0;
    lost.onBoard = false;
    lost.jmlJump = 0;
    lost.jmlTurn = 0;
}

uint32_t OnlineBoard::digest() const {
    uint32_t hash = 2166136261u;
    mix(hash, currentSeat);
    for (const Seat& seat : seats) {
        // Mixed in before the skip, so an absent seat also leaves its mark on the digest.
        mix(hash, seat.onBoard ? 1 : 0);
        if (!seat.onBoard) continue;
        mix(hash, seat.type);
        mix(hash, seat.jmlFinish);
        mix(hash, seat.jmlJump);
        mix(hash, seat.jmlTurn);
        for (int32_t hole : seat.posPawn) mix(hash, hole);
    }
    return hash;
}

// Writes 3 + 6 * (5 + 10) = 93 fields; a fresh board whose seat 0 has type 2 begins
// "0:0:0:2:0:0:0:1", followed by that seat's ten holes.
std::string OnlineBoard::fieldsText() const {
    std::string text =
        std::to_string(turn) + ":" + std::to_string(currentSeat) + ":" + (moveTaken ? "1" : "0");
    for (const Seat& seat : seats) {
        for (int32_t value : {seat.type, seat.jmlFinish, seat.jmlJump, seat.jmlTurn,
                              static_cast<int32_t>(seat.onBoard ? 1 : 0)}) {
            text += ":" + std::to_string(value);
        }
        for (int32_t hole : seat.posPawn) text += ":" + std::to_string(hole);
    }
    return text;
}

std::optional<OnlineBoard> OnlineBoard::fromFields(const std::vector<std::string>& fields,
                                                   size_t first) {
    size_t at = first;
    bool ok = true;
    auto next = [&](int32_t low, int32_t high) {
        // The position advances even past a bad field; ok stays false from then on, and the
        // returned low merely lets the reading run to its end.
        std::optional<int32_t> value = MessageFields::intField(fields, at++);
        if (!value || *value < low || *value > high) {
            ok = false;
            return low;
        }
        return *value;
    };
    OnlineBoard board;
    board.started_ = true;
    board.turn = next(0, MAX_COUNTER);
    board.currentSeat = next(0, SEAT_COUNT - 1);
    board.moveTaken = next(0, 1) == 1;
    for (Seat& seat : board.seats) {
        seat.type = next(0, 2);
        seat.jmlFinish = next(0, PAWN_COUNT);
        seat.jmlJump = next(0, MAX_COUNTER);
        seat.jmlTurn = next(0, MAX_COUNTER);
        seat.onBoard = next(0, 1) == 1;
        for (int32_t& hole : seat.posPawn) hole = next(0, NuviTile::jmlTile - 1);
    }
    // Exactly 93 fields must follow first: with first = 1 the message has 94, and a surplus field
    // is refused like a missing one.
    if (!ok || at != fields.size()) return std::nullopt;
    rules::HoleSet taken;
    for (const Seat& seat : board.seats) {
        // Holes of a seat off the board may repeat those of others, since they are not in use.
        if (!seat.onBoard) continue;
        for (int32_t hole : seat.posPawn) {
            if (rules::contains(taken, hole)) return std::nullopt;
            taken = taken | rules::holeBit(hole);
        }
    }
    return board;
}
