#include "desktop/nearby-mqtt/BrokerProfile.h"

namespace desktop {

void readBrokerProfile(const engine::Settings& store, BrokerSettings& settings) {
    settings.credentials.user = store.getString(BrokerKeys::USER);
    settings.credentials.password = store.getString(BrokerKeys::PASSWORD);
    settings.credentials.caFile = store.getString(BrokerKeys::CA_FILE);
    settings.topicPrefix = store.getString(BrokerKeys::PREFIX, DEFAULT_TOPIC_PREFIX);
}

bool chooseBroker(const std::optional<BrokerAddress>& fromCommandLine,
                  const engine::Settings& store, BrokerSettings& settings, std::string& error) {
    if (fromCommandLine) {
        settings.broker = *fromCommandLine;
    } else {
        std::string stored = store.getString(BrokerKeys::ADDRESS);
        if (stored.empty()) return false;
        if (!parseBrokerAddress(stored, settings.broker, error)) {
            error = std::string(BrokerKeys::ADDRESS) + ": " + error;
            return false;
        }
    }
    readBrokerProfile(store, settings);
    return true;
}

}  // namespace desktop
