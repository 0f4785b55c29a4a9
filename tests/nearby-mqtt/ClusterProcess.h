#pragma once
// A real three-node nats-server cluster for tests and benchmarks: the shipped node files
// (desktop/nearby-mqtt/cluster) with free loopback ports, the test's players made by the shipped
// add-player.sh, and a folder of its own put in. Every node dies with this object, and also with
// the process that made it (told to on its parent's death), so that no test leaves one behind.
#include <sys/types.h>

#include <array>
#include <cstdint>
#include <string>

#include "tests/nearby-mqtt/BrokerProcess.h"

class ClusterProcess {
  public:
    static constexpr int NODES = 3;

    // Starts the three nodes and waits until each takes an MQTT connection of the first account.
    explicit ClusterProcess(const BrokerProcess::Accounts& accounts);
    ~ClusterProcess();
    ClusterProcess(const ClusterProcess&) = delete;
    ClusterProcess& operator=(const ClusterProcess&) = delete;

    // False (with the reason in why()) when nats-server is missing or the cluster did not start.
    bool ok() const { return ok_; }
    const std::string& why() const { return why_; }
    const std::string& folder() const { return folder_; }

    uint16_t port(int node) const { return mqttPorts_[node]; }
    std::string address(int node) const;
    // Every node, `first` first: what a device is given.
    std::string addresses(int first = 0) const;
    pid_t pid(int node) const { return pids_[node]; }

    // SIGKILL: the node ends with no goodbye to anyone.
    void kill(int node);
    // Starts a killed node again and waits until it takes MQTT connections.
    bool restart(int node);
    std::string log(int node) const;

  private:
    bool start(int node);
    bool waitForMqtt(int node, int seconds);

    std::string folder_;
    std::string why_;
    bool ok_ = false;
    std::string probeUser_;
    std::string probePassword_;
    std::array<uint16_t, NODES> mqttPorts_{};
    std::array<pid_t, NODES> pids_{-1, -1, -1};
};
