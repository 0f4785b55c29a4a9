/*
 * Turns the text of a broker flag or setting into addresses, and addresses back into text. The
 * list parser cuts at commas and hands each piece to the address parser. Both fill a local value
 * and move it to the caller's variable only on success, so a failed call leaves the old value
 * alone and puts a line for the user in `error`.
 */
#include "desktop/nearby-mqtt/BrokerOptions.h"

namespace desktop {

namespace {

// The longest a DNS name can be in its text form.
constexpr size_t MAX_HOST_BYTES = 253;

bool isHostChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '-';
}

}  // namespace

std::string BrokerAddress::text() const {
    return std::string(tls ? "mqtts://" : "mqtt://") + host + ":" + std::to_string(port);
}

bool parseBrokerAddress(std::string_view text, BrokerAddress& address, std::string& error,
                        std::string_view what) {
    const std::string named(what);
    // Cut to 80 bytes so that a very long input does not swamp the message.
    const std::string shown = "'" + std::string(text.substr(0, 80)) + "'";
    BrokerAddress parsed;
    std::string_view rest;
    if (text.starts_with("mqtt://")) {
        rest = text.substr(7);
    } else if (text.starts_with("mqtts://")) {
        parsed.tls = true;
        parsed.port = DEFAULT_MQTTS_PORT;
        rest = text.substr(8);
    } else {
        error = named + " wants mqtt://HOST[:PORT] or mqtts://HOST[:PORT], not " + shown;
        return false;
    }
    // Only one slash is taken off. Any other stays in the host or the port and fails the checks
    // below.
    if (rest.ends_with("/")) rest.remove_suffix(1);
    // Tested before the split at ':', or "user:word@host" would be reported as a bad port with the
    // password echoed. This message leaves the text out for the same reason.
    if (rest.find('@') != std::string_view::npos) {
        error = named +
                " takes no user name or password: set desktop.nearby_broker_user and "
                "desktop.nearby_broker_password in the profile's settings.ini";
        return false;
    }
    std::string_view host = rest;
    size_t colon = rest.find(':');
    if (colon != std::string_view::npos) {
        host = rest.substr(0, colon);
        std::string_view port = rest.substr(colon + 1);
        uint32_t value = 0;
        // At most five digits keeps the value at 99999 or less, so the sum below cannot overflow;
        // 65536 to 99999 are then refused by range.
        bool ok = !port.empty() && port.size() <= 5;
        for (char c : port) {
            ok = ok && c >= '0' && c <= '9';
            if (ok) value = value * 10 + static_cast<uint32_t>(c - '0');
        }
        if (!ok || value == 0 || value > 65535) {
            error = named + ": " + shown + " wants a port from 1 to 65535 after ':'";
            return false;
        }
        parsed.port = static_cast<uint16_t>(value);
    }
    // The empty test comes first because front() on an empty view is undefined.
    bool hostOk = !host.empty() && host.size() <= MAX_HOST_BYTES && host.front() != '-';
    for (char c : host) hostOk = hostOk && isHostChar(c);
    if (!hostOk) {
        error = named + ": " + shown + " wants an IPv4 address or a host name";
        return false;
    }
    parsed.host = std::string(host);
    address = std::move(parsed);
    return true;
}

bool parseBrokerList(std::string_view text, BrokerList& brokers, std::string& error,
                     std::string_view what) {
    BrokerList parsed;
    while (true) {
        size_t comma = text.find(',');
        BrokerAddress address;
        if (!parseBrokerAddress(text.substr(0, comma), address, error, what)) return false;
        // Comparing with the first is enough, since each earlier address was compared with it too.
        if (!parsed.empty() && address.tls != parsed.front().tls) {
            error = std::string(what) + ": the brokers of a list are all mqtt:// or all mqtts://";
            return false;
        }
        parsed.push_back(std::move(address));
        if (parsed.size() > MAX_BROKERS) {
            error = std::string(what) + ": at most " + std::to_string(MAX_BROKERS) + " brokers";
            return false;
        }
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    brokers = std::move(parsed);
    return true;
}

std::string brokerListText(const BrokerList& brokers) {
    std::string text;
    for (const BrokerAddress& broker : brokers) {
        if (!text.empty()) text += ",";
        text += broker.text();
    }
    return text;
}

std::string brokerUsage() {
    return "  --nearby-broker mqtt://HOST[:PORT] | mqtts://HOST[:PORT] [,...]\n"
           "                    play rooms through this MQTT broker (or any node of this\n"
           "                    list) instead of the LAN\n"
           "                    (credentials come from the profile's settings only)\n";
}

}  // namespace desktop
