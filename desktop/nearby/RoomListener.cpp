/*
 * Opens the room master's listener in one or two tries: a port from the settings gets a single
 * try, the default port a second one on whatever port the system gives.
 */
#include "desktop/nearby/RoomListener.h"

namespace desktop {

namespace {

// Each step runs only if those before it succeeded. A failure closes the acceptor, since an open
// one could not be opened again for a second try.
asio::error_code listenOn(asio::ip::tcp::acceptor& acceptor, uint16_t port) {
    asio::error_code error, ignored;
    const asio::ip::tcp::endpoint at(asio::ip::address_v4::any(), port);
    acceptor.open(at.protocol(), error);
    // A room closed a moment ago leaves its port in TIME_WAIT; the next room may take it.
    if (!error) acceptor.set_option(asio::socket_base::reuse_address(true), error);
    if (!error) acceptor.bind(at, error);
    if (!error) acceptor.listen(asio::socket_base::max_listen_connections, error);
    if (error) acceptor.close(ignored);
    return error;
}

}  // namespace

uint16_t defaultRoomPort(uint16_t discoveryPort) {
    // 65535 has no port after it: adding 1 would wrap to 0.
    if (discoveryPort == 0 || discoveryPort == UINT16_MAX) return 0;
    return static_cast<uint16_t>(discoveryPort + 1);
}

asio::error_code openRoomListener(asio::ip::tcp::acceptor& acceptor, const NearbySettings& settings,
                                  std::string& note) {
    note.clear();
    if (settings.roomPort) return listenOn(acceptor, *settings.roomPort);
    const uint16_t port = defaultRoomPort(settings.discoveryPort);
    asio::error_code error = listenOn(acceptor, port);
    if (error && port != 0) {
        // Read before the second try overwrites the error.
        const std::string why = error.message();
        error = listenOn(acceptor, 0);
        if (!error) {
            asio::error_code ignored;
            note = "TCP port " + std::to_string(port) + " is taken (" + why + "): the room is on " +
                   std::to_string(acceptor.local_endpoint(ignored).port()) + " instead";
        }
    }
    return error;
}

}  // namespace desktop
