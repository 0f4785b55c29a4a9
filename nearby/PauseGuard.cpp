/*
 * Each request passes a fixed order of checks, and a seat's times and counts are written only on
 * acceptance, so a refused request costs it nothing.
 */
#include "nearby/PauseGuard.h"

PauseGuard::Verdict PauseGuard::ask(int seat, bool pause, bool paused, double now) {
    if (seat < 0 || seat >= SEAT_COUNT) return Verdict::TOO_SOON;
    if (pause == paused) return Verdict::NO_CHANGE;
    // After a change at 10.0 this seat is refused until 11.0, while another seat may still resume.
    if (now - lastChange_[seat] < MIN_CHANGE_SECONDS) return Verdict::TOO_SOON;
    if (pause && pausesThisTurn_[seat] >= PAUSES_PER_TURN) return Verdict::USED_UP;
    lastChange_[seat] = now;
    if (pause) {
        pausesThisTurn_[seat] += 1;
        pausedAt_ = now;
        pausedBy_ = seat;
    } else {
        pausedBy_ = -1;
    }
    return Verdict::CHANGE;
}

bool PauseGuard::mayTell(int seat, double now) {
    if (seat < 0 || seat >= SEAT_COUNT || now - lastTold_[seat] < MIN_CHANGE_SECONDS) return false;
    lastTold_[seat] = now;
    return true;
}
