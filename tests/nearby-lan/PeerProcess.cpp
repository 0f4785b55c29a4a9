/*
 * Starts a child program with its stdin and stdout on pipes and turns its output into a growing
 * list of lines. readSome is the one place that takes bytes from the pipe; waitFor and drain call
 * it, and the other lookups see only what it has stored. Nothing reads in the background, so new
 * lines appear only during those calls. exited reaps the child and remembers its status, which
 * signal and the destructor rely on.
 */
#include "tests/nearby-lan/PeerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

extern char** environ;

PeerProcess::PeerProcess(const std::vector<std::string>& args, const std::string& program) {
    ::signal(SIGPIPE, SIG_IGN);  // a killed peer must not take the test with it
    int in[2];
    int out[2];
    // Close-on-exec keeps these pipe ends out of the child and of peers started later; the dup2
    // copies on stdin and stdout survive the exec. On failure pid_ stays -1, which exited reports
    // as ended.
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> raw;
    // The pointers refer into the strings of argv, so argv must be complete before they are taken
    // and must outlive the spawn.
    for (std::string& arg : argv) raw.push_back(arg.data());
    raw.push_back(nullptr);
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, raw.data(), environ) != 0) {
        pid_ = -1;
    }
    // The child's ends are closed here as well: while this process held the write end of the
    // output pipe, it would never see the stream end.
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    toPeer_ = in[1];
    fromPeer_ = out[0];
}

PeerProcess::~PeerProcess() {
    // exited comes first because it reaps a child that has already ended; from then on the pid may
    // belong to another process. Otherwise the blocking waitpid below leaves no zombie.
    if (pid_ > 0 && !exited()) {
        ::kill(pid_, SIGKILL);
        ::kill(pid_, SIGCONT);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    if (toPeer_ >= 0) ::close(toPeer_);
    if (fromPeer_ >= 0) ::close(fromPeer_);
}

void PeerProcess::command(const std::string& line) {
    std::string text = line + "\n";
    size_t sent = 0;
    while (sent < text.size()) {
        ssize_t n = ::write(toPeer_, text.data() + sent, text.size() - sent);
        // A failed write drops the rest without a report; the caller notices by the answer that
        // does not come.
        if (n <= 0) return;
        sent += static_cast<size_t>(n);
    }
}

bool PeerProcess::readSome(std::chrono::milliseconds wait) {
    pollfd ready{fromPeer_, POLLIN, 0};
    if (::poll(&ready, 1, static_cast<int>(wait.count())) <= 0) return false;
    char buffer[65536];
    ssize_t got = ::read(fromPeer_, buffer, sizeof buffer);
    if (got <= 0) return false;
    partial_.append(buffer, static_cast<size_t>(got));
    size_t end;
    // A read can end in mid-line. "ROOMS 1\nROOM 0 ab" stores "ROOMS 1" and keeps "ROOM 0 ab" in
    // partial_ until its newline arrives.
    while ((end = partial_.find('\n')) != std::string::npos) {
        lines_.push_back(partial_.substr(0, end));
        partial_.erase(0, end + 1);
    }
    return true;
}

void PeerProcess::drain(std::chrono::milliseconds wait) {
    auto until = std::chrono::steady_clock::now() + wait;
    // Takes what is already there without waiting. With a wait of 0 the second loop does not run.
    while (readSome(std::chrono::milliseconds(0))) {
    }
    while (std::chrono::steady_clock::now() < until) readSome(std::chrono::milliseconds(10));
}

std::optional<std::string> PeerProcess::waitFor(
    const std::function<bool(const std::string&)>& match, size_t from,
    std::chrono::milliseconds deadline) {
    auto until = std::chrono::steady_clock::now() + deadline;
    size_t next = from;
    while (true) {
        // Stored lines are looked at before the clock, so a line that came before the call matches
        // even with a deadline of 0. `next` carries on between reads, so no line is tested twice.
        for (; next < lines_.size(); ++next) {
            if (match(lines_[next])) return lines_[next];
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            until - std::chrono::steady_clock::now());
        if (left.count() <= 0) return std::nullopt;
        readSome(std::min(left, std::chrono::milliseconds(50)));
    }
}

bool PeerProcess::waitForLine(const std::string& line, size_t from,
                              std::chrono::milliseconds deadline) {
    return waitFor([&](const std::string& seen) { return seen == line; }, from, deadline)
        .has_value();
}

std::vector<std::string> PeerProcess::linesStartingWith(const std::string& prefix,
                                                        size_t from) const {
    std::vector<std::string> found;
    for (size_t i = from; i < lines_.size(); ++i) {
        if (lines_[i].rfind(prefix, 0) == 0) found.push_back(lines_[i]);
    }
    return found;
}

void PeerProcess::signal(int number) {
    // A child that has ended but is not yet reaped still holds its pid; once ended_ is set the
    // number may be reused, so nothing is sent.
    if (pid_ > 0 && !ended_) ::kill(pid_, number);
}

bool PeerProcess::exited(int* status) {
    if (pid_ <= 0) return true;
    if (!ended_) {
        int got = 0;
        // waitpid gives a child's status only once, so it is kept for later calls. WNOHANG makes
        // this a check, not a wait.
        if (::waitpid(pid_, &got, WNOHANG) == pid_) {
            ended_ = true;
            status_ = got;
        }
    }
    if (ended_ && status != nullptr) *status = status_;
    return ended_;
}
