#include "desktop/host/UrlLauncher.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

#include "engine/Log.h"

extern char** environ;

namespace desktop {

UrlLauncher::~UrlLauncher() {
    reap(false);
}

bool UrlLauncher::open(const std::string& url) {
    reap(false);
    if (url.empty() || url.front() == '-') {
        engine::log("open url: refused \"%s\"", url.c_str());
        return false;
    }
    std::string program = program_;
    std::string address = url;
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, program_.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        engine::log("open url: cannot start %s: %s", program_.c_str(), std::strerror(error));
        return false;
    }
    engine::log("open url: %s", url.c_str());
    children_.push_back(pid);
    return true;
}

void UrlLauncher::reap(bool wait) {
    std::vector<pid_t> running;
    for (pid_t pid : children_) {
        int status = 0;
        pid_t done;
        do {
            done = waitpid(pid, &status, wait ? 0 : WNOHANG);
        } while (done < 0 && errno == EINTR);
        if (done == 0) running.push_back(pid);
    }
    children_ = std::move(running);
}

}  // namespace desktop
