/*
 * Runs the master's side of a room. A device gets in by two steps: its hello puts it on the guest
 * list and starts a watch on its status, and once that status names this room it is welcomed. From
 * then on its messages reach the game as events, and the game's messages go out to welcomed guests
 * only. tick() finds guests that stall or vanish, and drop() takes a guest out of the guest list,
 * the player table and the relay budget together.
 */
#include "desktop/nearby-mqtt/BrokerRoomHost.h"

#include <algorithm>

#include "desktop/nearby/RoomLimits.h"

namespace desktop {

void BrokerRoomHost::open(const std::string& serviceId, const std::string& roomName,
                          const std::string& roomId, uint64_t createdMs) {
    // Says goodbye to the guests of an earlier room before its id is overwritten.
    close();
    open_ = true;
    started_ = false;
    closedToNew_ = false;
    serviceId_ = serviceId;
    roomName_ = roomName;
    roomId_ = roomId;
    createdMs_ = createdMs;
    publishStatus();
}

void BrokerRoomHost::close() {
    if (!open_) return;
    // Guests still waiting for their welcome get the goodbye too. No event is pushed for a room
    // closed from this side.
    for (const Guest& guest : guests_) {
        context_.send(guest.id, encodeBye());
        context_.unwatch(guest.id);
    }
    guests_.clear();
    players_.clear();
    relayBudget_.reset();
    context_.setStatus("");
    open_ = false;
}

void BrokerRoomHost::lostBroker() {
    if (!open_) return;
    // Read before the table is cleared below, as the events need the indices.
    std::vector<int> lost = players_.presentIndices();
    // With no players yet, a single event with number 0 still tells the game that the room is
    // gone.
    if (lost.empty()) lost.push_back(0);
    guests_.clear();
    players_.clear();
    relayBudget_.reset();
    open_ = false;
    for (int index : lost) {
        NearbyEvent event;
        event.kind = NearbyEvent::Kind::DISCONNECTED;
        event.number = index;
        context_.push(std::move(event));
    }
}

void BrokerRoomHost::resumed() {
    if (!open_) return;
    publishStatus();
    // The guest list is kept as it was, so welcomed guests stay welcomed and need not ask again.
    for (const Guest& guest : guests_) context_.watch(guest.id);
}

void BrokerRoomHost::setStarted(bool started) {
    if (!open_ || started == started_) return;
    started_ = started;
    publishStatus();
}

void BrokerRoomHost::closeToNewClients() {
    if (!open_ || closedToNew_) return;
    // Stays set until the next open(); nothing else reopens the room to newcomers.
    closedToNew_ = true;
    publishStatus();
}

void BrokerRoomHost::publishStatus() {
    // The same two flags make onEnvelope() refuse a hello, so a room stops being listed exactly
    // when it stops taking newcomers.
    bool listed = !started_ && !closedToNew_;
    context_.setStatus(listed ? encodeRoomStatus(serviceId_, roomId_, createdMs_, roomName_)
                              : encodePlayingStatus(roomId_));
}

void BrokerRoomHost::sendTo(Guest& guest, std::string_view envelope) {
    context_.send(guest.id, envelope);
    // Counts as the heartbeat, so tick() does not ping a guest that was just sent something.
    guest.lastSent = Clock::now();
}

void BrokerRoomHost::sendToAll(std::string_view message) {
    std::string envelope = encodeMessage(message);
    for (Guest& guest : guests_) {
        if (guest.welcomed) sendTo(guest, envelope);
    }
}

bool BrokerRoomHost::sendTo(const std::string& endpointId, std::string_view message) {
    Guest* guest = find(endpointId);
    // A guest that is known but not yet welcomed is treated like an unknown one.
    if (guest == nullptr || !guest->welcomed) return false;
    sendTo(*guest, encodeMessage(message));
    return true;
}

void BrokerRoomHost::relay(std::string_view message, const std::string& exceptEndpointId) {
    std::string envelope = encodeMessage(message);
    for (Guest& guest : guests_) {
        if (guest.welcomed && guest.id != exceptEndpointId) sendTo(guest, envelope);
    }
}

bool BrokerRoomHost::removeClient(const std::string& endpointId) {
    if (find(endpointId) == nullptr) return false;
    // The goodbye goes out before drop() ends the watch. Passing false means that no disconnect
    // event follows.
    context_.send(endpointId, encodeBye());
    drop(endpointId, "removed", false);
    return true;
}

void BrokerRoomHost::onEnvelope(const std::string& from, const Envelope& envelope) {
    Guest* guest = find(from);
    using Kind = Envelope::Kind;
    // The order of these cases matters: a known guest is handled before the closed and full
    // checks, so a welcomed client that repeats its hello in a full or started room gets its
    // welcome again, not a refusal. A guest still waiting gets no answer to a repeat.
    if (envelope.kind == Kind::HELLO) {
        if (!open_ || envelope.roomId != roomId_ || envelope.serviceId != serviceId_) {
            refuse(from, "no such room");
        } else if (guest != nullptr) {
            if (guest->welcomed) context_.send(from, encodeWelcome(roomId_));  // asked twice
        } else if (started_ || closedToNew_) {
            refuse(from, "room closed");
        } else if (welcomedCount() >= static_cast<size_t>(std::max(maxClients_, 0))) {
            // Only welcomed guests count against the limit. A negative limit is raised to 0 and so
            // admits nobody; cast directly, it would become a huge number.
            refuse(from, "room full");
        } else if (guests_.size() - welcomedCount() >= MAX_PENDING_CLIENTS) {
            // Guests waiting for their welcome have a limit of their own, so hellos alone cannot
            // grow the list without bound. The sender gets no reply and may ask again.
            context_.log("hello from " + from + " dropped: too many joining at once");
        } else {
            auto now = Clock::now();
            guests_.push_back({from, false, now, now, now});
            context_.watch(from);  // welcomed once its status names this room
        }
        return;
    }
    if (guest == nullptr || !guest->welcomed) {
        context_.log("dropped an envelope from " + from + ": not in the room");
        return;
    }
    // Any envelope from a welcomed guest counts as a sign of life, even one of a kind that is
    // dropped below.
    guest->lastHeard = Clock::now();
    switch (envelope.kind) {
        case Kind::PING:
            return;
        case Kind::MESSAGE: {
            if (started_ && !players_.contains(from)) {
                // Joined before the start but never announced a player: it has no seat.
                context_.send(from, encodeBye());
                drop(from, "not a player of the started game", false);
                return;
            }
            // Charged before the game sees it, let alone relays it to everyone.
            if (!relayBudget_.charge(from, envelope.text.size(), Clock::now())) {
                context_.send(from, encodeBye());
                drop(from, "sends faster than the room relays", true);
                return;
            }
            players_.noteMessage(from, envelope.text);
            NearbyEvent event;
            event.kind = NearbyEvent::Kind::MESSAGE_RECEIVED;
            event.text = from;
            event.message = envelope.text;
            if (!context_.push(std::move(event))) {
                context_.send(from, encodeBye());
                drop(from, "the game does not take its messages", true);
            }
            return;
        }
        case Kind::BYE:
            drop(from, "left the room", true);
            return;
        default:
            context_.log("dropped an envelope from " + from + ": not one a client sends");
            return;
    }
}

void BrokerRoomHost::onStatus(const std::string& from, const DeviceStatus& status) {
    Guest* guest = find(from);
    if (guest == nullptr) return;
    // All three must match. A status left over from an earlier room of this same master fails on
    // the room id.
    bool inThisRoom = status.kind == DeviceStatus::Kind::CLIENT && status.masterId == context_.me &&
                      status.roomId == roomId_;
    if (inThisRoom) {
        guest->goneSince.reset();
        if (guest->welcomed) return;
        guest->welcomed = true;
        // The time restarts here, so the announce timeout runs from the welcome and not from the
        // hello: welcomed at 3 s with a 10 s timeout, a guest that announces no player is dropped
        // after 13 s.
        guest->since = guest->lastHeard = Clock::now();
        sendTo(*guest, encodeWelcome(roomId_));
        NearbyEvent event;
        event.kind = NearbyEvent::Kind::ACCEPTING_CLIENT;
        event.text = from;
        context_.push(std::move(event));
        return;
    }
    bool gone = status.kind == DeviceStatus::Kind::GONE;
    // Only welcomed guests get the grace period; one still waiting is dropped at once.
    if (gone && guest->welcomed && goneGrace_ > Clock::duration::zero()) {
        // A repeated notice keeps the first time, so the grace period cannot be stretched.
        if (!guest->goneSince) guest->goneSince = Clock::now();
        return;
    }
    drop(from, gone ? "gone from the broker" : "in another room", true);
}

void BrokerRoomHost::tick(Clock::time_point now, const Periods& periods) {
    // Collected first: dropping a guest changes guests_.
    std::vector<std::string> late;
    std::vector<std::string> mute;
    std::vector<std::string> silent;
    std::vector<std::string> gone;
    for (Guest& guest : guests_) {
        // The tests run in order and a guest lands in at most one list, so it is dropped for one
        // reason only. A guest noted as gone but still within its grace goes on to the other
        // tests.
        if (guest.goneSince && now - *guest.goneSince > goneGrace_) {
            gone.push_back(guest.id);
        } else if (!guest.welcomed) {
            if (now - guest.since > periods.joinTimeout) late.push_back(guest.id);
        } else if (!players_.contains(guest.id) && now - guest.since > periods.announceTimeout) {
            mute.push_back(guest.id);
        } else if (now - guest.lastHeard > periods.peerTimeout) {
            silent.push_back(guest.id);
        } else if (now - guest.lastSent >= periods.heartbeat) {
            context_.ping(guest.id);
            guest.lastSent = now;
        }
    }
    for (const std::string& id : late) drop(id, "never showed its status", false);
    for (const std::string& id : mute) {
        // These guests are told because they may well still be connected; the other three groups
        // are dropped without a goodbye.
        context_.send(id, encodeBye());
        drop(id, "joined but never announced a player", false);
    }
    for (const std::string& id : silent) drop(id, "silent for too long", true);
    for (const std::string& id : gone) drop(id, "gone from the broker", true);
}

// Keeps no record of the refused device, so it may ask again later.
void BrokerRoomHost::refuse(const std::string& to, const std::string& reason) {
    context_.log("refused " + to + ": " + reason);
    context_.send(to, encodeRefuse(reason));
}

void BrokerRoomHost::drop(const std::string& id, const std::string& why, bool report) {
    Guest* guest = find(id);
    if (guest == nullptr) return;
    // Read before the erase, after which `guest` no longer points to this entry. `id` is used
    // after it as well, so it must not refer to a string inside guests_; tick() passes copies.
    bool welcomed = guest->welcomed;
    std::erase_if(guests_, [&](const Guest& g) { return g.id == id; });
    relayBudget_.forget(id);
    context_.unwatch(id);
    int index = players_.remove(id, started_);
    // A guest that was never welcomed was never reported to the game, so it goes without a log
    // line or an event.
    if (!welcomed) return;
    context_.log("lost " + id + ": " + why);
    if (!report || index < 0) return;  // never took part: the game has no player for it
    NearbyEvent event;
    event.kind = NearbyEvent::Kind::DISCONNECTED;
    event.number = index;
    context_.push(std::move(event));
}

// The pointer holds only until guests_ next changes.
BrokerRoomHost::Guest* BrokerRoomHost::find(const std::string& id) {
    for (Guest& guest : guests_) {
        if (guest.id == id) return &guest;
    }
    return nullptr;
}

size_t BrokerRoomHost::welcomedCount() const {
    return static_cast<size_t>(
        std::count_if(guests_.begin(), guests_.end(), [](const Guest& g) { return g.welcomed; }));
}

}  // namespace desktop
