/*
 * Carries the game's calls over to one network thread, which runs the room host, the room client,
 * discovery and the heartbeat. A call copies what it needs on the game thread and posts a task;
 * tasks run one at a time in the order posted. Outcomes come back as events in a queue that the
 * game empties with poll(). Calls that begin or end a room session raise the session number first,
 * so events stamped with an older number can be told apart from current ones.
 */
#include "desktop/nearby/NearbyComponent.h"

#include <atomic>
#include <cinttypes>
#include <cstdio>
#include <random>
#include <thread>

#include "desktop/nearby/Asio.h"
#include "desktop/nearby/DiscoveryDatagram.h"
#include "desktop/nearby/NearbyEventQueue.h"
#include "desktop/nearby/RoomClient.h"
#include "desktop/nearby/RoomFinder.h"
#include "desktop/nearby/RoomHost.h"
#include "desktop/nearby/StreamFrame.h"

namespace desktop {

class NearbyComponent::Impl {
  public:
    // The first heartbeat timer is armed before the thread exists, so nothing can touch the ticker
    // at the same time. From then on the ticker is used on the network thread alone.
    explicit Impl(NearbySettings chosen)
        : settings(std::move(chosen)),
          work(asio::make_work_guard(io)),
          host(io, settings, events),
          client(io, settings, events),
          finder(io, settings, events),
          ticker(io),
          roomIds(std::random_device{}()) {
        tick();
        thread = std::thread([this] { io.run(); });
    }

    ~Impl() {
        // The shutdown is posted so that host, client and finder are still touched only by the
        // network thread, after the tasks already waiting. io.stop() makes run() return even if
        // handlers are pending, and the join keeps the members alive until it has.
        asio::post(io, [this] {
            host.close();
            client.leave();
            finder.stop();
            ticker.cancel();
            work.reset();
            io.stop();
        });
        thread.join();
    }

    // Runs `task` on the network thread, after every task posted before it.
    template <typename Task>
    void later(Task&& task) {
        asio::post(io, std::forward<Task>(task));
    }

    // A new room session: events of the one before it are no longer delivered.
    uint64_t newSession() { return ++session; }

    // Session 0 marks what belongs to no room session; newSession() starts at 1, so it never hands
    // out 0.
    void log(const std::string& text, uint64_t forSession = 0) { events.pushLog(text, forSession); }

    void result(NearbyEvent::Kind kind, bool ok, uint64_t forSession) {
        NearbyEvent event;
        event.kind = kind;
        event.ok = ok;
        event.session = forSession;
        events.push(std::move(event));
    }

    void closeEverything() {
        host.close();
        client.leave();
        finder.stop();
    }

    void tick() {
        ticker.expires_after(settings.heartbeatInterval);
        ticker.async_wait([this](const asio::error_code& error) {
            // Cancelling the ticker arrives here as an error and ends the chain; otherwise each
            // wait arms the next one after its heartbeats, so ticks never overlap.
            if (error) return;
            auto now = FramedConnection::Clock::now();
            host.heartbeat(now);
            client.heartbeat(now);
            tick();
        });
    }

    std::string newRoomId() {
        char text[ROOM_ID_DIGITS + 1];
        // Zero padding keeps the length fixed at 16 digits: the value 255 becomes
        // 00000000000000ff. The extra byte of the buffer holds the terminating zero.
        std::snprintf(text, sizeof text, "%016" PRIx64, static_cast<uint64_t>(roomIds()));
        return text;
    }

    // A message the peer would drop the connection for is not sent at all.
    bool sendable(const std::string& message) {
        if (message.size() <= MAX_MESSAGE_BYTES) return true;
        log("message of " + std::to_string(message.size()) + " bytes not sent (at most " +
            std::to_string(MAX_MESSAGE_BYTES) + ")");
        return false;
    }

    // Members are initialised in this order: settings, io and events must stay above host, client
    // and finder, whose constructors receive them.
    const NearbySettings settings;
    asio::io_context io;
    // Keeps io.run() from returning while no task is waiting.
    asio::executor_work_guard<asio::io_context::executor_type> work;
    NearbyEventQueue events;
    RoomHost host;
    RoomClient client;
    RoomFinder finder;
    asio::steady_timer ticker;
    std::mt19937_64 roomIds;  // network thread only

    // Game thread only.
    NearbyEvents* sink = nullptr;
    std::string serviceId;
    std::string appName;
    std::atomic<bool> available{false};
    std::atomic<uint64_t> session{0};

    std::thread thread;
};

NearbyComponent::NearbyComponent(NearbySettings settings)
    : impl_(std::make_unique<Impl>(std::move(settings))) {}

// Defined here because unique_ptr needs the complete Impl to delete it.
NearbyComponent::~NearbyComponent() = default;

void NearbyComponent::setEvents(NearbyEvents* events) {
    impl_->sink = events;
}

void NearbyComponent::poll() {
    // Sink and session are passed as functions rather than values, so they can be looked up again
    // during delivery, when a handler may have changed them.
    impl_->events.deliverAll([this] { return impl_->sink; },
                             [this] { return impl_->session.load(); });
}

void NearbyComponent::setAppId(const std::string& id) {
    if (!isValidServiceId(id)) {
        impl_->log("service id '" + id + "' refused: 1 to 128 visible characters");
        return;
    }
    impl_->serviceId = id;
}

void NearbyComponent::setAppName(const std::string& name) {
    impl_->appName = name;
}

// A refused count leaves the earlier cap in force.
void NearbyComponent::setMaxClient(int count) {
    if (count < 1 || count > MAX_CLIENTS_LIMIT) {
        impl_->log("client cap " + std::to_string(count) + " refused: 1 to " +
                   std::to_string(MAX_CLIENTS_LIMIT));
        return;
    }
    impl_->later([impl = impl_.get(), count] { impl->host.setMaxClients(count); });
}

void NearbyComponent::connectGoogleApiClient() {
    impl_->available = true;
    impl_->later(
        [impl = impl_.get()] { impl->result(NearbyEvent::Kind::SERVICE_STARTED, true, 0); });
}

void NearbyComponent::disconnectGoogleApiClient() {
    impl_->available = false;
    // Raised before the task is posted: events of the old session are outdated at once, not only
    // when the network thread gets round to closing.
    impl_->newSession();
    impl_->later([impl = impl_.get()] { impl->closeEverything(); });
}

void NearbyComponent::reconnectGoogleApiClient() {
    impl_->available = true;
    impl_->newSession();
    impl_->later([impl = impl_.get()] {
        // Closing comes before the event, so the game hears of the restarted service only after
        // the old room and search have ended.
        impl->closeEverything();
        impl->result(NearbyEvent::Kind::SERVICE_STARTED, true, 0);
    });
}

bool NearbyComponent::isGoogleApiClientAvailable() const {
    return impl_->available;
}

void NearbyComponent::resetServerState() {
    impl_->newSession();
    impl_->later([impl = impl_.get()] { impl->host.close(); });
}

void NearbyComponent::createRoom(const std::string& name) {
    uint64_t session = impl_->newSession();
    bool available = impl_->available;
    // serviceId belongs to the game thread, so the task works on a copy and a later setAppId()
    // does not affect it.
    std::string serviceId = impl_->serviceId;
    impl_->later([impl = impl_.get(), session, available, serviceId, name] {
        // The previous room ends before the checks, so a createRoom that fails still leaves the
        // device without a room. Whichever branch runs, one START_ROOM_RESULT follows.
        impl->client.leave();
        impl->host.close();
        bool ok = false;
        if (!available) {
            impl->log("createRoom: the service is not connected", session);
        } else if (serviceId.empty()) {
            impl->log("createRoom: no service id set", session);
        } else if (!isValidRoomName(name)) {
            impl->log("createRoom: a room name is 1 to 64 bytes without control characters",
                      session);
        } else {
            ok = impl->host.open(serviceId, name, impl->newRoomId(), session);
        }
        impl->result(NearbyEvent::Kind::START_ROOM_RESULT, ok, session);
    });
}

void NearbyComponent::setRoomStarted(bool started) {
    impl_->later([impl = impl_.get(), started] { impl->host.setStarted(started); });
}

void NearbyComponent::setGameEnded(bool ended) {
    // Kept for the room's record only: nothing on a LAN depends on it.
    impl_->log(std::string("game ended: ") + (ended ? "true" : "false"));
}

void NearbyComponent::closeRoom() {
    // No new session here: the room goes on with its present clients and their events still count,
    // unlike in resetServerState().
    impl_->later([impl = impl_.get()] { impl->host.closeToNewClients(); });
}

void NearbyComponent::acceptClientComplete() {
    // A client is fully accepted once welcomed; the game's confirmation needs no more work here.
}

void NearbyComponent::removeClient(const std::string& endpointId) {
    impl_->later([impl = impl_.get(), endpointId] {
        if (!impl->host.removeClient(endpointId)) {
            impl->log("removeClient: no client " + endpointId);
        }
    });
}

void NearbyComponent::startRoomDiscovery() {
    // Runs on the calling thread, ahead of the posted start, so the game does not read the last
    // search's rooms by index while the task waits.
    impl_->finder.clear();
    bool available = impl_->available;
    std::string serviceId = impl_->serviceId;
    impl_->later([impl = impl_.get(), available, serviceId] {
        bool ok = false;
        if (!available) {
            impl->log("startRoomDiscovery: the service is not connected");
        } else if (serviceId.empty()) {
            impl->log("startRoomDiscovery: no service id set");
        } else {
            ok = impl->finder.start(serviceId);
        }
        impl->result(NearbyEvent::Kind::START_DISCOVERY_RESULT, ok, 0);
    });
}

void NearbyComponent::stopRoomDiscovery() {
    impl_->later([impl = impl_.get()] { impl->finder.stop(); });
}

int NearbyComponent::getRoomCount() const {
    return impl_->finder.count();
}

std::string NearbyComponent::getRoomIdByIndex(int index) const {
    return impl_->finder.roomIdAt(index);
}

std::string NearbyComponent::getRoomNameByIndex(int index) const {
    return impl_->finder.roomNameAt(index);
}

void NearbyComponent::joinRoom(const std::string& roomId) {
    uint64_t session = impl_->newSession();
    bool available = impl_->available;
    std::string serviceId = impl_->serviceId;
    FoundRoom room;
    // The room is looked up and copied now, while the list is the one the game chose from; changes
    // to the list before the task runs do not matter.
    bool found = impl_->finder.find(roomId, room);
    impl_->later([impl = impl_.get(), session, available, serviceId, found, room, roomId] {
        impl->host.close();
        impl->client.leave();
        if (!available || !found) {
            impl->log(available ? "joinRoom: no room " + roomId
                                : "joinRoom: the service is not connected",
                      session);
            // Only the failed lookup or missing service is answered here; otherwise the session
            // number goes to client.join().
            impl->result(NearbyEvent::Kind::CONNECTING_RESULT, false, session);
            return;
        }
        impl->finder.rememberJoined(room.master.address());
        impl->client.join(room.master, serviceId, session);
    });
}

void NearbyComponent::leaveRoom() {
    impl_->newSession();
    impl_->later([impl = impl_.get()] {
        // Host and client are both ended, so the call works in either role.
        impl->host.close();
        impl->client.leave();
    });
}

void NearbyComponent::sendMessage(const std::string& message) {
    if (!impl_->sendable(message)) return;
    impl_->later([impl = impl_.get(), message] {
        // The role is decided when the task runs, so a message sent right after createRoom() finds
        // the room that the earlier task opened. With neither role the message is dropped.
        if (impl->host.isOpen()) {
            impl->host.sendToAll(message);
        } else if (impl->client.isJoined()) {
            impl->client.send(message);
        }
    });
}

void NearbyComponent::sendMessageWithTarget(const std::string& message,
                                            const std::string& endpointId) {
    if (!impl_->sendable(message)) return;
    impl_->later([impl = impl_.get(), message, endpointId] {
        if (impl->host.isOpen()) {
            if (!impl->host.sendTo(endpointId, message)) {
                impl->log("sendMessageWithTarget: no client " + endpointId);
            }
        } else if (impl->client.isJoined() && endpointId == "SERVER") {
            impl->client.send(message);
        }
    });
}

void NearbyComponent::relayMessage(const std::string& message, const std::string& fromEndpointId) {
    if (!impl_->sendable(message)) return;
    impl_->later([impl = impl_.get(), message, fromEndpointId] {
        // Only a host relays; on a client the task does nothing.
        if (impl->host.isOpen()) impl->host.relay(message, fromEndpointId);
    });
}

// Gives the two ports as text, TCP first: ports 5000 and 5001 become "5000 5001". No host address
// is included.
std::string NearbyComponent::roomAddress() const {
    return std::to_string(roomTcpPort()) + " " + std::to_string(roomDiscoveryPort());
}

uint16_t NearbyComponent::roomTcpPort() const {
    return impl_->host.tcpPort();
}

uint16_t NearbyComponent::roomDiscoveryPort() const {
    return impl_->host.discoveryPort();
}

}  // namespace desktop
