#include "desktop/nearby-mqtt/BrokerProfile.h"

namespace desktop {

void readBrokerProfile(const SettingLookup& store, BrokerSettings& settings) {
    settings.credentials.user = store(BrokerKeys::USER, "");
    settings.credentials.password = store(BrokerKeys::PASSWORD, "");
    settings.credentials.caFile = store(BrokerKeys::CA_FILE, "");
    settings.topicPrefix = store(BrokerKeys::PREFIX, DEFAULT_TOPIC_PREFIX);
}

bool chooseBroker(const std::optional<BrokerAddress>& fromCommandLine, const SettingLookup& store,
                  BrokerSettings& settings, std::string& error) {
    if (fromCommandLine) {
        settings.broker = *fromCommandLine;
    } else {
        std::string stored = store(BrokerKeys::ADDRESS, "");
        if (stored.empty()) return false;
        if (!parseBrokerAddress(stored, settings.broker, error, BrokerKeys::ADDRESS)) return false;
    }
    readBrokerProfile(store, settings);
    return true;
}

}  // namespace desktop
