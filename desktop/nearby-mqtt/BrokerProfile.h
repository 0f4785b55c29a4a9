#pragma once
// The broker component's stored settings, in the profile's settings.ini (the desktop family):
//
//   desktop.nearby_broker           mqtt://HOST[:PORT] or mqtts://..., or a comma-separated list
//                                   of a cluster's nodes; the broker to play through when
//                                   --nearby-broker is not given (empty: the LAN)
//   desktop.nearby_broker_user      user name, which is also the device's client id
//   desktop.nearby_broker_password  its password (settings.ini is readable by its owner only)
//   desktop.nearby_broker_ca_file   mqtts: the CA certificate to trust (empty: the system's)
//   desktop.nearby_broker_prefix    topic prefix (default "halma-nuvi")
//   desktop.nearby_broker_mqtt      "auto" (default: 5, or 3.1.1 with a broker that takes no 5),
//                                   "5" or "3.1.1"
//
// The password is read here and handed to the link; nothing logs it. The store is whatever
// holds the settings: the tools' own settings, or the game's through a host.
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "desktop/nearby-mqtt/BrokerSettings.h"

namespace desktop::BrokerKeys {

inline constexpr const char* ADDRESS = "desktop.nearby_broker";
inline constexpr const char* USER = "desktop.nearby_broker_user";
inline constexpr const char* PASSWORD = "desktop.nearby_broker_password";
inline constexpr const char* CA_FILE = "desktop.nearby_broker_ca_file";
inline constexpr const char* PREFIX = "desktop.nearby_broker_prefix";
inline constexpr const char* MQTT_VERSION = "desktop.nearby_broker_mqtt";
inline constexpr const char* ALL[] = {ADDRESS, USER, PASSWORD, CA_FILE, PREFIX, MQTT_VERSION};

}  // namespace desktop::BrokerKeys

namespace desktop {

// "auto", "5" or "3.1.1".
bool parseMqttVersion(std::string_view text, MqttVersion& version);

// A stored text setting by key, or the fallback when it is not stored.
using SettingLookup =
    std::function<std::string(const std::string& key, const std::string& fallback)>;

// Credentials, CA file, prefix and MQTT version from the store into `settings` (the address is
// not touched). False, with the reason, when the stored account or version cannot be used: a
// user name outside A-Z a-z 0-9 . _ - (a '/', '+' or '#' in it would let it write as another
// device), or an unknown version.
bool readBrokerProfile(const SettingLookup& store, BrokerSettings& settings, std::string& error);

// The broker (or cluster) to play rooms through, into settings.brokers: the command line's, else
// the stored one. False when there is none (the LAN then) or the stored one is not understood
// (`error` says why). The account is read by readBrokerProfile.
bool chooseBroker(const std::optional<BrokerList>& fromCommandLine, const SettingLookup& store,
                  BrokerSettings& settings, std::string& error);

// The lookup of any store with getString(key, fallback), and both calls over such a store.
template <class Store>
SettingLookup settingLookup(const Store& store) {
    return [&store](const std::string& key, const std::string& fallback) {
        return store.getString(key, fallback);
    };
}
template <class Store, class = decltype(std::declval<const Store&>().getString("", ""))>
bool readBrokerProfile(const Store& store, BrokerSettings& settings, std::string& error) {
    return readBrokerProfile(settingLookup(store), settings, error);
}
template <class Store, class = decltype(std::declval<const Store&>().getString("", ""))>
bool chooseBroker(const std::optional<BrokerList>& fromCommandLine, const Store& store,
                  BrokerSettings& settings, std::string& error) {
    return chooseBroker(fromCommandLine, settingLookup(store), settings, error);
}

}  // namespace desktop
