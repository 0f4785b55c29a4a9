#pragma once
// A game played by the computer on every seat, from the start, with the same rules and turn logic
// as the play scenes but without animation: for self-play runs, benchmarks and tests. Seat k
// starts in point k; the lowest seat moves first.
#include <array>
#include <span>
#include <vector>

#include "rules/ComputerPlayer.h"
#include "rules/Position.h"
#include "rules/TurnLogic.h"

namespace rules {

constexpr float DESIGN_WIDTH = 1366.0f;

class ComputerGame {
  public:
    explicit ComputerGame(std::span<const int> seats, float visibleWidth = DESIGN_WIDTH);

    // Plays the current seat's turn (the computer's move: its choice, or a random legal move
    // when it keeps no candidate; a pass only when no pawn can move) and passes the turn on.
    // Returns false once the game is over (then nothing is played).
    bool playTurn(const RandomInt& draw);

    bool over() const { return over_; }
    int turns() const { return turns_; }
    int passes() const { return passes_; }
    int currentSeat() const { return current_; }
    const Position& position() const { return position_; }
    const Seat& seat(int s) const { return seats_[s]; }
    bool takesPart(int s) const { return takesPart_[s]; }
    // The finishing rank of a seat (0 first), or -1 while it plays.
    int rank(int s) const { return rank_[s]; }

  private:
    Position position_;
    std::array<Seat, SEAT_COUNT> seats_{};
    std::array<bool, SEAT_COUNT> takesPart_{};
    std::array<int, SEAT_COUNT> rank_{};
    std::array<bool, SEAT_COUNT> rankShown_{};
    MoveSearch search_;
    float width_;
    int current_ = -1;
    int turns_ = 0;
    int passes_ = 0;
    bool over_ = false;
};

}  // namespace rules
