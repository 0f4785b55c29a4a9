/*
 * Starts one opener process per address and keeps its pid and address until the process is reaped.
 * open() reaps finished openers before it starts another, and reap() rebuilds the list from those
 * still running, then reports the failures through onFailed.
 */
#include "desktop/host/UrlLauncher.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

#include "engine/Log.h"

extern char** environ;

namespace desktop {

UrlLauncher::~UrlLauncher() {
    onFailed = nullptr;  // the host that listens may be gone already
    reap(false);
}

bool UrlLauncher::open(const std::string& url) {
    reap(false);
    if (url.empty() || url.front() == '-') {
        engine::log("open url: refused \"%s\"", url.c_str());
        return false;
    }
    // argv takes writable char pointers, so the strings are copied; posix_spawnp has read them by
    // the time it returns.
    std::string program = program_;
    std::string address = url;
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    // The error number is the return value, not errno.
    const int error = posix_spawnp(&pid, program_.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        engine::log("open url: cannot start %s: %s", program_.c_str(), std::strerror(error));
        if (onFailed) onFailed(url);
        return false;
    }
    engine::log("open url: %s", url.c_str());
    children_.push_back({pid, url});
    return true;
}

void UrlLauncher::reap(bool wait) {
    std::vector<Child> running;
    std::vector<std::string> failed;
    for (Child& child : children_) {
        // With WNOHANG, waitpid answers 0 for a child still running. An interrupted wait is
        // repeated, since errno EINTR says nothing about the child.
        int status = 0;
        pid_t done;
        do {
            done = waitpid(child.pid, &status, wait ? 0 : WNOHANG);
        } while (done < 0 && errno == EINTR);
        if (done == 0) {
            running.push_back(std::move(child));
        } else if (done == child.pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
            engine::log("open url: %s could not open %s (%s %d)", program_.c_str(),
                        child.url.c_str(), WIFEXITED(status) ? "status" : "signal",
                        WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status));
            failed.push_back(child.url);
        }
    }
    children_ = std::move(running);
    // Told after the list is settled: a listener may open another address.
    for (const std::string& url : failed) {
        if (onFailed) onFailed(url);
    }
}

}  // namespace desktop
