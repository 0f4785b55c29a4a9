#pragma once
// The room master's limits on pausing, so that no device can stop the game: any player may
// pause and resume for the whole room, but each device changes the pause at most once a second
// and pauses at most once a turn, and a pause ends by itself after MAX_PAUSE_SECONDS. Times are
// the game's clock in seconds.
#include <array>
#include <cstdint>

class PauseGuard {
  public:
    static constexpr int SEAT_COUNT = 6;
    static constexpr double MIN_CHANGE_SECONDS = 1.0;
    static constexpr double MAX_PAUSE_SECONDS = 60.0;
    static constexpr int32_t PAUSES_PER_TURN = 1;

    enum class Verdict {
        CHANGE,     // taken: the room's pause changes
        NO_CHANGE,  // the room is already so: nothing to send on
        TOO_SOON,   // refused: this device changed the pause less than a second ago
        USED_UP,    // refused: this device has paused this turn already
    };
    // Seat asks to pause (true) or resume (false) while the room is `paused`, at `now`.
    Verdict ask(int seat, bool pause, bool paused, double now);
    // A new turn: every device may pause again.
    void newTurn() { pausesThisTurn_.fill(0); }
    // Whether a pause taken at pausedAt has been held too long at `now`.
    bool holdExpired(bool paused, double now) const {
        return paused && now - pausedAt_ >= MAX_PAUSE_SECONDS;
    }
    // Whether a device whose change was refused may be told the room's pause now: at most once
    // a second, so that a device that floods gets no flood back.
    bool mayTell(int seat, double now);
    // The room's pause ended without a device asking (its hold ran out, or a loss ended it).
    void release() { pausedBy_ = -1; }
    // The seat whose pause holds the room, -1 when the room's pause was not taken here.
    int32_t pausedBy() const { return pausedBy_; }

  private:
    std::array<double, SEAT_COUNT> lastChange_{-1e9, -1e9, -1e9, -1e9, -1e9, -1e9};
    std::array<double, SEAT_COUNT> lastTold_{-1e9, -1e9, -1e9, -1e9, -1e9, -1e9};
    std::array<int32_t, SEAT_COUNT> pausesThisTurn_{};
    double pausedAt_ = 0.0;
    int32_t pausedBy_ = -1;
};
