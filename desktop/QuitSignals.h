#pragma once
// SIGINT and SIGTERM while the game runs: instead of dying mid-frame (or being ignored while the
// window waits for events), the game sees the request at the start of its next frame and ends
// the run through the normal shut-down, so the settings reach the disk. SDL's own handlers,
// which would turn the signals into the window's close button, are kept out.
//
// One at a time; the previous handlers come back when it goes.
#include <csignal>

namespace desktop {

class QuitSignals {
  public:
    QuitSignals();
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // True once either signal arrived.
    bool requested() const;
    // The signal that came, 0 when none.
    int signal() const;

  private:
    struct sigaction previousInt_ {};
    struct sigaction previousTerm_ {};
};

}  // namespace desktop
