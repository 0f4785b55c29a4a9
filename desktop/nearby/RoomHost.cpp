/*
 * Runs a room over a TCP acceptor for clients and a UDP responder for discovery. A connection goes
 * from acceptNext to admit as a pending guest, its hello goes to welcome, and later messages are
 * charged to its budget, noted in players_ and queued for the game. Guests, players and budgets
 * are tied together by endpoint id, and dropGuest removes an id from all three. A room must be
 * opened before it can take guests; close raises generation_, so accept, retry and probe handlers
 * of an earlier room do nothing.
 */
#include "desktop/nearby/RoomHost.h"

#include <algorithm>
#include <map>

#include "desktop/nearby/RoomListener.h"

namespace desktop {

RoomHost::RoomHost(asio::io_context& io, const NearbySettings& settings, NearbyEventQueue& events)
    : io_(io),
      settings_(settings),
      events_(events),
      acceptor_(io),
      acceptRetry_(io),
      responder_(io),
      relayBudget_(settings.relayRate) {}

bool RoomHost::open(const std::string& serviceId, const std::string& roomName,
                    const std::string& roomId, uint64_t session) {
    // Releases an earlier room's sockets before binding again and starts with no guests or
    // players.
    close();
    std::string portNote;
    asio::error_code error = openRoomListener(acceptor_, settings_, portNote);
    asio::ip::udp::endpoint answerAt(asio::ip::address_v4::any(), settings_.discoveryPort);
    if (!error) responder_.open(answerAt.protocol(), error);
    // Has to come before bind to affect it.
    if (!error) responder_.set_option(asio::socket_base::reuse_address(true), error);
    if (!error) responder_.set_option(asio::socket_base::broadcast(true), error);
    if (!error) responder_.bind(answerAt, error);
    // Keeps an answer to a probe from blocking the network thread on a full send buffer.
    if (!error) responder_.non_blocking(true, error);
    if (error) {
        // Set before logging so that the failure is recorded under the session being opened.
        session_ = session;
        log("cannot open the room: " + error.message());
        close();
        return false;
    }
    open_ = true;
    started_ = false;
    closedToNew_ = false;
    session_ = session;
    ++generation_;
    serviceId_ = serviceId;
    // The advert needs the port in actual use, so it is read back from the listener before the
    // advert is encoded. The responder's port is read back too, since the system picks one when
    // the setting is 0.
    tcpPort_ = acceptor_.local_endpoint(error).port();
    if (!portNote.empty()) log(portNote);
    discoveryPort_ = responder_.local_endpoint(error).port();
    advert_ = encodeAdvert({serviceId, roomId, tcpPort_, roomName});
    acceptNext();
    receiveProbe();
    return true;
}

// The client cap and the endpoint counter keep their values, so the next room has the same cap and
// does not start again at client-1.
void RoomHost::close() {
    ++generation_;
    asio::error_code ignored;
    acceptor_.close(ignored);
    acceptRetry_.cancel();
    acceptBackoff_ = FIRST_ACCEPT_RETRY;
    responder_.close(ignored);
    for (Guest& guest : guests_) guest.link->close();
    // With the guests gone, a late frame or loss callback finds no matching id and reports
    // nothing.
    guests_.clear();
    players_.clear();
    relayBudget_.reset();
    open_ = false;
    started_ = false;
    closedToNew_ = false;
    tcpPort_ = 0;
    discoveryPort_ = 0;
}

void RoomHost::setStarted(bool started) {
    started_ = started;
    if (!started_) return;
    // A started game takes no new players: a client still without one has no place in it.
    for (Guest& guest : guests_) {
        if (guest.welcomed && !isPlayer(guest.endpointId)) {
            log("closed " + guest.endpointId + ": not a player of the started game");
            guest.link->close();
            // Lets the erase below remove the guest once its link is closed, and keeps a later
            // loss callback from reporting it. Pending guests with open links stay, and their
            // hello is refused as long as the game is started.
            guest.welcomed = false;
        }
    }
    std::erase_if(guests_,
                  [](const Guest& guest) { return !guest.welcomed && !guest.link->isOpen(); });
}

void RoomHost::sendToAll(std::string_view message) {
    for (auto& link : welcomedLinks()) link->send(FrameType::MESSAGE, message);
}

bool RoomHost::sendTo(const std::string& endpointId, std::string_view message) {
    Guest* guest = findGuest(endpointId);
    if (guest == nullptr || !guest->welcomed) return false;
    guest->link->send(FrameType::MESSAGE, message);
    // True means that the message was handed to the link, not that the client received it.
    return true;
}

void RoomHost::relay(std::string_view message, const std::string& exceptEndpointId) {
    for (auto& link : welcomedLinks(exceptEndpointId)) link->send(FrameType::MESSAGE, message);
}

bool RoomHost::removeClient(const std::string& endpointId) {
    Guest* guest = findGuest(endpointId);
    if (guest == nullptr) return false;
    // Closed first, because dropGuest destroys the Guest that this pointer refers to. A later loss
    // callback then finds no guest.
    guest->link->close();
    dropGuest(endpointId);
    return true;
}

void RoomHost::heartbeat(FramedConnection::Clock::time_point now) {
    if (!open_) return;
    // Runs before the heartbeats, so that links closed for a missed deadline are no longer among
    // the welcomed ones.
    closeLingering(now);
    for (auto& link : welcomedLinks()) link->heartbeat(now, settings_.peerTimeout);
}

void RoomHost::closeLingering(FramedConnection::Clock::time_point now) {
    for (Guest& guest : guests_) {
        // The field since holds the connection time here and the welcome time in the next branch,
        // so each deadline runs from its own start.
        if (!guest.welcomed && now - guest.since > settings_.handshakeTimeout) {
            guest.link->close();
        } else if (guest.welcomed && guest.link->isOpen() && !isPlayer(guest.endpointId) &&
                   now - guest.since > settings_.announceTimeout) {
            log("closed " + guest.endpointId + ": joined but never announced a player");
            guest.link->close();
            guest.welcomed = false;  // it held no place in the game: nothing to report
        }
    }
    // A welcomed guest whose link closed is still waiting for its loss to be reported.
    std::erase_if(guests_,
                  [](const Guest& guest) { return !guest.welcomed && !guest.link->isOpen(); });
}

// Makes room at the expense of the address with the largest number of pending connections. If one
// address has five and another has one, the first loses its oldest; on a tie, the earliest
// connection among the tied addresses goes.
void RoomHost::evictOnePending() {
    std::map<asio::ip::address, size_t> pendingFrom;
    for (const Guest& guest : guests_) {
        if (!guest.welcomed) ++pendingFrom[guest.from];
    }
    size_t most = 0;
    for (const auto& [address, count] : pendingFrom) most = std::max(most, count);
    // guests_ is in the order of connection: the first match is that address's oldest.
    for (Guest& guest : guests_) {
        if (!guest.welcomed && pendingFrom[guest.from] == most) {
            guest.link->close();
            std::string id = guest.endpointId;
            dropGuest(id);
            return;
        }
    }
}

bool RoomHost::isPlayer(const std::string& endpointId) const {
    return players_.contains(endpointId);
}

std::vector<std::shared_ptr<FramedConnection>> RoomHost::welcomedLinks(
    const std::string& exceptEndpointId) const {
    std::vector<std::shared_ptr<FramedConnection>> links;
    for (const Guest& guest : guests_) {
        // The default empty id excludes nobody, because admit gives every guest an id beginning
        // with "client-".
        if (guest.welcomed && guest.endpointId != exceptEndpointId) links.push_back(guest.link);
    }
    return links;
}

void RoomHost::acceptNext() {
    uint64_t generation = generation_;
    acceptor_.async_accept(
        [this, generation](const asio::error_code& error, asio::ip::tcp::socket socket) {
            if (generation != generation_ || !open_) return;
            if (error) {
                // An abort means that the accept was cancelled, so it is not retried; other errors
                // wait before the next attempt.
                if (error != asio::error::operation_aborted) acceptLater(error);
                return;
            }
            acceptBackoff_ = FIRST_ACCEPT_RETRY;
            admit(std::move(socket));
            acceptNext();
        });
}

void RoomHost::acceptLater(const asio::error_code& error) {
    log("cannot accept a connection (" + error.message() + "); trying again in " +
        std::to_string(acceptBackoff_.count()) + " ms");
    uint64_t generation = generation_;
    acceptRetry_.expires_after(acceptBackoff_);
    // Doubled after the timer is set, so the current wait matches the logged one. Repeated
    // failures wait 50, 100, 200, 400, 800 and then 1000 ms; a successful accept returns to 50.
    acceptBackoff_ = std::min(acceptBackoff_ * 2, LAST_ACCEPT_RETRY);
    acceptRetry_.async_wait([this, generation](const asio::error_code& cancelled) {
        if (cancelled || generation != generation_ || !open_) return;
        acceptNext();
    });
}

void RoomHost::admit(asio::ip::tcp::socket socket) {
    // Expired connections go first, so that they do not cause a pending guest to be evicted
    // needlessly.
    closeLingering(FramedConnection::Clock::now());
    // Welcomed guests are a subset of guests_, so the subtraction cannot wrap.
    if (guests_.size() - welcomedCount() >= MAX_PENDING_CLIENTS) evictOnePending();
    Guest guest;
    asio::error_code error;
    guest.from = socket.remote_endpoint(error).address();
    if (error) return;  // gone already
    guest.endpointId = "client-" + std::to_string(nextEndpoint_++);
    guest.link = std::make_shared<FramedConnection>(std::move(socket));
    guest.since = FramedConnection::Clock::now();
    std::string id = guest.endpointId;
    // Stored before the link starts, so that its callbacks can find the guest. They capture the id
    // rather than a pointer because changes to guests_ move or destroy its elements.
    guests_.push_back(guest);
    guest.link->start([this, id](Frame&& frame) { onFrame(id, std::move(frame)); },
                      [this, id](const std::string& why) { onLost(id, why); });
}

void RoomHost::receiveProbe() {
    uint64_t generation = generation_;
    responder_.async_receive_from(
        asio::buffer(datagram_), probeSender_,
        [this, generation](const asio::error_code& error, size_t size) {
            if (generation != generation_ || !open_) return;
            if (error == asio::error::operation_aborted) return;
            if (!error) {
                // Started and closed rooms stay silent instead of sending a refusal. So does a
                // room whose advert is too long: a 120-byte advert does not answer a 100-byte
                // probe.
                ParsedDatagram parsed = parseDatagram(std::string_view(datagram_.data(), size));
                // An answer is never larger than its probe, so that a probe with a forged
                // sender cannot make this device send someone more than it was sent.
                if (parsed.kind == DatagramKind::PROBE && parsed.serviceId == serviceId_ &&
                    !started_ && !closedToNew_ && advert_.size() <= size) {
                    asio::error_code ignored;
                    responder_.send_to(asio::buffer(advert_), probeSender_, 0, ignored);
                }
            }
            // Waits until the answer is sent, because the next receive overwrites datagram_ and
            // probeSender_.
            receiveProbe();
        });
}

// Takes the id by value so that it stays valid while the guest is dropped. Frames for a guest
// already removed are ignored.
void RoomHost::onFrame(std::string endpointId, Frame&& frame) {
    Guest* guest = findGuest(endpointId);
    if (guest == nullptr) return;
    // Before the welcome, a frame other than a hello ends the connection without a report. After
    // it, a second hello falls to the default case and counts as a loss.
    if (!guest->welcomed) {
        if (frame.type == FrameType::HELLO) {
            welcome(*guest, frame.payload);
        } else {
            guest->link->close();
            dropGuest(endpointId);
        }
        return;
    }
    switch (frame.type) {
        case FrameType::PING:
            return;
        case FrameType::MESSAGE: {
            if (started_ && !isPlayer(endpointId)) {
                // Joined before the start but never announced a player: it has no seat.
                log("closed " + endpointId + ": not a player of the started game");
                guest->link->close();
                dropGuest(endpointId);
                return;
            }
            // Charged before the game sees it, let alone relays it to everyone.
            if (!relayBudget_.charge(endpointId, FRAME_HEADER_BYTES + 1 + frame.payload.size(),
                                     FramedConnection::Clock::now())) {
                // Going over the allowance ends the connection instead of skipping one message.
                // Since onLost removes the guest, a further loss callback for it reports nothing.
                guest->link->close();
                onLost(endpointId, "sends faster than the room relays");
                return;
            }
            // Must run before the payload is moved into the event, and enters a new player before
            // the game can see the message that announces it.
            players_.noteMessage(endpointId, frame.payload);
            NearbyEvent event;
            event.kind = NearbyEvent::Kind::MESSAGE_RECEIVED;
            event.text = endpointId;
            event.message = std::move(frame.payload);
            event.session = session_;
            // A message the queue does not take costs the client its connection, so the game is
            // not left with a silent gap in that client's messages.
            if (!events_.push(std::move(event))) {
                guest->link->close();
                onLost(endpointId, "the game does not take its messages");
            }
            return;
        }
        default:
            guest->link->close();
            onLost(endpointId, "unexpected frame");
            return;
    }
}

void RoomHost::welcome(Guest& guest, const std::string& helloPayload) {
    std::string serviceId;
    int version = 0;
    std::string refusal;
    // The first reason found is the one sent: a client of another version is told so even when the
    // room is also full.
    if (!parseHello(helloPayload, serviceId, version) || serviceId != serviceId_ ||
        version != NEARBY_PROTOCOL_VERSION) {
        refusal = "another service or version";
    } else if (started_ || closedToNew_) {
        // This guest is not welcomed yet and does not count itself: a cap of 3 admits a client
        // when two are welcomed and refuses it at three. A negative cap becomes 0, as the cast
        // would otherwise make it huge.
        refusal = "room closed";
    } else if (welcomedCount() >= static_cast<size_t>(std::max(maxClients_, 0))) {
        refusal = "room full";
    }
    if (!refusal.empty()) {
        log("refused a client: " + refusal);
        guest.link->send(FrameType::REFUSE, refusal);
        // Give the refusal a moment to leave before closing; the client closes on it anyway.
        auto link = guest.link;
        // The link and id are copied because dropGuest destroys the guest that this reference
        // names. Dropping it now frees its pending place during the wait.
        std::string id = guest.endpointId;
        dropGuest(id);
        auto timer = std::make_shared<asio::steady_timer>(io_, std::chrono::milliseconds(200));
        // The handler holds the timer and the link, keeping both alive until the delay ends.
        timer->async_wait([link, timer](const asio::error_code&) { link->close(); });
        return;
    }
    guest.welcomed = true;
    // Restarts the clock, so that the time spent on the handshake does not count against the
    // announce deadline.
    guest.since = FramedConnection::Clock::now();
    guest.link->send(FrameType::WELCOME, {});
    NearbyEvent event;
    event.kind = NearbyEvent::Kind::ACCEPTING_CLIENT;
    event.text = guest.endpointId;
    event.session = session_;
    events_.push(std::move(event));
}

void RoomHost::onLost(std::string endpointId, const std::string& why) {
    Guest* guest = findGuest(endpointId);
    if (guest == nullptr) return;
    // Read before dropGuest destroys the guest. A pending guest goes unreported, a welcomed one
    // without a player is just logged, and a player's loss reaches the game with its index.
    bool welcomed = guest->welcomed;
    int index = dropGuest(endpointId);
    if (!welcomed) return;
    log("lost " + endpointId + ": " + why);
    if (index < 0) return;  // never took part: the game has no player for it
    NearbyEvent event;
    event.kind = NearbyEvent::Kind::DISCONNECTED;
    event.number = index;
    event.session = session_;
    events_.push(std::move(event));
}

int RoomHost::dropGuest(const std::string& endpointId) {
    relayBudget_.forget(endpointId);
    // The id is used again after this erase, so callers must not pass a reference to the guest's
    // own endpointId; evictOnePending and welcome copy it first.
    std::erase_if(guests_, [&](const Guest& guest) { return guest.endpointId == endpointId; });
    // The flag decides whether a gap stays: with clients at 1 and 2, losing the first before the
    // start moves the other to 1, while after the start it remains at 2.
    return players_.remove(endpointId, started_);
}

// The pointer holds until guests_ next gains or loses an element; null means that the guest has
// already gone.
RoomHost::Guest* RoomHost::findGuest(const std::string& endpointId) {
    for (Guest& guest : guests_) {
        if (guest.endpointId == endpointId) return &guest;
    }
    return nullptr;
}

size_t RoomHost::welcomedCount() const {
    return static_cast<size_t>(
        std::count_if(guests_.begin(), guests_.end(), [](const Guest& g) { return g.welcomed; }));
}

void RoomHost::log(const std::string& text) {
    events_.pushLog("room: " + text, session_);
}

}  // namespace desktop
