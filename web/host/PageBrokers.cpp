/*
 * Reads the page's list of room servers and writes an address back as the URL to open.
 * parsePageBrokers() cuts the text at its commas and has parseOne() check each piece, then checks
 * that the pieces agree on TLS. On failure the list may still hold the addresses read so far, so
 * callers must go by the result.
 */
#include "web/host/PageBrokers.h"

namespace web {

namespace {

constexpr const char* PATH = "/mqtt";
constexpr uint16_t DEFAULT_WS_PORT = 80;
constexpr uint16_t DEFAULT_WSS_PORT = 443;

bool parseOne(std::string_view text, desktop::BrokerAddress& broker, std::string& error) {
    const std::string shown(text);
    if (text.rfind("wss://", 0) == 0) {
        broker.tls = true;
        text.remove_prefix(6);
    } else if (text.rfind("ws://", 0) == 0) {
        broker.tls = false;
        text.remove_prefix(5);
    } else {
        error = "a room server for the browser is ws://HOST[:PORT] or wss://HOST[:PORT], not \"" +
                shown + "\"";
        return false;
    }
    // The path is optional and is dropped here, as pageBrokerUrl() adds it again. Any other path
    // leaves a '/' in the text, which the port or host check below refuses.
    if (text.size() >= 5 && text.substr(text.size() - 5) == PATH) text.remove_suffix(5);
    if (!text.empty() && text.back() == '/') text.remove_suffix(1);
    std::string_view host = text;
    broker.port = broker.tls ? DEFAULT_WSS_PORT : DEFAULT_WS_PORT;
    if (const size_t colon = text.rfind(':'); colon != std::string_view::npos) {
        host = text.substr(0, colon);
        const std::string_view digits = text.substr(colon + 1);
        long port = 0;
        for (char c : digits) {
            // Testing port before the next digit keeps it from overflowing on long input: "700001"
            // stops at its sixth digit, when port is 70000. "70000" itself ends the loop and is
            // refused by the range check.
            if (c < '0' || c > '9' || port > 65535) {
                port = -1;
                break;
            }
            port = port * 10 + (c - '0');
        }
        if (digits.empty() || port < 1 || port > 65535) {
            error = "no port in \"" + shown + "\"";
            return false;
        }
        broker.port = static_cast<uint16_t>(port);
    }
    // A host name or an IPv4 address: letters, digits, '.' and '-' only (no credentials, no path).
    if (host.empty() || host.size() > 253) {
        error = "no host in \"" + shown + "\"";
        return false;
    }
    for (char c : host) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '.' || c == '-';
        if (!ok) {
            error = "not a host name in \"" + shown + "\"";
            return false;
        }
    }
    broker.host = std::string(host);
    return true;
}

}  // namespace

std::string pageBrokerUrl(const desktop::BrokerAddress& broker) {
    return std::string(broker.tls ? "wss://" : "ws://") + broker.host + ":" +
           std::to_string(broker.port) + PATH;
}

bool parsePageBrokers(std::string_view text, desktop::BrokerList& brokers, std::string& error) {
    brokers.clear();
    if (text.empty()) {
        error = "no room server";
        return false;
    }
    // Every piece between commas is an address, an empty one too (and refused).
    for (;;) {
        const size_t comma = text.find(',');
        desktop::BrokerAddress broker;
        // Without a comma left, substr(0, npos) takes the whole rest. After a trailing comma the
        // rest is empty, which parseOne() refuses for want of a scheme.
        if (!parseOne(text.substr(0, comma), broker, error)) return false;
        brokers.push_back(broker);
        if (brokers.size() > desktop::MAX_BROKERS) {
            error = "more than 16 room servers";
            return false;
        }
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    for (const desktop::BrokerAddress& broker : brokers) {
        // front() exists here, since the loop above ends normally only after adding an address.
        if (broker.tls != brokers.front().tls) {
            error = "the room servers are all ws:// or all wss://";
            return false;
        }
    }
    return true;
}

}  // namespace web
