#pragma once
// The room master's side of a room, on the network thread: answers probes with the room's
// advert, accepts clients up to the cap, gives each an opaque endpoint id, carries messages and
// keeps the room's player list so that a lost client is reported by its place in the game's
// roster. Every client's messages are charged to its own relay allowance as they arrive (see
// DEFAULT_RELAY_RATE): one that writes faster is dropped before its burst reaches anyone.
//
// The player list mirrors the roster the game builds from new-player messages: the master is
// index 0, each client enters when its first new-player message arrives (the game appends a
// player on it, and takes one per device), and a lost client leaves a gap only once the game has
// started; before that the list closes up. Once started, a connection without a player is closed:
// the game takes no new players.
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "desktop/nearby/Asio.h"
#include "desktop/nearby/DiscoveryDatagram.h"
#include "desktop/nearby/FramedConnection.h"
#include "desktop/nearby/NearbyEventQueue.h"
#include "desktop/nearby/NearbySettings.h"
#include "desktop/nearby/RoomLimits.h"
#include "desktop/nearby/RoomPlayerList.h"

namespace desktop {

// After a failed accept (out of file descriptors, say) the next one waits, from the first to the
// last of these, doubling each time, instead of spinning on a listener that stays ready.
constexpr std::chrono::milliseconds FIRST_ACCEPT_RETRY{50};
constexpr std::chrono::milliseconds LAST_ACCEPT_RETRY{1000};

class RoomHost {
  public:
    RoomHost(asio::io_context& io, const NearbySettings& settings, NearbyEventQueue& events);

    // Opens the room: a TCP listener (RoomListener.h) and the probe responder on the discovery
    // port. Answers false (and holds nothing open) when either cannot be opened.
    bool open(const std::string& serviceId, const std::string& roomName, const std::string& roomId,
              uint64_t session);
    // Ends the room and every connection, without reporting them lost.
    void close();
    bool isOpen() const { return open_; }

    void setStarted(bool started);
    // No new clients from now on; connected ones stay.
    void closeToNewClients() { closedToNew_ = true; }
    void setMaxClients(int count) { maxClients_ = count; }

    void sendToAll(std::string_view message);
    // False when no connected client has that endpoint id.
    bool sendTo(const std::string& endpointId, std::string_view message);
    void relay(std::string_view message, const std::string& exceptEndpointId);
    // Disconnects that client as this device's own decision: no loss is reported.
    bool removeClient(const std::string& endpointId);

    void heartbeat(FramedConnection::Clock::time_point now);

    uint16_t tcpPort() const { return tcpPort_; }
    uint16_t discoveryPort() const { return discoveryPort_; }

  private:
    struct Guest {
        std::string endpointId;
        std::shared_ptr<FramedConnection> link;
        asio::ip::address from;
        bool welcomed = false;
        // Connected, then welcomed: the start of the handshake and of the announce deadline.
        FramedConnection::Clock::time_point since;
    };

    void acceptNext();
    void acceptLater(const asio::error_code& error);
    void admit(asio::ip::tcp::socket socket);
    // Closes pending connections past the handshake deadline and welcomed ones that never
    // announced a player within the announce deadline; neither is reported to the game.
    void closeLingering(FramedConnection::Clock::time_point now);
    void evictOnePending();
    bool isPlayer(const std::string& endpointId) const;
    void receiveProbe();
    void onFrame(std::string endpointId, Frame&& frame);
    void welcome(Guest& guest, const std::string& helloPayload);
    void onLost(std::string endpointId, const std::string& why);
    // Removes the guest; answers its player index, or -1 when it never entered the list.
    int dropGuest(const std::string& endpointId);
    Guest* findGuest(const std::string& endpointId);
    // The links of welcomed guests but one. A copy: a heartbeat or a send may find a peer lost,
    // which removes its guest from guests_.
    std::vector<std::shared_ptr<FramedConnection>> welcomedLinks(
        const std::string& exceptEndpointId = {}) const;
    size_t welcomedCount() const;
    void log(const std::string& text);

    asio::io_context& io_;
    const NearbySettings& settings_;
    NearbyEventQueue& events_;
    asio::ip::tcp::acceptor acceptor_;
    asio::steady_timer acceptRetry_;
    std::chrono::milliseconds acceptBackoff_ = FIRST_ACCEPT_RETRY;
    asio::ip::udp::socket responder_;
    std::array<char, MAX_DATAGRAM_BYTES + 1> datagram_{};
    asio::ip::udp::endpoint probeSender_;

    bool open_ = false;
    bool started_ = false;
    bool closedToNew_ = false;
    int maxClients_ = DEFAULT_MAX_CLIENTS;
    uint64_t session_ = 0;
    uint64_t generation_ = 0;  // tells completions of an earlier room from this one's
    unsigned nextEndpoint_ = 1;
    std::string serviceId_;
    std::string advert_;
    std::vector<Guest> guests_;
    RoomPlayerList players_;
    PeerRateBudget relayBudget_;  // per endpoint id
    std::atomic<uint16_t> tcpPort_{0};
    std::atomic<uint16_t> discoveryPort_{0};
};

}  // namespace desktop
