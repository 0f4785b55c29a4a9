#pragma once
// A real mosquitto for tests and benchmarks: the shipped configuration (desktop/nearby-mqtt/
// broker) with a free loopback port, a password file of the given accounts and a folder of its
// own put in. The broker dies with this object, and also with the process that made it (it is
// told to on its parent's death), so that no test leaves one behind.
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// ACL lines that let the account "loader" write every device's status.
inline const std::vector<std::string> LOADER_ACL = {"user loader",
                                                    "topic write halma-nuvi/+/status"};

class BrokerProcess {
  public:
    using Accounts = std::vector<std::pair<std::string, std::string>>;  // user, password

    // `extraAcl` lines are added to the shipped ACL (a benchmark's loader account, say).
    explicit BrokerProcess(Accounts accounts, const std::vector<std::string>& extraAcl = {});
    ~BrokerProcess();
    BrokerProcess(const BrokerProcess&) = delete;
    BrokerProcess& operator=(const BrokerProcess&) = delete;

    // False (with the reason in why()) when mosquitto is missing or did not start.
    bool ok() const { return pid_ > 0; }
    const std::string& why() const { return why_; }
    uint16_t port() const { return port_; }
    pid_t pid() const { return pid_; }
    // The shipped WebSockets listener's port, for browsers (ws://127.0.0.1:PORT).
    uint16_t webSocketPort() const { return webSocketPort_; }
    // A second listener with TLS, its certificate for "localhost" signed by a CA made for the
    // test (caFile()); false when openssl cannot make them. Call before anything connects.
    bool addTlsListener();
    uint16_t tlsPort() const { return tlsPort_; }
    std::string caFile() const { return folder_ + "/ca.crt"; }
    std::string address() const { return "mqtt://127.0.0.1:" + std::to_string(port_); }
    const std::string& folder() const { return folder_; }

    // Stops the broker (SIGKILL: no goodbye to anyone) / starts it again on the same port.
    void kill();
    bool restart();
    // What the broker logged so far.
    std::string log() const;

    // As `user` (whose account may write every status: LOADER_ACL), leaves `count` retained
    // open rooms of `serviceId` on the broker, "room 0" .. "room {count - 1}", each newer than
    // the one before, and waits until the broker has them all.
    bool announceRooms(const std::string& user, const std::string& password,
                       const std::string& serviceId, int count);

  private:
    bool start();

    std::string folder_;
    std::string why_;
    uint16_t port_ = 0;
    uint16_t webSocketPort_ = 0;
    uint16_t tlsPort_ = 0;
    pid_t pid_ = -1;
};

// Helpers of the broker harnesses.
uint16_t freeTcpPort();
bool acceptsOnLoopback(uint16_t port);
std::string readWholeFile(const std::string& path);
// Runs a program to its end with no shell and its output dropped; true on exit status 0.
bool runProgram(const std::vector<std::string>& args);

// A profile folder for a peer or the game with this broker and account stored in its settings
// (an empty user stores none). Answers the folder, under `parent`.
std::string writeBrokerProfile(const std::string& parent, const std::string& name,
                               const std::string& address, const std::string& user,
                               const std::string& password, const std::string& caFile = "");
