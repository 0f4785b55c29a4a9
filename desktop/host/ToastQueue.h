#pragma once
// The toasts the game asks the host for, shown one after another like the phone's: each for
// its duration, the next one after it. Time advances only through advance(), so tests drive it
// with the virtual clock.
#include <cstdint>
#include <deque>
#include <string>

namespace desktop {

class ToastQueue {
  public:
    // Seconds on screen for the duration the game passes: 0 short (2 s), 1 long (3.5 s), other
    // positive values milliseconds; a negative one counts as short.
    static double secondsFor(int32_t duration);

    // Queues the text (and writes it to the log).
    void show(const std::string& text, int32_t duration);
    void advance(double dt);

    // The toast on screen now; nullptr when none.
    const std::string* current() const;
    // Seconds the current toast has been shown.
    double shownFor() const { return shown_; }
    std::size_t waiting() const { return queue_.empty() ? 0 : queue_.size() - 1; }

  private:
    struct Toast {
        std::string text;
        double seconds;
    };
    std::deque<Toast> queue_;
    double shown_ = 0.0;
};

}  // namespace desktop
