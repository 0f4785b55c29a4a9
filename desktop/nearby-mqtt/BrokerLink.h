#pragma once
// One device's connection to an MQTT broker, as the broker component's room logic sees it: a
// connection made with the device's last will, publish (retained or not), subscribe, and the
// callbacks of what happens on it. MosquittoLink.h is libmosquitto's side of it; another host
// (a browser over WebSockets, say) brings its own, and the room logic above stays the same.
//
// The contract every link keeps:
// - QoS 1 for what is published and subscribed, except a `bulk` subscription (QoS 0: a broker
//   caps how many QoS 1 messages wait for one device, which would cut a room list short).
// - The broker may keep the device's session between connections (subscriptions, and QoS 1
//   messages sent meanwhile): a device that comes back on another node of a cluster then misses
//   nothing. The component subscribes again after every connection either way.
// - The will: a retained empty message on `willTopic`, which the broker publishes when it loses
//   the device without a goodbye.
// - Of the brokers given, one at a time: a connection that is lost or cannot be made is tried
//   at once on the next broker of the list, and after a whole round has failed again with a
//   growing pause (1 s doubling to 10 s); when the broker refused the device (credentials,
//   client id, not authorised) only connect() tries again.
// - Handlers are never called from inside one of the link's own calls (the component makes them
//   under its lock): they come from the link's thread, or from the host's event loop.
// - Publish, subscribe and unsubscribe may be called from any thread, also while no broker has
//   accepted the device (they then answer false or do nothing).
// - Destroying the link says goodbye (no will) after what is queued, and no handler runs after
//   the destructor returns.
// - Nothing the link logs or reports contains the password.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/nearby-mqtt/BrokerOptions.h"

namespace desktop {

struct BrokerCredentials {
    std::string user;      // empty: none (the broker must then allow anonymous devices)
    std::string password;  // only with a user
    std::string caFile;    // mqtts: the CA to trust; empty: the system's CAs
};

// Which MQTT the link speaks: 5, 3.1.1, or AUTO (5, and 3.1.1 with a broker that takes no 5;
// the same topics, payloads and will either way).
enum class MqttVersion { AUTO, V5, V311 };

// Everything a link needs to connect.
struct BrokerLinkSetup {
    std::vector<BrokerAddress> brokers;  // at least one; tried in turn
    BrokerCredentials credentials;
    std::string clientId;
    std::string willTopic;
    int keepaliveSeconds = 5;
    MqttVersion version = MqttVersion::AUTO;
};

class BrokerLink {
  public:
    struct Handlers {
        // A broker accepted the device (again after every reconnect); `broker` names it.
        std::function<void(const BrokerAddress& broker)> connected;
        // An attempt failed before a broker accepted the device; `refused` when the broker said
        // no, so that retrying would not help.
        std::function<void(const BrokerAddress& broker, const std::string& why, bool refused)>
            failed;
        // An accepted connection ended (the link goes on to the next broker by itself).
        std::function<void(const BrokerAddress& broker, const std::string& why)> lost;
        // `retained`: the broker kept it from before this device subscribed.
        std::function<void(const std::string& topic, std::string_view payload, bool retained)>
            message;
        // About every 100 ms while a broker has accepted the device.
        std::function<void()> tick;
        // The broker refused a subscription or a publish (not authorised, too large...).
        std::function<void(const std::string& why)> refusedRequest;
    };

    virtual ~BrokerLink() = default;

    // Starts connecting, or makes the next attempt now (also after a refusal); false (with the
    // reason) when the link cannot be set up at all (a CA file that cannot be read, say).
    virtual bool connect(std::string& why) = 0;
    virtual bool isConnected() const = 0;

    // False when the link would not queue it (no connection, too large).
    virtual bool publish(const std::string& topic, std::string_view payload, bool retain) = 0;
    // Not retained, at QoS 0 where the link can (this default sends it as publish does): what
    // the next one makes stale, a heartbeat. A cluster that stores every QoS 1 message in its
    // replicated store carries these at a fraction of the cost.
    virtual bool publishLight(const std::string& topic, std::string_view payload) {
        return publish(topic, payload, false);
    }
    virtual bool subscribe(const std::string& filter, bool bulk = false) = 0;
    virtual void unsubscribe(const std::string& filter) = 0;
};

// How the component gets its link: libmosquitto's on the desktop (makeMosquittoLink), a test's
// or another host's elsewhere.
using BrokerLinkFactory =
    std::function<std::unique_ptr<BrokerLink>(BrokerLinkSetup setup, BrokerLink::Handlers)>;

}  // namespace desktop
