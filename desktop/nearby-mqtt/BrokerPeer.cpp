// nearby-mqtt-peer: one device of a nearby room over an MQTT broker, driven by line commands on
// stdin (see desktop/nearby/PeerConsole.h for the commands and the lines it prints).
//
//   nearby-mqtt-peer --broker mqtt://HOST[:PORT][,mqtt://HOST2[:PORT],...] [--profile DIR]
//                    [--client-id ID] [--connect-timeout MS] [--announce-timeout MS]
//                    [--app-id ID]
//
// Credentials, the topic prefix and the MQTT version are read from DIR/settings.ini under the
// same keys as the game's (desktop.nearby_broker_user, ...), never from the command line.
// START_ROOM prints the device's client id, which is its endpoint id in rooms it joins.
#include <cstdio>
#include <string>

#include "desktop/nearby-mqtt/BrokerNearbyComponent.h"
#include "desktop/nearby-mqtt/BrokerProfile.h"
#include "desktop/nearby-mqtt/MosquittoLink.h"
#include "desktop/nearby/PeerConsole.h"
#include "engine/Settings.h"

int main(int argc, char** argv) {
    desktop::BrokerSettings settings;
    std::string appId = "com.pindoworks.quorrel.service";
    std::string profile;
    bool haveBroker = false;
    for (int i = 1; i < argc; ++i) {
        std::string flag = argv[i];
        if (flag == "--help" || flag == "-h") {
            std::printf(
                "usage: nearby-mqtt-peer --broker mqtt://HOST[:PORT] [--profile DIR]\n"
                "                        [--client-id ID] [--connect-timeout MS]\n"
                "                        [--announce-timeout MS] [--app-id ID]\n"
                "One device of a nearby room over an MQTT broker, driven by line commands on\n"
                "stdin (desktop/nearby/PeerConsole.h); the account comes from DIR/settings.ini.\n");
            return 0;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "nearby-mqtt-peer: %s wants a value\n", flag.c_str());
            return 2;
        }
        std::string value = argv[++i];
        std::string error;
        bool ok = true;
        if (flag == "--broker") {
            ok = desktop::parseBrokerList(value, settings.brokers, error);
            haveBroker = ok;
        } else if (flag == "--profile") {
            profile = value;
        } else if (flag == "--client-id") {
            settings.clientId = value;
        } else if (flag == "--announce-timeout") {
            ok = desktop::parsePeerMillis(value, settings.announceTimeout);
        } else if (flag == "--connect-timeout") {
            ok = desktop::parsePeerMillis(value, settings.connectTimeout);
        } else if (flag == "--app-id") {
            appId = value;
        } else {
            ok = false;
            error = "unknown flag " + flag;
        }
        if (!ok) {
            std::fprintf(stderr, "nearby-mqtt-peer: %s\n",
                         error.empty() ? ("bad value for " + flag).c_str() : error.c_str());
            return 2;
        }
    }
    if (!haveBroker) {
        std::fprintf(stderr, "nearby-mqtt-peer: --broker mqtt://HOST[:PORT] is needed\n");
        return 2;
    }
    if (!profile.empty()) {
        engine::Settings::shared().open(profile);
        std::string error;
        if (!desktop::readBrokerProfile(engine::Settings::shared(), settings, error)) {
            std::fprintf(stderr, "nearby-mqtt-peer: %s\n", error.c_str());
            return 2;
        }
    }
    settings.notice = [](const std::string& text) {
        std::printf("NOTICE %s\n", text.c_str());
        std::fflush(stdout);
    };
    desktop::BrokerNearbyComponent nearby(settings, desktop::makeMosquittoLink);
    return desktop::runPeerConsole(nearby, appId);
}
