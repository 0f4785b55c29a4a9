#pragma once
// How the broker component reaches its broker and names itself there. The halma executable
// fills it from --nearby-broker and the profile's settings (BrokerProfile.h); tests and tools
// from their own flags.
#include <chrono>
#include <functional>
#include <string>

#include "desktop/nearby-mqtt/BrokerLink.h"
#include "desktop/nearby-mqtt/BrokerOptions.h"
#include "desktop/nearby-mqtt/BrokerWire.h"

namespace desktop {

struct BrokerSettings {
    // One broker, or the nodes of one cluster: the device is served by one of them at a time.
    BrokerList brokers;
    BrokerCredentials credentials;
    MqttVersion version = MqttVersion::AUTO;
    std::string topicPrefix = DEFAULT_TOPIC_PREFIX;
    // The device's MQTT client id: the user name when there is one (the shipped broker
    // configuration insists), else this, else a random "hn-" id per run.
    std::string clientId;
    // MQTT keep alive: the broker gives up on a silent device after 1.5 times this and publishes
    // its last will. libmosquitto takes no less than 5 s and mosquitto lowers it to no less than
    // 10 s, more than the LAN's limit; so the devices of a room also watch each other:
    int keepaliveSeconds = 5;
    // In a room, every device sends its peers (the master its clients, a client its master) an
    // envelope at least this often and gives up a peer it heard nothing from for peerTimeout:
    // a silent peer is found within peerTimeout + heartbeatInterval, as on the LAN.
    std::chrono::milliseconds heartbeatInterval{1000};
    std::chrono::milliseconds peerTimeout{3500};
    // The same over a list of brokers (a cluster): a cluster that loses a node holds its stored
    // (QoS 1) traffic, and the connections that send it, while it elects new leaders for it,
    // and a node takes a device in only once its store answers (nats-server 2.9 gives up such a
    // request after 4 s, and the device tries the next node): 4 to 9 s here, which the room must
    // wait out.
    std::chrono::milliseconds clusterPeerTimeout{14500};
    // A join that is not welcomed within this time fails.
    std::chrono::milliseconds connectTimeout{5000};
    // On the room master: a welcomed client must announce its player (the game's first
    // message) within this time, or it is sent away and holds no place (as on the LAN).
    std::chrono::milliseconds announceTimeout{5000};
    // Longest wait for the end of the broker's retained room list before listing what came.
    std::chrono::milliseconds listTimeout{2000};
    // Text for the player (a toast) when the broker cannot be reached or refuses the device;
    // called on the thread that polls. Empty: log lines only.
    std::function<void(const std::string& text)> notice;
};

}  // namespace desktop
