/*
 * Runs one attempt at a time to enter a room and then carries its messages. A join moves from
 * CONNECTING through HANDSHAKE to JOINED, with one deadline over the whole way, and outcomes go to
 * the game through the event queue. leave() is the common way back to IDLE: it raises the
 * generation number, and handlers that captured an older number do nothing. Every new attempt and
 * every failure passes through it, so one attempt is not reported twice.
 */
#include "desktop/nearby/RoomClient.h"

namespace desktop {

RoomClient::RoomClient(asio::io_context& io, const NearbySettings& settings,
                       NearbyEventQueue& events)
    : io_(io), settings_(settings), events_(events), deadline_(io) {}

void RoomClient::join(const asio::ip::tcp::endpoint& master, const std::string& serviceId,
                      uint64_t session) {
    leave();
    session_ = session;
    stage_ = Stage::CONNECTING;
    // Taken after leave() has raised it, so this attempt's handlers match and those of an earlier
    // one do not.
    uint64_t generation = generation_;
    connecting_ = std::make_shared<asio::ip::tcp::socket>(io_);
    deadline_.expires_after(settings_.connectTimeout);
    deadline_.async_wait([this, generation](const asio::error_code& error) {
        // Cancelling the timer cannot recall a completion already queued without an error, so the
        // generation and stage are checked too.
        if (error || generation != generation_ || stage_ == Stage::JOINED) return;
        finishJoin(false, "the room did not answer in time");
    });
    auto socket = connecting_;
    socket->async_connect(master, [this, generation, socket,
                                   serviceId](const asio::error_code& error) {
        if (generation != generation_ || stage_ != Stage::CONNECTING) return;
        if (error) {
            finishJoin(false, "cannot reach the room: " + error.message());
            return;
        }
        // The socket is about to be moved into the link, so from here leave() must close link_
        // instead.
        connecting_.reset();
        link_ = std::make_shared<FramedConnection>(std::move(*socket));
        stage_ = Stage::HANDSHAKE;
        link_->start([this, generation](Frame&& frame) { onFrame(generation, std::move(frame)); },
                     [this, generation](const std::string& why) { onLost(generation, why); });
        link_->send(FrameType::HELLO, encodeHello(serviceId));
    });
}

void RoomClient::leave() {
    ++generation_;
    deadline_.cancel();
    if (connecting_) {
        asio::error_code ignored;
        connecting_->close(ignored);
        connecting_.reset();
    }
    if (link_) link_->close();
    link_.reset();
    stage_ = Stage::IDLE;
}

void RoomClient::send(std::string_view message) {
    // A message sent before the welcome is dropped, not queued; JOINED also guarantees that link_
    // is set.
    if (stage_ == Stage::JOINED) link_->send(FrameType::MESSAGE, message);
}

void RoomClient::heartbeat(FramedConnection::Clock::time_point now) {
    if (stage_ == Stage::JOINED) link_->heartbeat(now, settings_.peerTimeout);
}

void RoomClient::onFrame(uint64_t generation, Frame&& frame) {
    if (generation != generation_) return;
    // Only WELCOME completes the join. A PING is skipped and the wait goes on under the same
    // deadline, while any other frame ends the attempt.
    if (stage_ == Stage::HANDSHAKE) {
        if (frame.type == FrameType::WELCOME) {
            stage_ = Stage::JOINED;
            deadline_.cancel();
            NearbyEvent event;
            event.kind = NearbyEvent::Kind::CONNECTING_RESULT;
            event.ok = true;
            push(std::move(event));
        } else if (frame.type == FrameType::REFUSE) {
            finishJoin(false, "the room refused: " + frame.payload);
        } else if (frame.type != FrameType::PING) {
            finishJoin(false, "the room does not speak this protocol");
        }
        return;
    }
    if (stage_ != Stage::JOINED) return;
    if (frame.type == FrameType::PING) return;
    if (frame.type != FrameType::MESSAGE) {
        link_->close();
        onLost(generation, "unexpected frame from the room");
        return;
    }
    NearbyEvent event;
    event.kind = NearbyEvent::Kind::MESSAGE_RECEIVED;
    event.text = "SERVER";
    event.message = std::move(frame.payload);
    event.session = session_;
    // Pushed directly instead of through push(), which discards the result: a message the queue
    // refuses must end the link rather than leave a silent gap.
    if (!events_.push(std::move(event))) {
        link_->close();
        onLost(generation, "the game does not take its messages");
    }
}

void RoomClient::onLost(uint64_t generation, const std::string& why) {
    if (generation != generation_) return;
    // Before the welcome a lost link counts as a failed join; afterwards it is a DISCONNECTED
    // event. The game thus gets the answer that fits what it was last told.
    if (stage_ != Stage::JOINED) {
        finishJoin(false, why);
        return;
    }
    leave();
    events_.pushLog("lost the room: " + why, session_);
    NearbyEvent event;
    event.kind = NearbyEvent::Kind::DISCONNECTED;
    event.number = 0;
    push(std::move(event));
}

void RoomClient::finishJoin(bool ok, const std::string& why) {
    // Every caller passes false. A successful join is reported in onFrame(), because leave() here
    // would close the link just welcomed.
    leave();
    if (!why.empty()) events_.pushLog("join: " + why, session_);
    NearbyEvent event;
    event.kind = NearbyEvent::Kind::CONNECTING_RESULT;
    event.ok = ok;
    push(std::move(event));
}

void RoomClient::push(NearbyEvent event) {
    event.session = session_;
    events_.push(std::move(event));
}

}  // namespace desktop
