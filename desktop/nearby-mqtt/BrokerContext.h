#pragma once
// What the two sides of a room over a broker share: the device's id, its topics, the link to
// publish through and the queue its events go to. Owned by the broker component and used under
// its lock.
#include <string>
#include <string_view>

#include "desktop/nearby-mqtt/BrokerLink.h"
#include "desktop/nearby-mqtt/BrokerWire.h"
#include "desktop/nearby/NearbyEventQueue.h"

namespace desktop {

struct BrokerContext {
    BrokerContext(BrokerLink& link, BrokerTopics topics, std::string me, NearbyEventQueue& events)
        : link(link), topics(std::move(topics)), me(std::move(me)), events(events) {}

    // One envelope to device `to`.
    void send(const std::string& to, std::string_view envelope) {
        link.publish(topics.inbox(me, to), envelope, false);
    }
    // A heartbeat to device `to`, at QoS 0 where the link can (BrokerLink::publishLight).
    void ping(const std::string& to) { link.publishLight(topics.inbox(me, to), encodePing()); }
    // This device's retained status; empty withdraws it.
    void setStatus(std::string_view status) { link.publish(topics.status(me), status, true); }
    void watch(const std::string& device) { link.subscribe(topics.status(device)); }
    void unwatch(const std::string& device) { link.unsubscribe(topics.status(device)); }
    void log(const std::string& text) { events.pushLog("broker: " + text, session); }
    // False when the queue is full (the game stopped polling).
    bool push(NearbyEvent event) {
        event.session = session;
        return events.push(std::move(event));
    }

    BrokerLink& link;
    const BrokerTopics topics;
    const std::string me;
    NearbyEventQueue& events;
    uint64_t session = 0;  // the room session events belong to
};

}  // namespace desktop
