#pragma once
// Where the broker component finds its broker:
//
//   --nearby-broker mqtt://HOST[:PORT]    plain MQTT (port 1883 unless given)
//   --nearby-broker mqtts://HOST[:PORT]   MQTT over TLS (port 8883 unless given)
//   --nearby-broker mqtt://A:1883,mqtt://B:1883,...   the nodes of one cluster, any of which
//                                         serves the device (all plain or all TLS, at most 16)
//
// or the stored setting "desktop.nearby_broker" with the same text. HOST is an IPv4 address or a
// host name. A user name or password in the address is refused: credentials come only from the
// profile's settings, so that they never show in a process list or a shell history.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace desktop {

constexpr uint16_t DEFAULT_MQTT_PORT = 1883;
constexpr uint16_t DEFAULT_MQTTS_PORT = 8883;

struct BrokerAddress {
    bool tls = false;
    std::string host;
    uint16_t port = DEFAULT_MQTT_PORT;
    bool operator==(const BrokerAddress&) const = default;
    // "mqtt://HOST:PORT" (never credentials: there are none in it).
    std::string text() const;
};

constexpr size_t MAX_BROKERS = 16;
using BrokerList = std::vector<BrokerAddress>;

// False, with a line for the user in `error`, when the text is not a broker address; `what`
// names where the text came from (a flag, a setting, an argument).
bool parseBrokerAddress(std::string_view text, BrokerAddress& address, std::string& error,
                        std::string_view what = "--nearby-broker");
// A comma-separated list of one or more addresses; false, with the reason, otherwise.
bool parseBrokerList(std::string_view text, BrokerList& brokers, std::string& error,
                     std::string_view what = "--nearby-broker");
// "mqtt://A:1883,mqtt://B:1883".
std::string brokerListText(const BrokerList& brokers);

// The lines --help shows for the flag.
std::string brokerUsage();

}  // namespace desktop
