#pragma once
// One device's connection to an MQTT broker through libmosquitto: MQTT 5, QoS 1, a clean start
// (nothing is kept for the device between connections) and the device's last will, a retained
// empty message on its status topic, which the broker publishes when it loses the device.
//
// A thread of the link's own runs libmosquitto's loop and every handler; publish, subscribe and
// unsubscribe may be called from any thread. A connection that is lost or cannot be made is tried
// again with a growing pause (1 s doubling to 10 s), except when the broker refused the device
// (credentials, client id, not authorised): then only connect() tries again.
//
// Nothing the link logs or reports contains the password.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "desktop/nearby-mqtt/BrokerOptions.h"

struct mosquitto;

namespace desktop {

struct BrokerCredentials {
    std::string user;      // empty: none (the broker must then allow anonymous devices)
    std::string password;  // only with a user
    std::string caFile;    // mqtts: the CA to trust; empty: the system's CAs
};

class MosquittoLink {
  public:
    struct Handlers {
        // The broker accepted the device (again after every reconnect).
        std::function<void()> connected;
        // An attempt failed before the broker accepted the device; `refused` when the broker
        // said no, so that retrying would not help.
        std::function<void(const std::string& why, bool refused)> failed;
        // An accepted connection ended.
        std::function<void(const std::string& why)> lost;
        std::function<void(const std::string& topic, std::string_view payload)> message;
        // About every 100 ms while the broker has accepted the device.
        std::function<void()> tick;
        // The broker refused a subscription or a publish (not authorised, too large...).
        std::function<void(const std::string& why)> refusedRequest;
    };

    MosquittoLink(BrokerAddress broker, BrokerCredentials credentials, std::string clientId,
                  std::string willTopic, int keepaliveSeconds, Handlers handlers);
    // Says goodbye to the broker (no last will) and stops the thread.
    ~MosquittoLink();
    MosquittoLink(const MosquittoLink&) = delete;
    MosquittoLink& operator=(const MosquittoLink&) = delete;

    // Starts the thread, or makes the next attempt now; false (with the reason) when the link
    // cannot be set up at all (a CA file that cannot be read, say).
    bool connect(std::string& why);
    bool isConnected() const;

    // QoS 1. False when libmosquitto would not queue it (no connection, too large).
    bool publish(const std::string& topic, std::string_view payload, bool retain);
    // QoS 1, or 0 for `bulk` (the room list: a broker caps how many QoS 1 messages wait for one
    // device, which would cut a list of thousands short).
    bool subscribe(const std::string& filter, bool bulk = false);
    void unsubscribe(const std::string& filter);

  private:
    void run();
    void attempt();
    std::string describe(int code) const;

    const BrokerAddress broker_;
    const BrokerCredentials credentials_;
    const std::string clientId_;
    const std::string willTopic_;
    const int keepalive_;
    Handlers handlers_;
    mosquitto* mosq_ = nullptr;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    bool started_ = false;
    bool socketOpen_ = false;       // an attempt or a connection is under way
    bool accepted_ = false;         // the broker accepted the current connection
    bool refused_ = false;          // no retries until connect()
    bool failureReported_ = false;  // the current attempt's failure was reported
    bool attemptNow_ = false;
    std::chrono::milliseconds pause_{1000};
    std::chrono::steady_clock::time_point nextAttempt_{};
    std::chrono::steady_clock::time_point drainUntil_{};
    std::chrono::steady_clock::time_point nextTick_{};  // the link's thread only
    std::thread thread_;
    friend struct MosquittoCallbacks;
};

}  // namespace desktop
