/*
 * Runs a three-node nats-server cluster as child processes on loopback. The constructor makes a
 * temporary folder, has the players file written by the shell script, rewrites the node files with
 * free ports, then forks the nodes and probes each with an MQTT login. Node numbers 0 to 2 index
 * the names, ports and process ids alike, and the folder holds each node's config, data and log.
 * Killing a node leaves those files in place, so a restart comes back with the same ports and
 * data.
 */
#include "tests/nearby-mqtt/ClusterProcess.h"

#include <fcntl.h>
#include <mosquitto.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

namespace {

// The position is the node number: it picks the config file, data folder and log, and must match
// the order of the MQTT ports, as node 1 is "b" and takes the port that stands for 1884.
const char* NODE_NAMES[ClusterProcess::NODES] = {"a", "b", "c"};
// The loopback ports of the shipped node files: NATS clients, routes, MQTT.
constexpr uint16_t SHIPPED_PORTS[] = {4222, 4223, 4224, 6222, 6223, 6224, 1883, 1884, 1885};

// True when the node answers an MQTT 3.1.1 login of this account with an acceptance.
bool acceptsLogin(uint16_t port, const std::string& user, const std::string& password) {
    mosquitto_lib_init();
    int answer = -1;
    // No client id is given, which the library accepts only with a clean session (the true). The
    // address of answer comes back to the callback as its user pointer.
    mosquitto* probe = mosquitto_new(nullptr, true, &answer);
    if (probe == nullptr) return false;
    mosquitto_int_option(probe, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
    mosquitto_username_pw_set(probe, user.c_str(), password.c_str());
    mosquitto_connect_callback_set(probe,
                                   [](mosquitto*, void* a, int rc) { *static_cast<int*>(a) = rc; });
    bool ok = false;
    if (mosquitto_connect(probe, "127.0.0.1", port, 10) == MOSQ_ERR_SUCCESS) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        // answer stays at -1 until the connect callback writes the broker's return code, where 0
        // is acceptance and a refusal is positive. The callback runs only inside mosquitto_loop,
        // so the loop has to be driven here.
        while (answer < 0 && std::chrono::steady_clock::now() < until) {
            if (mosquitto_loop(probe, 20, 1) != MOSQ_ERR_SUCCESS) break;
        }
        ok = answer == 0;
        mosquitto_disconnect(probe);
        mosquitto_loop(probe, 20, 1);
    }
    mosquitto_destroy(probe);
    return ok;
}

}  // namespace

// A failed step returns early with ok_ still false and the reason in why_. The object is
// constructed all the same, so the destructor still stops the nodes already started and removes
// the folder.
ClusterProcess::ClusterProcess(const BrokerProcess::Accounts& accounts) {
    char pattern[] = "/tmp/halma-cluster-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) {
        why_ = "no temporary folder";
        return;
    }
    folder_ = pattern;
    if (!std::filesystem::exists(NATS_SERVER_PATH)) {
        // The tests compare this exact text to skip instead of fail.
        why_ = "nats-server is not installed";
        return;
    }
    if (accounts.empty()) {
        why_ = "no accounts";
        return;
    }
    probeUser_ = accounts.front().first;
    probePassword_ = accounts.front().second;
    // The players, through the shipped script (a cheap hash: tests log in often).
    std::string players = folder_ + "/players.conf";
    std::string passwordFile = folder_ + "/passwords.txt";
    {
        std::ofstream out(passwordFile);
        // One password a line, in the order in which the names are appended to the arguments
        // below.
        for (const auto& [user, password] : accounts) out << password << "\n";
    }
    // $0 the script, $1 the players file, $2 the passwords, then the names.
    std::vector<std::string> args = {
        "/bin/sh",
        "-c",
        "script=$0; file=$1; input=$2; shift 2; "
        "HALMA_BCRYPT_COST=4 \"$script\" --file \"$file\" \"$@\" < \"$input\"",
        CLUSTER_CONFIG_DIR "/add-player.sh",
        players,
        passwordFile};
    for (const auto& account : accounts) args.push_back(account.first);
    if (!runProgram(args)) {
        why_ = "add-player.sh failed";
        return;
    }
    std::filesystem::remove(passwordFile);
    // The shipped node files with this test's ports and folders put in.
    std::map<std::string, std::string> ports;
    // One map serves all three files, so that a route in one node's file leads to the port another
    // node really listens on.
    for (uint16_t shipped : SHIPPED_PORTS) {
        ports["127.0.0.1:" + std::to_string(shipped)] =
            "127.0.0.1:" + std::to_string(freeTcpPort());
    }
    for (int node = 0; node < NODES; ++node) {
        mqttPorts_[node] = static_cast<uint16_t>(
            std::stoi(ports["127.0.0.1:" + std::to_string(1883 + node)].substr(10)));
        std::string text =
            readWholeFile(std::string(CLUSTER_CONFIG_DIR "/node-") + NODE_NAMES[node] + ".conf");
        for (const auto& [from, to] : ports) {
            for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
                text.replace(at, from.size(), to);
                // Goes on behind the inserted text: a new port such as 42225 begins with 4222 and
                // would otherwise be matched again without end.
                at += to.size();
            }
        }
        auto replace = [&](const std::string& from, const std::string& to) {
            size_t at = text.find(from);
            if (at != std::string::npos) text.replace(at, from.size(), to);
        };
        replace(std::string("\"data/") + NODE_NAMES[node] + "\"",
                "\"" + folder_ + "/data/" + NODE_NAMES[node] + "\"");
        // include "players.conf" is read beside the node file: the test's own.
        std::ofstream(folder_ + "/node-" + NODE_NAMES[node] + ".conf") << text;
    }
    // All nodes are started before any login is awaited, as a single node has no majority to elect
    // leaders with.
    for (int node = 0; node < NODES; ++node) {
        if (!start(node)) return;
    }
    // JetStream elects its leaders and makes the MQTT streams on the first login: give it time.
    for (int node = 0; node < NODES; ++node) {
        if (!waitForMqtt(node, 30)) {
            why_ = std::string("node ") + NODE_NAMES[node] + " took no MQTT login: " + log(node);
            return;
        }
    }
    ok_ = true;
}

ClusterProcess::~ClusterProcess() {
    for (int node = 0; node < NODES; ++node) kill(node);
    if (!folder_.empty()) {
        std::error_code ignored;
        // The error_code overload does not throw, which a destructor must not do.
        std::filesystem::remove_all(folder_, ignored);
    }
}

std::string ClusterProcess::address(int node) const {
    return "mqtt://127.0.0.1:" + std::to_string(mqttPorts_[node]);
}

std::string ClusterProcess::addresses(int first) const {
    std::string list;
    for (int i = 0; i < NODES; ++i) {
        if (i > 0) list += ",";
        // Wraps around: first = 2 lists nodes 2, 0, 1.
        list += address((first + i) % NODES);
    }
    return list;
}

bool ClusterProcess::start(int node) {
    pid_t parent = ::getpid();
    pid_t pid = ::fork();
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive the test
        // If the parent died before prctl took effect, no death signal will come; the changed
        // parent id shows it.
        if (::getppid() != parent) ::_exit(1);
        std::string logPath = folder_ + "/" + NODE_NAMES[node] + ".log";
        // Appending keeps what the node logged before a restart.
        int logFile = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        ::dup2(logFile, STDOUT_FILENO);
        ::dup2(logFile, STDERR_FILENO);
        std::string config = folder_ + "/node-" + NODE_NAMES[node] + ".conf";
        ::execl(NATS_SERVER_PATH, NATS_SERVER_PATH, "-c", config.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    pids_[node] = pid;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < until) {
        if (acceptsOnLoopback(mqttPorts_[node])) return true;
        int status = 0;
        // A node that has already exited, also with 127 when exec failed, ends the wait at once
        // rather than after 10 seconds.
        if (::waitpid(pid, &status, WNOHANG) == pid) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    why_ = std::string("node ") + NODE_NAMES[node] + " did not start: " + log(node);
    kill(node);
    return false;
}

// The deadline is checked between tries, so a slow last login can run past it.
bool ClusterProcess::waitForMqtt(int node, int seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < until) {
        if (acceptsLogin(mqttPorts_[node], probeUser_, probePassword_)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

void ClusterProcess::kill(int node) {
    if (pids_[node] <= 0) return;
    ::kill(pids_[node], SIGKILL);
    // Waiting for the process to end means its ports and data folder are released before a restart
    // uses them.
    int status = 0;
    ::waitpid(pids_[node], &status, 0);
    pids_[node] = -1;
}

bool ClusterProcess::restart(int node) {
    kill(node);
    return start(node) && waitForMqtt(node, 30);
}

std::string ClusterProcess::log(int node) const {
    return readWholeFile(folder_ + "/" + NODE_NAMES[node] + ".log");
}
