// halma-broker-login: stores the broker the game plays rooms through, and its account, in a
// profile's settings.ini, so that no password is ever typed on a command line.
//
//   halma-broker-login [--profile DIR] [--ca-file FILE] [--prefix P] [--mqtt auto|5|3.1.1]
//                      mqtt://HOST[:PORT][,mqtt://HOST2[:PORT],...] USER
//
// The password is the first line of stdin (typed without echo on a terminal). USER "-" stores
// no account (a broker that lets devices in without one). DIR defaults as the game's does.
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "desktop/nearby-mqtt/BrokerOptions.h"
#include "desktop/nearby-mqtt/BrokerProfile.h"
#include "desktop/nearby-mqtt/BrokerWire.h"
#include "engine/Settings.h"

namespace {

int usage(const std::string& why) {
    std::cerr << "halma-broker-login: " << why << "\n"
              << "usage: halma-broker-login [--profile DIR] [--ca-file FILE] [--prefix P] "
                 "[--mqtt auto|5|3.1.1]\n"
                 "       mqtt://HOST[:PORT][,mqtt://HOST2[:PORT],...] USER   (password on stdin)\n";
    return 2;
}

// The first line of stdin, without its line end; empty when there is none.
std::string readPassword() {
    bool terminal = ::isatty(STDIN_FILENO) != 0;
    termios saved{};
    if (terminal) {
        std::cerr << "password: " << std::flush;
        ::tcgetattr(STDIN_FILENO, &saved);
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    std::string password;
    if (!std::getline(std::cin, password)) password.clear();
    if (!password.empty() && password.back() == '\r') password.pop_back();
    if (terminal) {
        ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        std::cerr << "\n";
    }
    return password;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string profile;
    std::string caFile;
    std::string prefix;
    std::string version;
    std::vector<std::string> positional;
    for (size_t i = 0; i < args.size(); ++i) {
        bool takesValue = args[i] == "--profile" || args[i] == "--ca-file" ||
                          args[i] == "--prefix" || args[i] == "--mqtt";
        if (takesValue && i + 1 >= args.size()) return usage(args[i] + " wants a value");
        if (args[i] == "--profile") {
            profile = args[++i];
        } else if (args[i] == "--ca-file") {
            caFile = args[++i];
        } else if (args[i] == "--prefix") {
            prefix = args[++i];
        } else if (args[i] == "--mqtt") {
            version = args[++i];
        } else {
            positional.push_back(args[i]);
        }
    }
    if (positional.size() != 2) return usage("wants a broker address and a user name");
    desktop::BrokerList brokers;
    std::string error;
    if (!desktop::parseBrokerList(positional[0], brokers, error, "the broker address")) {
        return usage(error);
    }
    const std::string& user = positional[1];
    if (user != "-" && !desktop::isValidClientId(user)) {
        return usage(
            "a user name is 1 to 64 of A-Z a-z 0-9 . _ - (on a nats-server cluster "
            "without '.')");
    }
    desktop::MqttVersion parsedVersion;
    if (!version.empty() && !desktop::parseMqttVersion(version, parsedVersion)) {
        return usage("--mqtt wants auto, 5 or 3.1.1");
    }
    if (!prefix.empty() && !desktop::isValidTopicPrefix(prefix)) {
        return usage("a prefix is 1 to 64 visible characters without + # or empty levels");
    }

    // The password before anything is stored: none, and nothing changes.
    std::string password;
    if (user != "-") {
        password = readPassword();
        if (password.empty()) {
            return usage("no password on stdin (its first line; USER - stores no account)");
        }
    }

    engine::Settings& store = engine::Settings::shared();
    store.open(profile.empty() ? engine::Settings::dirFromArgs({})
                               : std::filesystem::path(profile));
    namespace K = desktop::BrokerKeys;
    store.setString(K::ADDRESS, desktop::brokerListText(brokers));
    if (user == "-") {
        store.remove(K::USER);
        store.remove(K::PASSWORD);
    } else {
        store.setString(K::USER, user);
        store.setString(K::PASSWORD, password);
    }
    if (!caFile.empty()) store.setString(K::CA_FILE, caFile);
    if (!prefix.empty()) store.setString(K::PREFIX, prefix);
    if (!version.empty()) store.setString(K::MQTT_VERSION, version);
    if (!store.flush()) {
        std::cerr << "halma-broker-login: cannot write " << store.dir().string() << "\n";
        return 1;
    }
    std::cout << "stored " << desktop::brokerListText(brokers)
              << (user == "-" ? "" : " for " + user) << " in "
              << (store.dir() / engine::Settings::FILE_NAME).string() << "\n";
    return 0;
}
