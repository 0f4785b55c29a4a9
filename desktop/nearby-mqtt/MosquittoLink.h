#pragma once
// libmosquitto's side of BrokerLink (see BrokerLink.h for the contract): MQTT 5 or 3.1.1, QoS 1
// and the device's last will.
//
// A thread of the link's own runs libmosquitto's loop and every handler. Everything libmosquitto
// is told about the client (handlers, will, account, TLS) is set in the constructor, before the
// component holds any lock of its own: afterwards the link's calls take only libmosquitto's
// queue locks, never the one it holds while running a handler.
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "desktop/nearby-mqtt/BrokerLink.h"
#include "desktop/nearby-mqtt/BrokerRotation.h"

struct mosquitto;

namespace desktop {

class MosquittoLink : public BrokerLink {
  public:
    MosquittoLink(BrokerLinkSetup setup, Handlers handlers);
    ~MosquittoLink() override;
    MosquittoLink(const MosquittoLink&) = delete;
    MosquittoLink& operator=(const MosquittoLink&) = delete;

    bool connect(std::string& why) override;
    bool isConnected() const override;
    bool publish(const std::string& topic, std::string_view payload, bool retain) override;
    bool publishLight(const std::string& topic, std::string_view payload) override;
    bool subscribe(const std::string& filter, bool bulk = false) override;
    void unsubscribe(const std::string& filter) override;

  private:
    void run();
    void attempt();
    // After an attempt or a connection ended: the next one is due after `wait`. Under mutex_.
    void scheduleAfter(std::chrono::milliseconds wait);
    std::string describe(int code, const BrokerAddress& broker) const;

    const BrokerLinkSetup setup_;
    Handlers handlers_;
    mosquitto* mosq_ = nullptr;
    std::string setupProblem_;  // why connect() cannot work, found in the constructor

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    BrokerRotation rotation_;
    BrokerAddress attempting_;  // the broker of the current attempt or connection
    bool stopping_ = false;
    bool started_ = false;
    bool socketOpen_ = false;       // an attempt or a connection is under way
    bool accepted_ = false;         // the broker accepted the current connection
    bool refused_ = false;          // no retries until connect()
    bool failureReported_ = false;  // the current attempt's failure was reported
    bool retryVersion_ = false;     // the current attempt ends for 3.1.1 on the same broker
    bool attemptNow_ = false;
    std::chrono::steady_clock::time_point nextAttempt_{};
    std::chrono::steady_clock::time_point drainUntil_{};
    std::chrono::steady_clock::time_point nextTick_{};  // the link's thread only
    std::thread thread_;
    friend struct MosquittoCallbacks;
};

// The desktop's link factory.
std::unique_ptr<BrokerLink> makeMosquittoLink(BrokerLinkSetup setup, BrokerLink::Handlers handlers);

}  // namespace desktop
