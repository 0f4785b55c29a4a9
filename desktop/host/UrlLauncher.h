#pragma once
// Opens addresses with the desktop's opener program (xdg-open), started directly with the
// address as its one argument: no shell ever sees the address, so nothing in it can change
// which program runs or what it is told. The opener tells by its exit status whether anything
// could open the address; reap() collects finished openers (the host calls it every frame, so
// none lingers as a zombie) and reports those that failed.
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/OpenUrl.h"

namespace desktop {

class UrlLauncher : public engine::UrlOpener {
  public:
    explicit UrlLauncher(std::string program = "xdg-open") : program_(std::move(program)) {}
    // Reaps what has finished without waiting: an opener may stay with the browser it started,
    // and the game must not wait for that to quit (the system adopts what is left).
    ~UrlLauncher() override;

    // False (and a log line) for an empty address, one the opener would read as an option
    // (leading '-'), or when the program cannot be started; the last also reaches onFailed.
    bool open(const std::string& url) override;

    // Reaps openers that have finished; with `wait`, waits for every one still running.
    void reap(bool wait = false);
    // Openers started and not yet reaped.
    std::size_t running() const { return children_.size(); }

    // Told the address when nothing could open it: the opener could not start, or it ended with
    // a failure status or a signal.
    std::function<void(const std::string& url)> onFailed;

  private:
    struct Child {
        pid_t pid;
        std::string url;
    };
    std::string program_;
    std::vector<Child> children_;
};

}  // namespace desktop
