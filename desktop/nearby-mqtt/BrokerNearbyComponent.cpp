/*
 * Plays the game's rooms over an MQTT broker: calls from the game and callbacks from the link meet
 * in one Impl, under one mutex. Requests go to the host side, the client side or the room list,
 * which share the topics, the link and the event queue. What the broker delivers passes through
 * receive() to the same three, and the events that follow wait in the queue until poll() hands
 * them out on the game's thread. A session number, raised with each new room request, separates
 * the events of one room from those of the next. The game has to ask for the service and set a
 * service id before it creates or searches for rooms, and joinRoom() finds only rooms that the
 * search has listed.
 */
#include "desktop/nearby-mqtt/BrokerNearbyComponent.h"

#include <atomic>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <mutex>
#include <optional>
#include <random>
#include <vector>

#include "desktop/nearby-mqtt/BrokerContext.h"
#include "desktop/nearby-mqtt/BrokerRoomClient.h"
#include "desktop/nearby-mqtt/BrokerRoomHost.h"
#include "desktop/nearby-mqtt/RoomDirectory.h"
#include "desktop/nearby/DiscoveryDatagram.h"
#include "desktop/nearby/RoomLimits.h"
#include "desktop/nearby/StreamFrame.h"

namespace desktop {

namespace {

using Clock = std::chrono::steady_clock;

// A 64-bit random number as 16 hex digits, padded with zeros: 255 becomes 00000000000000ff. The
// buffer is sized by ROOM_ID_DIGITS, so snprintf would cut the text if that constant were below
// 16.
std::string randomHex(std::mt19937_64& random) {
    char text[ROOM_ID_DIGITS + 1];
    std::snprintf(text, sizeof text, "%016" PRIx64, static_cast<uint64_t>(random()));
    return text;
}

// Milliseconds since the epoch from the system clock, which can be set back or forward. It only
// goes into a new room's data; deadlines here use the steady Clock instead.
uint64_t wallClockMs() {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::system_clock::now().time_since_epoch())
                                     .count());
}

}  // namespace

// The state behind the component and the work its public methods share. Apart from the
// constructor, the destructor and handlers(), its methods take no lock themselves: the caller must
// hold the mutex, which is not recursive.
class BrokerNearbyComponent::Impl {
  public:
    // The initialisers build on each other, so they depend on the order in which the members are
    // declared. The handlers capture this before host, client and directory exist; that works
    // because the link starts connecting only when startLink() calls connect(). An invalid prefix
    // is replaced by the default to keep the topics well formed, while setupProblem below still
    // prevents any connection.
    Impl(BrokerSettings chosen, const BrokerLinkFactory& makeLink)
        : settings(withPeerTimeout(std::move(chosen))),
          random(std::random_device{}()),
          topics(isValidTopicPrefix(settings.topicPrefix) ? settings.topicPrefix
                                                          : DEFAULT_TOPIC_PREFIX),
          me(chooseClientId()),
          link(makeLink({.brokers = settings.brokers,
                         .credentials = settings.credentials,
                         .clientId = me,
                         .willTopic = topics.status(me),
                         .keepaliveSeconds = settings.keepaliveSeconds,
                         .version = settings.version},
                        handlers())),
          context(*link, topics, me, events),
          host(context),
          client(context) {
        // With several brokers a device may be moving to another node. The value used is already
        // the cluster timeout, because withPeerTimeout() ran before settings was stored.
        if (settings.brokers.size() > 1) {
            host.setGoneGrace(settings.peerTimeout);
            client.setGoneGrace(settings.peerTimeout);
        }
        // Each of these checks overwrites the one before, so the last problem found is the one
        // reported: a bad prefix together with an empty broker list gives "no broker given".
        if (!isValidTopicPrefix(settings.topicPrefix)) {
            setupProblem = "the topic prefix '" + settings.topicPrefix.substr(0, 80) +
                           "' is not 1 to 64 visible characters without + # or empty levels";
        }
        // The user name is checked as a client id because chooseClientId() uses it as one.
        if (!settings.credentials.user.empty() && !isValidClientId(settings.credentials.user)) {
            setupProblem = "the broker user name is not 1 to 64 of A-Z a-z 0-9 . _ -";
        }
        if (settings.brokers.empty()) setupProblem = "no broker given";
    }

    ~Impl() {
        {
            // Rooms end while the link still exists, so that what they publish can go out. The
            // lock is released before the link is destroyed, since a handler waiting for it would
            // otherwise block the link's shutdown. The explicit reset matters too: members are
            // destroyed in reverse order, so host, client and directory would otherwise go before
            // the link whose handlers use them.
            std::lock_guard<std::mutex> lock(mutex);
            endRooms();
        }
        link.reset();  // says goodbye after what is queued; no handler runs after this
    }

    // Over a cluster a room waits longer for a silent peer (BrokerSettings::clusterPeerTimeout).
    static BrokerSettings withPeerTimeout(BrokerSettings chosen) {
        // Applied before settings becomes const, so that the room deadlines, the gone grace and
        // checkOutage() all work with the same limit. One broker keeps peerTimeout; two or more
        // take clusterPeerTimeout.
        if (chosen.brokers.size() > 1) chosen.peerTimeout = chosen.clusterPeerTimeout;
        return chosen;
    }

    // A broker account decides the id, even over a configured client id. Without an account a
    // valid configured id is used, and otherwise a random one of 19 characters, "hn-" and 16 hex
    // digits, which differs each time the component is built.
    std::string chooseClientId() {
        if (!settings.credentials.user.empty()) return settings.credentials.user;
        if (isValidClientId(settings.clientId)) return settings.clientId;
        return "hn-" + randomHex(random);
    }

    // Each handler takes the mutex. This cannot deadlock with the calls made to the link under the
    // same mutex, because a link never runs a handler from inside one of its own calls.
    BrokerLink::Handlers handlers() {
        BrokerLink::Handlers h;
        h.connected = [this](const BrokerAddress& broker) {
            std::lock_guard<std::mutex> lock(mutex);
            connected = true;
            outage.reset();
            // Repeated on every connection, since the broker may not have kept the session.
            // Without the inbox subscription neither envelopes nor this device's own list mark
            // would arrive.
            link->subscribe(topics.inboxOf(me));
            // A kept session may still hold the room list's subscription of an earlier search.
            if (directory.running()) {
                // As a bulk subscription, so that the broker's cap on waiting QoS 1 messages does
                // not cut the list short.
                link->subscribe(topics.allStatuses(), true);
            } else {
                link->unsubscribe(topics.allStatuses());
            }
            log("connected to " + broker.text() + " as " + me);
            // Set only when a room was live as the connection dropped, and cleared by
            // checkOutage() once the wait is over. A connection that comes back too late therefore
            // resumes nothing.
            if (lostSince) {
                // Back within the room's limit (on this node or another): the room goes on.
                lostSince.reset();
                host.resumed();
                client.resumed();
            }
            // Sent after every accepted connection, reconnects included, but only while the game
            // wants the service. This is also the answer to a connect request made while the link
            // was still trying.
            if (wanted) push(NearbyEvent::Kind::SERVICE_STARTED, true, 0);
        };
        h.failed = [this](const BrokerAddress& broker, const std::string& why, bool refused) {
            std::lock_guard<std::mutex> lock(mutex);
            // Once per outage: the link goes on trying every broker in the background.
            if (outage) return;
            log("cannot connect to " + broker.text() + ": " + why);
            // Holds the first failure until a connection clears it: if two brokers fail in turn,
            // the player is told about the first. ready() passes the text on when a room is asked
            // for.
            outage = refused ? "The room server " + broker.host +
                                   " refused this device: check the broker user name "
                                   "and password in the settings"
                             : "Cannot reach the room server " + broker.host + " (" + why + ")";
            outageShown = false;
        };
        h.lost = [this](const BrokerAddress& broker, const std::string& why) {
            std::lock_guard<std::mutex> lock(mutex);
            connected = false;
            log("lost the broker " + broker.text() + ": " + why);
            // The link is already on its way to the next broker; the room waits for it as
            // long as its peers wait for a silent device.
            if (host.isOpen() || client.isActive()) lostSince = Clock::now();
        };
        h.message = [this](const std::string& topic, std::string_view payload, bool retained) {
            std::lock_guard<std::mutex> lock(mutex);
            receive(topic, payload, retained);
        };
        h.tick = [this] {
            std::lock_guard<std::mutex> lock(mutex);
            tick(Clock::now());
        };
        h.refusedRequest = [this](const std::string& why) {
            std::lock_guard<std::mutex> lock(mutex);
            log(why);
        };
        return h;
    }

    // A room kept through a lost broker connection ends once no broker took the device back in
    // time. On the polling thread.
    void checkOutage(Clock::time_point now) {
        // Called from poll() and not from tick(), because the link stops ticking while no broker
        // has accepted the device. With a limit of 10000 ms, a room is still kept at exactly 10000
        // ms and ends at the first poll after that.
        if (!lostSince || now - *lostSince <= settings.peerTimeout) return;
        lostSince.reset();
        log("no broker took this device back within " +
            std::to_string(settings.peerTimeout.count()) + " ms: the room is lost");
        // lostSince does not record which side had the room, so both are told.
        host.lostBroker();
        client.lostBroker();
    }

    // Everything read from the broker comes through here, under the lock.
    // Only what the game itself writes is taken: a topic of the scheme, a status payload on a
    // status topic, and an envelope, never retained (the game retains statuses only), on an
    // inbox topic of this device.
    void receive(const std::string& topic, std::string_view payload, bool retained) {
        // The sender's id is taken from the topic, not from the payload.
        BrokerTopics::Parsed where = topics.parse(topic);
        using Kind = BrokerTopics::Parsed::Kind;
        // Statuses may be retained or fresh, so the retained flag is not looked at here. A valid
        // one goes to the room list and to both room sides, as each follows devices for its own
        // purpose.
        if (where.kind == Kind::STATUS) {
            DeviceStatus status = parseStatus(payload);
            if (status.kind == DeviceStatus::Kind::INVALID) {
                log("dropped a malformed status of " + where.from + " (" +
                    std::to_string(payload.size()) + " bytes)");
                return;
            }
            directory.note(where.from, status);
            host.onStatus(where.from, status);
            client.onStatus(where.from, status);
            return;
        }
        // An inbox topic addressed to another device is dropped here as well, not only topics
        // outside the scheme.
        if (where.kind != Kind::INBOX || where.to != me) {
            log("dropped a message on an unknown topic");
            return;
        }
        if (retained) {
            log("dropped a retained envelope from " + where.from);
            return;
        }
        Envelope envelope = parseEnvelope(payload);
        if (envelope.kind == Envelope::Kind::INVALID) {
            log("dropped a malformed envelope from " + where.from + " (" +
                std::to_string(payload.size()) + " bytes)");
            return;
        }
        // A mark counts only if this device sent it and it belongs to the latest search. An own
        // mark from an earlier search is ignored without a log line; ending the list on it would
        // cut the current search short.
        if (envelope.kind == Envelope::Kind::MARK) {
            if (where.from == me && envelope.text == listMark) {
                directory.finishBurst();
            } else if (where.from != me) {
                log("dropped a list mark from " + where.from);
            }
            return;
        }
        // A HELLO goes to the host side even when no room is open, so the client side never has to
        // deal with one. Other envelopes follow the role: to the host while its room is open,
        // otherwise to the client.
        if (envelope.kind == Envelope::Kind::HELLO || host.isOpen()) {
            host.onEnvelope(where.from, envelope);
        } else {
            client.onEnvelope(where.from, envelope);
        }
    }

    // Deadlines and heartbeats, a few times a second on the link's thread.
    void tick(Clock::time_point now) {
        // One peerTimeout serves both sides, so a host and a client with the same settings give up
        // on a silent peer after the same time.
        host.tick(now, {.joinTimeout = settings.connectTimeout,
                        .announceTimeout = settings.announceTimeout,
                        .heartbeat = settings.heartbeatInterval,
                        .peerTimeout = settings.peerTimeout});
        client.tick(now, settings.heartbeatInterval, settings.peerTimeout);
        // The fallback for a list mark that never comes back, for example because it could not be
        // published. Without it the search would stay in its collecting phase.
        if (directory.collecting() && now >= listDeadline) {
            log("the broker's room list did not end in time: listing what came");
            directory.finishBurst();
        }
    }

    // Service and discovery events pass session 0, which no room has because newSession() counts
    // up before use. Results of room requests pass the current session.
    void push(NearbyEvent::Kind kind, bool ok, uint64_t forSession) {
        NearbyEvent event;
        event.kind = kind;
        event.ok = ok;
        event.session = forSession;
        events.push(std::move(event));
    }

    // Logged under session 0, so the line is not tied to a room, unlike BrokerContext::log, which
    // uses the room's session.
    void log(const std::string& text) { events.pushLog("broker: " + text, 0); }

    // A new room session: events of the one before it are no longer delivered.
    void newSession() { context.session = ++session; }

    // Ends whichever side is active without asking which. The game's requests call newSession()
    // first, so an event pushed through the context while closing carries the new number.
    void endRooms() {
        host.close();
        client.leave();
    }

    // A room waiting through a lost connection keeps the service available: the screens would
    // take it for a lost room.
    bool available() const { return wanted && (connected || lostSince.has_value()); }

    // Answers whether room requests can go ahead; otherwise logs why and tells the player.
    bool ready(const char* request) {
        // The reasons are tried from the most basic on: a setup problem rules out any connection,
        // then comes a service nobody asked for, and last a broker that is not connected.
        if (available()) return true;
        std::string why = !setupProblem.empty() ? setupProblem
                          : !wanted             ? "the service is not connected"
                                    : "not connected to " + brokerListText(settings.brokers);
        log(std::string(request) + ": " + why);
        // Only logged: the player gets no notice about a service the game has not asked for.
        if (!wanted) return false;
        // The reason of this outage once, now that a screen asked; afterwards the short form.
        if (outage && !outageShown) {
            outageShown = true;
            // Queued rather than shown, because the lock is held here; poll() passes notices on
            // after releasing it.
            notices.push_back(*outage);
        } else {
            notices.push_back("Not connected to the room server " + settings.brokers.front().host);
        }
        return false;
    }

    // A true answer from connect() only means that the attempt has begun; its outcome arrives
    // through the connected or failed handler. With a setup problem the link is never asked, and
    // the reason is kept as the outage for ready() to show.
    void startLink() {
        std::string why = setupProblem;
        if (why.empty() && link->connect(why)) return;
        log("cannot use " + brokerListText(settings.brokers) + ": " + why);
        outage = "The room server settings are not usable: " + why;
        outageShown = false;
    }

    // The limit counts bytes, not characters, and a message of exactly MAX_MESSAGE_BYTES still
    // passes. A longer one is dropped whole, with a log line and no event to the game.
    bool sendable(const std::string& message) {
        if (message.size() <= MAX_MESSAGE_BYTES) return true;
        log("message of " + std::to_string(message.size()) + " bytes not sent (at most " +
            std::to_string(MAX_MESSAGE_BYTES) + ")");
        return false;
    }

    // Declaration order is initialisation order and must stay as it is: me needs settings and
    // random, link needs topics and me, and context refers to link and events. The const members
    // may be read without the lock, as poll() and roomAddress() do.
    const BrokerSettings settings;
    std::mt19937_64 random;
    const BrokerTopics topics;
    const std::string me;
    // Written only in the constructor. If it is not empty, startLink() never connects for as long
    // as the component lives.
    std::string setupProblem;

    mutable std::mutex mutex;  // everything below, on both threads
    NearbyEventQueue events;
    std::unique_ptr<BrokerLink> link;
    BrokerContext context;
    BrokerRoomHost host;
    BrokerRoomClient client;
    RoomDirectory directory;
    // The mark of the latest search; a new search replaces it, which makes marks still under way
    // stale.
    std::string listMark;
    // Meaningful only while the directory is collecting.
    Clock::time_point listDeadline;
    bool wanted = false;     // the game asked for the service
    bool connected = false;  // the broker accepted this device
    // Why no broker takes this device now, until one does: logged once, and told to the player
    // once a screen asks for a room.
    std::optional<std::string> outage;
    bool outageShown = false;
    // A room lived through a lost connection since then, waiting for the link's next broker.
    std::optional<Clock::time_point> lostSince;
    // Stops a repeated connect request from starting another attempt; reconnectGoogleApiClient()
    // ignores it and always tries.
    bool linkStarted = false;
    std::vector<std::string> notices;
    std::string serviceId;
    // The current room session, copied into the context to stamp room events and read by poll()
    // for delivery.
    uint64_t session = 0;

    NearbyEvents* sink = nullptr;  // the polling thread only
};

BrokerNearbyComponent::BrokerNearbyComponent(BrokerSettings settings,
                                             const BrokerLinkFactory& makeLink)
    : impl_(std::make_unique<Impl>(std::move(settings), makeLink)) {}

BrokerNearbyComponent::~BrokerNearbyComponent() = default;

void BrokerNearbyComponent::setEvents(NearbyEvents* events) {
    impl_->sink = events;
}

void BrokerNearbyComponent::poll() {
    std::vector<std::string> notices;
    {
        // The lock covers only the outage check and taking the notices. The notice callback and
        // the event sink run without it, so they may call back into the component without
        // deadlocking.
        std::lock_guard<std::mutex> lock(impl_->mutex);
        impl_->checkOutage(Clock::now());
        notices.swap(impl_->notices);
    }
    if (impl_->settings.notice) {
        for (const std::string& text : notices) impl_->settings.notice(text);
    }
    // The sink and the session are passed as functions, so the queue can ask for them afresh
    // during delivery, when a handler may just have left a room and raised the session.
    impl_->events.deliverAll([this] { return impl_->sink; },
                             [this] {
                                 std::lock_guard<std::mutex> lock(impl_->mutex);
                                 return impl_->session;
                             });
}

void BrokerNearbyComponent::setAppId(const std::string& id) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    // A refused id leaves the earlier one in place. The log line shows at most 160 characters of
    // it.
    if (!isValidServiceId(id)) {
        impl_->log("service id '" + id.substr(0, 160) + "' refused: 1 to 128 visible characters");
        return;
    }
    impl_->serviceId = id;
}

void BrokerNearbyComponent::setAppName(const std::string&) {}

void BrokerNearbyComponent::setMaxClient(int count) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    // A value out of range leaves the cap as it was.
    if (count < 1 || count > MAX_CLIENTS_LIMIT) {
        impl_->log("client cap " + std::to_string(count) + " refused: 1 to " +
                   std::to_string(MAX_CLIENTS_LIMIT));
        return;
    }
    impl_->host.setMaxClients(count);
}

void BrokerNearbyComponent::connectGoogleApiClient() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->wanted = true;
    // When already connected, the answer is queued at once. When the link has been started but is
    // not connected, nothing is done here: setting wanted is enough for the connected handler to
    // report it later.
    if (impl_->connected) {
        impl_->push(NearbyEvent::Kind::SERVICE_STARTED, true, 0);
    } else if (!impl_->linkStarted) {
        impl_->linkStarted = true;
        impl_->startLink();
    }
}

void BrokerNearbyComponent::disconnectGoogleApiClient() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->newSession();
    impl_->endRooms();
    impl_->wanted = false;  // the broker connection stays for the next connect
}

void BrokerNearbyComponent::reconnectGoogleApiClient() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->newSession();
    impl_->endRooms();
    impl_->wanted = true;
    // A working connection is kept and merely reported again; only the rooms are ended.
    if (impl_->connected) {
        impl_->push(NearbyEvent::Kind::SERVICE_STARTED, true, 0);
    } else {
        impl_->linkStarted = true;
        impl_->startLink();  // an attempt now, also after a refusal
    }
}

bool BrokerNearbyComponent::isGoogleApiClientAvailable() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->available();
}

void BrokerNearbyComponent::resetServerState() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    // Ends the hosted room only; a room joined as a client is not left here, though its later
    // events carry the new session.
    impl_->newSession();
    impl_->host.close();
}

void BrokerNearbyComponent::createRoom(const std::string& name) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    // The previous room ends even if the new one then cannot be created.
    impl_->newSession();
    impl_->endRooms();
    bool ok = false;
    if (!impl_->ready("createRoom")) {
    } else if (impl_->serviceId.empty()) {
        impl_->log("createRoom: no service id set");
    } else if (!isValidRoomName(name)) {
        impl_->log("createRoom: a room name is 1 to 64 bytes without control characters");
    } else {
        impl_->host.open(impl_->serviceId, name, randomHex(impl_->random), wallClockMs());
        ok = true;
    }
    // Pushed on failure too, so the game always gets an answer. True means the room was handed to
    // the host side; it does not wait for the broker.
    impl_->push(NearbyEvent::Kind::START_ROOM_RESULT, ok, impl_->session);
}

void BrokerNearbyComponent::setRoomStarted(bool started) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->host.setStarted(started);
}

void BrokerNearbyComponent::setGameEnded(bool ended) {
    // Kept for the room's record only: nothing over the broker depends on it.
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->log(std::string("game ended: ") + (ended ? "true" : "false"));
}

void BrokerNearbyComponent::closeRoom() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    // Does not end the room, unlike resetServerState() and leaveRoom().
    impl_->host.closeToNewClients();
}

void BrokerNearbyComponent::acceptClientComplete() {
    // A client is fully accepted once welcomed; the game's confirmation needs no more work here.
}

void BrokerNearbyComponent::removeClient(const std::string& endpointId) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (!impl_->host.removeClient(endpointId)) impl_->log("removeClient: no client " + endpointId);
}

void BrokerNearbyComponent::startRoomDiscovery() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    bool ok = false;
    if (!impl_->ready("startRoomDiscovery")) {
    } else if (impl_->serviceId.empty()) {
        impl_->log("startRoomDiscovery: no service id set");
    } else {
        impl_->directory.start(impl_->serviceId);
        // While a lost connection is being waited out, ready() passes although no broker is there
        // to take this or the mark. The connected handler then subscribes, because the directory
        // is running, and the deadline ends the list instead of the mark.
        impl_->link->subscribe(impl_->topics.allStatuses(), true);
        // Queued behind the retained statuses the subscription brings: when it comes back, the
        // broker's whole list has arrived.
        impl_->listMark = "m" + randomHex(impl_->random);
        impl_->context.send(impl_->me, encodeMark(impl_->listMark));
        impl_->listDeadline = Clock::now() + impl_->settings.listTimeout;
        ok = true;
    }
    impl_->push(NearbyEvent::Kind::START_DISCOVERY_RESULT, ok, 0);
}

void BrokerNearbyComponent::stopRoomDiscovery() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (!impl_->directory.running()) return;
    // A list still being collected is finished first, since its mark may not have come back yet.
    impl_->directory.finishBurst();
    impl_->directory.stop();
    impl_->link->unsubscribe(impl_->topics.allStatuses());
}

int BrokerNearbyComponent::getRoomCount() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return static_cast<int>(impl_->directory.count());
}

std::string BrokerNearbyComponent::getRoomIdByIndex(int index) const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    // A negative index is caught before the cast, which would turn -1 into a huge number. The list
    // may change between calls, because each takes the lock anew, so an index below an earlier
    // getRoomCount() can still give an empty string.
    const ListedRoom* room = index < 0 ? nullptr : impl_->directory.at(static_cast<size_t>(index));
    return room == nullptr ? "" : room->roomId;
}

std::string BrokerNearbyComponent::getRoomNameByIndex(int index) const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    const ListedRoom* room = index < 0 ? nullptr : impl_->directory.at(static_cast<size_t>(index));
    return room == nullptr ? "" : room->name;
}

void BrokerNearbyComponent::joinRoom(const std::string& roomId) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->newSession();
    impl_->endRooms();
    // The pointer leads into the directory and is valid only while the lock is held, as a status
    // arriving on the link's thread may change the list.
    const ListedRoom* room = impl_->directory.find(roomId);
    if (!impl_->ready("joinRoom")) {
    } else if (room == nullptr || !room->open) {
        impl_->log(room == nullptr ? "joinRoom: no room " + roomId
                                   : "joinRoom: the room " + roomId + " is no longer open");
    } else {
        // No result is pushed on this path: the attempt has only begun and has until
        // connectTimeout to succeed. Failures known at once are answered below.
        impl_->client.join(room->masterId, room->roomId, impl_->serviceId,
                           Clock::now() + impl_->settings.connectTimeout);
        return;
    }
    impl_->push(NearbyEvent::Kind::CONNECTING_RESULT, false, impl_->session);
}

void BrokerNearbyComponent::leaveRoom() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    // Raising the session keeps events of the old room that are still queued from reaching the
    // game.
    impl_->newSession();
    impl_->endRooms();
}

void BrokerNearbyComponent::sendMessage(const std::string& message) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (!impl_->sendable(message)) return;
    // A host sends to all its clients, a joined client to its host. With neither, the message is
    // dropped without a log line.
    if (impl_->host.isOpen()) {
        impl_->host.sendToAll(message);
    } else if (impl_->client.isJoined()) {
        impl_->client.send(message);
    }
}

void BrokerNearbyComponent::sendMessageWithTarget(const std::string& message,
                                                  const std::string& endpointId) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (!impl_->sendable(message)) return;
    if (impl_->host.isOpen()) {
        if (!impl_->host.sendTo(endpointId, message)) {
            impl_->log("sendMessageWithTarget: no client " + endpointId);
        }
    } else if (impl_->client.isJoined() && endpointId == "SERVER") {
        // A client can address only its host, under the fixed name "SERVER"; any other target is
        // ignored.
        impl_->client.send(message);
    }
}

void BrokerNearbyComponent::relayMessage(const std::string& message,
                                         const std::string& fromEndpointId) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (!impl_->sendable(message)) return;
    // Only a host relays; on a client the call has no effect.
    if (impl_->host.isOpen()) impl_->host.relay(message, fromEndpointId);
}

std::string BrokerNearbyComponent::roomAddress() const {
    // Devices are reached by id through the broker, so the id stands in for a network address. It
    // never changes, so no lock is needed.
    return impl_->me;
}

}  // namespace desktop
