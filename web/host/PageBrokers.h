#pragma once
// The page's room servers: the WebSocket listeners of MQTT brokers, as the page's address or its
// <html data-broker> names them. No network here, so that the parser is tested natively too.
#include <string>
#include <string_view>

#include "desktop/nearby-mqtt/BrokerOptions.h"

namespace web {

// Broker addresses of the page: "ws://HOST[:PORT][/mqtt]" or "wss://...", several separated by
// commas (the nodes of one cluster, at most 16). Port 80 or 443 unless given. False, with a line
// for the player, for anything else (credentials in the address among it).
bool parsePageBrokers(std::string_view text, desktop::BrokerList& brokers, std::string& error);

// ws://HOST:PORT/mqtt or wss://..., what the page's WebSocket opens.
std::string pageBrokerUrl(const desktop::BrokerAddress& broker);

}  // namespace web
