#pragma once
// Opens addresses with the desktop's opener program (xdg-open), started directly with the
// address as its one argument: no shell ever sees the address, so nothing in it can change
// which program runs or what it is told. Finished openers are reaped on later calls.
#include <sys/types.h>

#include <string>
#include <vector>

#include "engine/OpenUrl.h"

namespace desktop {

class UrlLauncher : public engine::UrlOpener {
  public:
    explicit UrlLauncher(std::string program = "xdg-open") : program_(std::move(program)) {}
    ~UrlLauncher() override;

    // False (and a log line) for an empty address, one the opener would read as an option
    // (leading '-'), or when the program cannot be started.
    bool open(const std::string& url) override;

    // Reaps openers that have finished; with `wait`, waits for every one still running.
    void reap(bool wait = false);

  private:
    std::string program_;
    std::vector<pid_t> children_;
};

}  // namespace desktop
