#include "rules/ComputerGame.h"

#include "board/NuviTile.h"

namespace rules {

ComputerGame::ComputerGame(std::span<const int> seats, float visibleWidth)
    : position_(Position::start(seats)), width_(visibleWidth) {
    // Rank 0 means first place, so the zeros of the initialiser would not do.
    rank_.fill(-1);
    for (int s : seats) {
        takesPart_[s] = true;
        seats_[s].type = TYPE_COMP;
        for (int i = 0; i < PAWN_COUNT; ++i) seats_[s].posPawn[i] = NuviTile::idPosStart[s][i];
    }
    // Seats {4, 1} start with 1, whatever their order. Without seats, current_ stays -1 and the
    // game is over at once.
    for (int s = 0; s < SEAT_COUNT && current_ < 0; ++s)
        if (takesPart_[s]) current_ = s;
    over_ = current_ < 0;
}

bool ComputerGame::playTurn(const RandomInt& draw) {
    if (over_) return false;
    Seat& seat = seats_[current_];
    const AiEvaluation evaluation =
        evaluatePawns(position_.occupied(), seat.posPawn, current_, width_, search_);
    // computerMove's choice, with the random legal move drawn from the evaluation's searches
    // instead of searching the ten pawns again.
    std::optional<AiEntry> choice = chooseMove(evaluation, draw);
    if (!choice) choice = randomLegalMove(evaluation.destinations, draw);
    if (choice) {
        const int from = seat.posPawn[choice->pawn];
        // The evaluation found destinations only: the path booked is that of the pawn's search.
        const int length = search_.pathLength(position_.occupied(), from, choice->hole);
        recordMove(seat, choice->pawn, choice->hole, length);
        position_.move(from, choice->hole);
        search_.movePawn(from, choice->hole);  // the next turn's board, without reading it
        if (evaluateFinish(seat, targetPointOf(current_)).finished) {
            rank_[current_] = nextFinishRank(rankShown_, SEAT_COUNT);
            if (rank_[current_] >= 0) rankShown_[rank_[current_]] = true;
        }
    } else {
        ++passes_;
    }
    ++turns_;
    const NextTurn next = nextSeat(seats_, current_);
    if (next.kind == NextTurn::GAME_OVER)
        over_ = true;
    else
        current_ = next.seat;
    return true;
}

}  // namespace rules
