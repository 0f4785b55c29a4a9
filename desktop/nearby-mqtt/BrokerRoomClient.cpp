/*
 * Runs the joining side of a room as a machine with three stages: idle, joining and joined. A
 * welcome from the master moves it from joining to joined, and reset() is the one way back to
 * idle. Envelopes, status changes and ticks drive it. An ending is pushed to the game as an event,
 * except when leave() or a new join() gives the room up.
 */
#include "desktop/nearby-mqtt/BrokerRoomClient.h"

namespace desktop {

void BrokerRoomClient::join(const std::string& masterId, const std::string& roomId,
                            const std::string& serviceId, Clock::time_point deadline) {
    // An earlier room is told goodbye and unwatched first; otherwise its master would go on
    // counting this device as present.
    reset(true);
    stage_ = Stage::JOINING;
    masterId_ = masterId;
    roomId_ = roomId;
    serviceId_ = serviceId;
    deadline_ = deadline;
    // In this order on the wire: the master, on hello, finds the status already in place.
    context_.setStatus(encodeClientStatus(masterId, roomId));
    context_.watch(masterId);
    context_.send(masterId, encodeHello(serviceId, roomId));
}

void BrokerRoomClient::resumed() {
    if (stage_ == Stage::IDLE) return;
    context_.setStatus(encodeClientStatus(masterId_, roomId_));
    context_.watch(masterId_);
    // A joined client needs no new hello, only its status and watch back. A waiting join keeps its
    // old deadline.
    if (stage_ == Stage::JOINING) context_.send(masterId_, encodeHello(serviceId_, roomId_));
}

void BrokerRoomClient::leave() {
    reset(true);
}

void BrokerRoomClient::lostBroker() {
    if (stage_ == Stage::JOINING) {
        // Nothing is sent, because there is no connection to carry a goodbye.
        reset(false);
        NearbyEvent event;
        event.kind = NearbyEvent::Kind::CONNECTING_RESULT;
        event.ok = false;
        context_.push(std::move(event));
    } else if (stage_ == Stage::JOINED) {
        reset(false);
        NearbyEvent event;
        event.kind = NearbyEvent::Kind::DISCONNECTED;
        event.number = 0;
        context_.push(std::move(event));
    }
}

void BrokerRoomClient::send(std::string_view message) {
    if (stage_ != Stage::JOINED) return;
    context_.send(masterId_, encodeMessage(message));
    // A message also counts as a sign of life, so tick() puts off its next ping.
    lastSent_ = Clock::now();
}

void BrokerRoomClient::onEnvelope(const std::string& from, const Envelope& envelope) {
    if (stage_ == Stage::IDLE || from != masterId_) {
        context_.log("dropped an envelope from " + from + ": not this device's room master");
        return;
    }
    using Kind = Envelope::Kind;
    if (stage_ == Stage::JOINING) {
        // The room id must match too, so a welcome for another room of the same master is dropped
        // and the join goes on waiting.
        if (envelope.kind == Kind::WELCOME && envelope.roomId == roomId_) {
            stage_ = Stage::JOINED;
            // Both times start at the welcome. Left at their old values, the next tick() could
            // take the master for silent at once.
            lastHeard_ = lastSent_ = Clock::now();
            NearbyEvent event;
            event.kind = NearbyEvent::Kind::CONNECTING_RESULT;
            event.ok = true;
            context_.push(std::move(event));
        } else if (envelope.kind == Kind::REFUSE) {
            finishJoin(false, "the room refused: " + envelope.text);
        } else if (envelope.kind == Kind::BYE) {
            finishJoin(false, "the room ended");
        } else if (envelope.kind != Kind::PING) {
            context_.log("dropped an envelope from the room before its welcome");
        }
        return;
    }
    // Whatever its kind, an envelope from the master proves that it is still there.
    lastHeard_ = Clock::now();
    switch (envelope.kind) {
        case Kind::PING:
            return;
        case Kind::MESSAGE: {
            NearbyEvent event;
            event.kind = NearbyEvent::Kind::MESSAGE_RECEIVED;
            event.text = "SERVER";
            event.message = envelope.text;
            if (!context_.push(std::move(event))) roomLost("the game does not take its messages");
            return;
        }
        case Kind::BYE:
            roomLost("the room master ended the room");
            return;
        case Kind::WELCOME:
            return;  // a repeated welcome
        default:
            context_.log("dropped an envelope from the room master: not one a master sends");
            return;
    }
}

void BrokerRoomClient::onStatus(const std::string& from, const DeviceStatus& status) {
    if (stage_ == Stage::IDLE || from != masterId_) return;
    // Both kinds count as the same room, because the master switches from the room status to the
    // playing status when the game starts or the room closes to newcomers.
    bool same =
        (status.kind == DeviceStatus::Kind::ROOM || status.kind == DeviceStatus::Kind::PLAYING) &&
        status.roomId == roomId_;
    if (same) {
        masterGoneSince_.reset();
        return;
    }
    // With a grace period set, a joined client only notes the time here, and tick() ends the room
    // if the master stays gone. A client still joining gives up at once.
    if (status.kind == DeviceStatus::Kind::GONE && stage_ == Stage::JOINED &&
        goneGrace_ > Clock::duration::zero()) {
        // Only the first notice sets the time, so repeated ones cannot stretch the grace period.
        if (!masterGoneSince_) masterGoneSince_ = Clock::now();
        return;
    }
    std::string why = status.kind == DeviceStatus::Kind::GONE
                          ? "the room master is gone from the broker"
                          : "the room master is in another room";
    if (stage_ == Stage::JOINING) {
        finishJoin(false, why);
    } else {
        roomLost(why);
    }
}

void BrokerRoomClient::tick(Clock::time_point now, Clock::duration heartbeat,
                            Clock::duration peerTimeout) {
    if (stage_ == Stage::JOINING && now >= deadline_) {
        finishJoin(false, "the room did not answer in time");
    } else if (stage_ == Stage::JOINED) {
        if (masterGoneSince_ && now - *masterGoneSince_ > goneGrace_) {
            roomLost("the room master is gone from the broker");
        } else if (now - lastHeard_ > peerTimeout) {
            roomLost("the room master was silent for too long");
        } else if (now - lastSent_ >= heartbeat) {
            // Sent only when nothing else went out for a whole interval: with a 5 s heartbeat and
            // a last send at 10 s, the first tick from 15 s on pings.
            context_.ping(masterId_);
            lastSent_ = now;
        }
    }
}

void BrokerRoomClient::finishJoin(bool ok, const std::string& why) {
    // Back to idle before the event is pushed, so whoever handles it can start another join.
    reset(true);
    context_.log("join: " + why);
    NearbyEvent event;
    event.kind = NearbyEvent::Kind::CONNECTING_RESULT;
    event.ok = ok;
    context_.push(std::move(event));
}

void BrokerRoomClient::roomLost(const std::string& why) {
    reset(true);
    context_.log("lost the room: " + why);
    NearbyEvent event;
    event.kind = NearbyEvent::Kind::DISCONNECTED;
    event.number = 0;
    context_.push(std::move(event));
}

void BrokerRoomClient::reset(bool tell) {
    // Without this check, an idle call would send a goodbye to an empty id and clear whatever
    // status is set.
    if (stage_ == Stage::IDLE) return;
    if (tell) {
        context_.send(masterId_, encodeBye());
        context_.setStatus("");
        context_.unwatch(masterId_);
    }
    stage_ = Stage::IDLE;
    masterGoneSince_.reset();
    // Cleared last, since the goodbye and the unwatch above still need the id.
    masterId_.clear();
    roomId_.clear();
}

}  // namespace desktop
