/*
 * Fills a BrokerSettings from stored text settings, read through a lookup function so that no
 * particular store is needed. One call reads the account, the prefix and the protocol version, the
 * other picks the broker list. Neither writes the other's fields, so they can run in either order.
 */
#include "desktop/nearby-mqtt/BrokerProfile.h"

namespace desktop {

bool parseMqttVersion(std::string_view text, MqttVersion& version) {
    if (text == "auto") {
        version = MqttVersion::AUTO;
    } else if (text == "5") {
        version = MqttVersion::V5;
    } else if (text == "3.1.1") {
        version = MqttVersion::V311;
    } else {
        return false;
    }
    return true;
}

// The credentials and the prefix are written before anything is checked, so a false return leaves
// `settings` partly changed.
bool readBrokerProfile(const SettingLookup& store, BrokerSettings& settings, std::string& error) {
    settings.credentials.user = store(BrokerKeys::USER, "");
    settings.credentials.password = store(BrokerKeys::PASSWORD, "");
    settings.credentials.caFile = store(BrokerKeys::CA_FILE, "");
    settings.topicPrefix = store(BrokerKeys::PREFIX, DEFAULT_TOPIC_PREFIX);
    const std::string& user = settings.credentials.user;
    // An empty user name passes; only a name that is given has to be valid.
    if (!user.empty() && !isValidClientId(user)) {
        error = std::string(BrokerKeys::USER) + " '" + user.substr(0, 80) +
                "' is not a usable account: a broker user name is 1 to 64 of A-Z a-z 0-9 . _ -";
        return false;
    }
    std::string version = store(BrokerKeys::MQTT_VERSION, "auto");
    if (!parseMqttVersion(version, settings.version)) {
        error = std::string(BrokerKeys::MQTT_VERSION) + " '" + version.substr(0, 80) +
                "' is not auto, 5 or 3.1.1";
        return false;
    }
    return true;
}

bool chooseBroker(const std::optional<BrokerList>& fromCommandLine, const SettingLookup& store,
                  BrokerSettings& settings, std::string& error) {
    if (fromCommandLine) {
        settings.brokers = *fromCommandLine;
    } else {
        std::string stored = store(BrokerKeys::ADDRESS, "");
        // `error` is left untouched here. That is how a caller tells "no broker stored" from a bad
        // address, so it has to pass in an empty string.
        if (stored.empty()) return false;
        if (!parseBrokerList(stored, settings.brokers, error, BrokerKeys::ADDRESS)) return false;
    }
    return true;
}

}  // namespace desktop
