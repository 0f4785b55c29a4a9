#pragma once
// One nearby-peer process (or another line-driven device, such as nearby-game-master) for
// multi-process tests: commands go to its stdin, the event lines it prints are collected and
// waited for with a deadline. The process is killed when the object goes, also when it was
// stopped.
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class PeerProcess {
  public:
    explicit PeerProcess(const std::vector<std::string>& args,
                         const std::string& program = NEARBY_PEER_PATH);
    ~PeerProcess();
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    void command(const std::string& line);
    // The first line from index `from` on for which `match` holds, read until the deadline.
    std::optional<std::string> waitFor(const std::function<bool(const std::string&)>& match,
                                       size_t from = 0,
                                       std::chrono::milliseconds deadline = DEFAULT_DEADLINE);
    bool waitForLine(const std::string& line, size_t from = 0,
                     std::chrono::milliseconds deadline = DEFAULT_DEADLINE);
    // Reads what has arrived by now.
    void drain(std::chrono::milliseconds wait = std::chrono::milliseconds(0));
    const std::vector<std::string>& lines() const { return lines_; }
    size_t mark() const { return lines_.size(); }
    // Lines from `from` on that start with `prefix`.
    std::vector<std::string> linesStartingWith(const std::string& prefix, size_t from = 0) const;

    void signal(int number);
    // True once the process has ended; `status` then holds its wait status.
    bool exited(int* status = nullptr);
    pid_t pid() const { return pid_; }

    static constexpr std::chrono::milliseconds DEFAULT_DEADLINE{5000};

  private:
    bool readSome(std::chrono::milliseconds wait);

    pid_t pid_ = -1;
    bool ended_ = false;
    int status_ = 0;
    int toPeer_ = -1;
    int fromPeer_ = -1;
    std::string partial_;
    std::vector<std::string> lines_;
};
