#pragma once
// The room master's TCP listener, on the port a firewall can be opened for: the one the
// settings name (NearbySettings::roomPort), or by default the discovery port + 1 (41724 beside
// 41723). When the default port is taken (another room master on this machine) a free port is
// taken instead, and said in the log; a port the player named must be free or the room does not
// open.
#include <optional>
#include <string>

#include "desktop/nearby/Asio.h"
#include "desktop/nearby/NearbySettings.h"

namespace desktop {

// The port a room master listens on by default, 0 (any free port) when there is none.
uint16_t defaultRoomPort(uint16_t discoveryPort);

// Opens, binds and listens; the error when that failed. `note` gets a line for the log when the
// listener is not on the port asked for.
asio::error_code openRoomListener(asio::ip::tcp::acceptor& acceptor, const NearbySettings& settings,
                                  std::string& note);

}  // namespace desktop
