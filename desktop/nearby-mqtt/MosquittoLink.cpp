/*
 * Runs one MQTT client over libmosquitto on a thread of its own, moving through the broker list as
 * BrokerRotation decides. connect() only wakes or starts that thread; run() then makes each
 * attempt, pumps the library's loop, and learns the outcome through the callbacks, which run
 * inside that loop. The callbacks and run() share the attempt's flags under mutex_, and the
 * handlers are called after it is released, so a handler may call back into the link. The
 * destructor says goodbye, lets the queue drain for a bounded time, and joins the thread before
 * freeing the client.
 */
#include "desktop/nearby-mqtt/MosquittoLink.h"

#include <mosquitto.h>
#include <mqtt_protocol.h>

#include <cerrno>
#include <cstring>

namespace desktop {

namespace {

// How long a closing link may take to write what is queued and its goodbye.
constexpr std::chrono::milliseconds DRAIN_TIME{1000};
// Bounds one wait inside the library's loop, and so how late run() sees a stop; it is also the
// shortest time between two ticks.
constexpr int TICK_MS = 100;
constexpr const char* SYSTEM_CA_PATH = "/etc/ssl/certs";
// An MQTT 3.1.1 CONNACK's "unacceptable protocol version".
constexpr int V311_BAD_VERSION = 1;

// Shared by all links of the process, so that the library is initialised once however many are
// made.
std::once_flag libraryReady;

// Reason codes of a CONNACK after which trying again cannot help. (An MQTT 3.1.1 refusal comes
// as its own small code: 2 bad client id, 4 bad user name or password, 5 not authorised.)
bool isRefusal(int reason, bool v311) {
    if (v311) return reason == 2 || reason == 4 || reason == 5;
    // Any other reason, such as a busy server, counts as an ordinary failure, and the rotation
    // goes on.
    switch (reason) {
        case MQTT_RC_BAD_USERNAME_OR_PASSWORD:
        case MQTT_RC_NOT_AUTHORIZED:
        case MQTT_RC_CLIENTID_NOT_VALID:
        case MQTT_RC_BANNED:
        case MQTT_RC_BAD_AUTHENTICATION_METHOD:
            return true;
        default:
            return false;
    }
}

// The two MQTT versions number their refusals differently, so each has its own table of texts.
std::string connackText(int reason, bool v311) {
    if (v311) return mosquitto_connack_string(reason);
    return mosquitto_reason_string(reason);
}

}  // namespace

// libmosquitto's handlers, on the link's thread.
struct MosquittoCallbacks {
    // `self` is the pointer the constructor gave to mosquitto_new.
    static MosquittoLink& link(void* self) { return *static_cast<MosquittoLink*>(self); }

    // The broker's answer to an attempt. It only records the outcome and reports it; choosing the
    // next broker and its wait is left to the end of the connection, in disconnect() or run().
    static void connect(mosquitto*, void* self, int reason, int, const mosquitto_property*) {
        MosquittoLink& l = link(self);
        BrokerAddress broker;
        bool v311 = false;
        bool refused = false;
        bool retry = false;
        {
            std::lock_guard<std::mutex> lock(l.mutex_);
            broker = l.attempting_;
            // The rotation moves only when an attempt ends, so its version is still the one this
            // attempt spoke.
            v311 = l.rotation_.version() == MqttVersion::V311;
            bool badVersion = (!v311 && reason == MQTT_RC_UNSUPPORTED_PROTOCOL_VERSION) ||
                              (v311 && reason == V311_BAD_VERSION);
            if (reason == 0) {
                l.accepted_ = true;
                l.rotation_.accepted();
            } else {
                // A broker that takes no MQTT 5: the same broker again in 3.1.1, unreported.
                retry = badVersion && l.rotation_.refusedVersion();
                // A refusal stops the automatic attempts until connect() is called again. In
                // 3.1.1, code 5 stops them, while code 3 (server unavailable) is reported and the
                // next broker is tried. A version refusal stops them too when there is no older
                // version left to fall back to.
                refused = !retry && (badVersion || isRefusal(reason, v311));
                l.retryVersion_ = retry;
                l.refused_ = refused;
                // Keeps the end of this connection from being reported as a second failure. It is
                // set for a version retry as well, which therefore passes in silence.
                l.failureReported_ = true;
            }
        }
        if (reason == 0) {
            if (l.handlers_.connected) l.handlers_.connected(broker);
        } else if (!retry && l.handlers_.failed) {
            l.handlers_.failed(
                broker, "the broker refused the connection: " + connackText(reason, v311), refused);
        }
    }

    // The end of a connection, accepted or not. It settles when the next attempt is due, then
    // reports a loss if the broker had accepted the device, or a failure if nobody has reported
    // one yet.
    static void disconnect(mosquitto*, void* self, int code, const mosquitto_property*) {
        MosquittoLink& l = link(self);
        bool wasAccepted = false;
        bool reported = false;
        BrokerAddress broker;
        {
            std::lock_guard<std::mutex> lock(l.mutex_);
            wasAccepted = l.accepted_;
            reported = l.failureReported_;
            broker = l.attempting_;
            l.accepted_ = false;
            l.socketOpen_ = false;
            // The rotation is not asked here: it would move on, and the retry is meant for the
            // same broker.
            if (l.retryVersion_) {
                l.retryVersion_ = false;
                l.scheduleAfter(std::chrono::milliseconds::zero());
            } else {
                l.scheduleAfter(wasAccepted ? l.rotation_.lost() : l.rotation_.failed());
            }
            // Left only after socketOpen_ is cleared, so that run() can end at once and need not
            // wait out the drain time.
            if (l.stopping_) return;  // this device's own goodbye
        }
        if (wasAccepted) {
            if (l.handlers_.lost) l.handlers_.lost(broker, l.describe(code, broker));
        } else if (!reported && l.handlers_.failed) {
            l.handlers_.failed(broker, l.describe(code, broker), false);
        }
    }

    static void message(mosquitto*, void* self, const mosquitto_message* m,
                        const mosquitto_property*) {
        MosquittoLink& l = link(self);
        if (m == nullptr || m->topic == nullptr || !l.handlers_.message) return;
        // An empty message, such as a cleared status, may come with a null payload and becomes an
        // empty view. The bytes belong to the library and are not zero-terminated: a handler that
        // needs them after it returns must copy them.
        std::string_view payload(static_cast<const char*>(m->payload),
                                 m->payload == nullptr ? 0 : static_cast<size_t>(m->payloadlen));
        l.handlers_.message(m->topic, payload, m->retain);
    }

    static void subscribe(mosquitto*, void* self, int, int count, const int* granted,
                          const mosquitto_property*) {
        MosquittoLink& l = link(self);
        for (int i = 0; i < count; ++i) {
            // One subscription request can carry several filters, each with its own answer: below
            // 0x80 is the granted QoS, from 0x80 on a refusal.
            if (granted[i] >= 0x80 && l.handlers_.refusedRequest) {
                l.handlers_.refusedRequest(std::string("subscription refused: ") +
                                           mosquitto_reason_string(granted[i]));
            }
        }
    }

    static void publish(mosquitto*, void* self, int, int reason, const mosquitto_property*) {
        MosquittoLink& l = link(self);
        // Codes below 0x80 are successes, including 0x10, which says that nobody subscribes to the
        // topic.
        if (reason >= 0x80 && l.handlers_.refusedRequest) {
            l.handlers_.refusedRequest(std::string("publish refused: ") +
                                       mosquitto_reason_string(reason));
        }
    }
};

MosquittoLink::MosquittoLink(BrokerLinkSetup setup, Handlers handlers)
    : setup_(std::move(setup)),
      handlers_(std::move(handlers)),
      rotation_(setup_.brokers, setup_.version) {
    std::call_once(libraryReady, [] { mosquitto_lib_init(); });
    attempting_ = rotation_.current();
    // No clean start: in MQTT 3.1.1 the broker keeps the device's subscriptions and the QoS 1
    // messages sent to it while its connection is down, so that a device that loses its node
    // finds on the next one what its peers sent meanwhile (a cluster keeps sessions in its
    // replicated store). In MQTT 5 without a session expiry the session still ends with the
    // connection.
    mosq_ = mosquitto_new(setup_.clientId.c_str(), false, this);
    // Without a client the object still exists: connect() gives the reason, and the publish and
    // subscribe calls answer false.
    if (mosq_ == nullptr) {
        setupProblem_ = "cannot make an MQTT client";
        return;
    }
    mosquitto_int_option(mosq_, MOSQ_OPT_TCP_NODELAY, 1);  // a move goes out at once
    // Other threads may publish while run() is in the library's loop, so the library must be told
    // that threads are in use, as its own thread is not started.
    mosquitto_threaded_set(mosq_, true);
    mosquitto_connect_v5_callback_set(mosq_, &MosquittoCallbacks::connect);
    mosquitto_disconnect_v5_callback_set(mosq_, &MosquittoCallbacks::disconnect);
    mosquitto_message_v5_callback_set(mosq_, &MosquittoCallbacks::message);
    mosquitto_subscribe_v5_callback_set(mosq_, &MosquittoCallbacks::subscribe);
    mosquitto_publish_v5_callback_set(mosq_, &MosquittoCallbacks::publish);
    // An empty retained message removes the retained one on that topic, so the broker itself
    // withdraws the device's status. The will travels in the connection request and must be set
    // before the first attempt; so must the account and TLS below.
    int rc = mosquitto_will_set(mosq_, setup_.willTopic.c_str(), 0, nullptr, 1, true);
    const BrokerCredentials& account = setup_.credentials;
    if (rc == MOSQ_ERR_SUCCESS && !account.user.empty()) {
        rc = mosquitto_username_pw_set(
            mosq_, account.user.c_str(),
            account.password.empty() ? nullptr : account.password.c_str());
    }
    if (rc == MOSQ_ERR_SUCCESS && attempting_.tls) {
        // The library wants a CA file or a CA directory. An own file takes the place of the
        // system's directory, so only its CAs count.
        bool ownCa = !account.caFile.empty();
        rc = mosquitto_tls_set(mosq_, ownCa ? account.caFile.c_str() : nullptr,
                               ownCa ? nullptr : SYSTEM_CA_PATH, nullptr, nullptr, nullptr);
        if (rc != MOSQ_ERR_SUCCESS) {
            setupProblem_ = ownCa ? "cannot use the CA file " + account.caFile
                                  : std::string("cannot use the system's CAs");
            return;
        }
    }
    if (rc != MOSQ_ERR_SUCCESS) {
        setupProblem_ = std::string("cannot set up the MQTT client: ") + mosquitto_strerror(rc);
    }
}

// Handlers can still be called during the drain, so what they use must outlive this call. It must
// not run inside a handler, since the link's thread cannot join itself.
MosquittoLink::~MosquittoLink() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        drainUntil_ = std::chrono::steady_clock::now() + DRAIN_TIME;
    }
    // Wakes a thread that sleeps between attempts, or without limit after a refusal.
    wake_.notify_all();
    // A goodbye after everything queued: the broker drops the will and sends what came before.
    if (mosq_ != nullptr) mosquitto_disconnect(mosq_);
    // run() uses the client until it returns, so the join must come before the destroy.
    if (thread_.joinable()) thread_.join();
    if (mosq_ != nullptr) mosquitto_destroy(mosq_);
}

// True means that an attempt was asked for, not that it succeeded: the outcome comes through the
// handlers. False comes only from a setup problem, which no later call can clear.
bool MosquittoLink::connect(std::string& why) {
    if (!setupProblem_.empty()) {
        why = setupProblem_;
        return false;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    // Lifts an earlier refusal, and attemptNow_ skips what is left of the pause. Asked for while a
    // socket is open, the attempt stays pending until that socket closes.
    refused_ = false;
    attemptNow_ = true;
    if (started_) {
        lock.unlock();
        wake_.notify_all();
        return true;
    }
    started_ = true;
    thread_ = std::thread([this] { run(); });
    return true;
}

bool MosquittoLink::isConnected() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return accepted_;
}

// Sent at QoS 1. True means that the library took the message, not that the broker has it; an MQTT
// 5 broker's refusal arrives later through refusedRequest.
bool MosquittoLink::publish(const std::string& topic, std::string_view payload, bool retain) {
    if (mosq_ == nullptr) return false;
    int rc = mosquitto_publish(mosq_, nullptr, topic.c_str(), static_cast<int>(payload.size()),
                               payload.data(), 1, retain);
    return rc == MOSQ_ERR_SUCCESS;
}

// QoS 0 and never retained: no acknowledgement and no resend, for messages whose loss does no
// harm.
bool MosquittoLink::publishLight(const std::string& topic, std::string_view payload) {
    if (mosq_ == nullptr) return false;
    int rc = mosquitto_publish(mosq_, nullptr, topic.c_str(), static_cast<int>(payload.size()),
                               payload.data(), 0, false);
    return rc == MOSQ_ERR_SUCCESS;
}

// A bulk filter is served at QoS 0, which spares an acknowledgement for each message; others get
// QoS 1.
bool MosquittoLink::subscribe(const std::string& filter, bool bulk) {
    if (mosq_ == nullptr) return false;
    return mosquitto_subscribe(mosq_, nullptr, filter.c_str(), bulk ? 0 : 1) == MOSQ_ERR_SUCCESS;
}

void MosquittoLink::unsubscribe(const std::string& filter) {
    if (mosq_ != nullptr) mosquitto_unsubscribe(mosq_, nullptr, filter.c_str());
}

// Call with mutex_ held. The steady clock keeps the wait right when the system time is changed.
void MosquittoLink::scheduleAfter(std::chrono::milliseconds wait) {
    nextAttempt_ = std::chrono::steady_clock::now() + wait;
}

// The loop: an attempt when one is due, then libmosquitto's reading and writing; a closed socket
// waits for the next attempt without spinning.
void MosquittoLink::run() {
    int lastError = MOSQ_ERR_CONN_LOST;  // what the last failed round of the loop said
    while (true) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // While stopping, an open socket keeps the loop going so that queued messages and the
            // goodbye get out, until it closes or the drain time has passed.
            if (stopping_ && (!socketOpen_ || std::chrono::steady_clock::now() > drainUntil_)) {
                return;
            }
            if (!socketOpen_) {
                auto due = [this] {
                    return stopping_ || attemptNow_ ||
                           (!refused_ && std::chrono::steady_clock::now() >= nextAttempt_);
                };
                // After a refusal there is no due time: only connect() or the destructor ends this
                // sleep.
                if (refused_ && !attemptNow_) {
                    wake_.wait(lock, [this] { return stopping_ || attemptNow_; });
                } else {
                    wake_.wait_until(lock, nextAttempt_, due);
                }
                if (stopping_) return;
                if (!due()) continue;
                // The flags now describe this new attempt alone. socketOpen_ is set before any
                // connection exists, so that the loop pumps this attempt and does not start
                // another.
                attemptNow_ = false;
                refused_ = false;
                failureReported_ = false;
                retryVersion_ = false;
                socketOpen_ = true;
                attempting_ = rotation_.current();
                // Set anew for each attempt, because the rotation may have moved to another broker
                // or fallen back to 3.1.1.
                mosquitto_int_option(mosq_, MOSQ_OPT_PROTOCOL_VERSION,
                                     rotation_.version() == MqttVersion::V311 ? MQTT_PROTOCOL_V311
                                                                              : MQTT_PROTOCOL_V5);
                // attempt() takes the mutex itself and may call a handler.
                lock.unlock();
                attempt();
                continue;
            }
        }
        // The callbacks run inside this call and lock mutex_, so it must not be held here.
        int rc = mosquitto_loop(mosq_, TICK_MS, 1);
        // "No connection" only says that the socket is gone; the error before it is kept because
        // it names the cause.
        if (rc != MOSQ_ERR_SUCCESS && rc != MOSQ_ERR_NO_CONN) lastError = rc;
        if (rc == MOSQ_ERR_NO_CONN) {
            // Closed without a report (a failed TLS handshake, say): report it, and wait for
            // the next attempt.
            bool report = false;
            BrokerAddress broker;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                // Already false when disconnect() has dealt with the end; counting it again would
                // skip a broker.
                if (socketOpen_) {
                    report = !accepted_ && !failureReported_ && !stopping_;
                    broker = attempting_;
                    socketOpen_ = false;
                    failureReported_ = true;
                    scheduleAfter(retryVersion_ ? std::chrono::milliseconds::zero()
                                                : rotation_.failed());
                    retryVersion_ = false;
                }
            }
            if (report && handlers_.failed) {
                handlers_.failed(broker, describe(lastError, broker), false);
            }
        }
        auto now = std::chrono::steady_clock::now();
        // The loop returns early when there is traffic, so nextTick_ holds the ticks to one per
        // 100 ms, and only while the broker has accepted the device.
        if (now >= nextTick_ && isConnected() && handlers_.tick) {
            nextTick_ = now + std::chrono::milliseconds(TICK_MS);
            handlers_.tick();
        }
    }
}

// Starts a connection without waiting for it. Success here only means that it is under way; an
// immediate failure is counted and reported on the spot.
void MosquittoLink::attempt() {
    BrokerAddress broker;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        broker = attempting_;
    }
    int rc =
        mosquitto_connect_async(mosq_, broker.host.c_str(), broker.port, setup_.keepaliveSeconds);
    if (rc == MOSQ_ERR_SUCCESS) return;
    std::string why = describe(rc, broker);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Sends run() back to waiting for the next due time instead of pumping a socket that never
        // opened.
        socketOpen_ = false;
        scheduleAfter(rotation_.failed());
    }
    if (handlers_.failed) handlers_.failed(broker, why, false);
}

// Turns a code from either source into text: from 0x80 on it is an MQTT 5 reason, below that one
// of the library's own errors. The system error is read from errno, so it must be asked for soon
// after the failure.
std::string MosquittoLink::describe(int code, const BrokerAddress& broker) const {
    if (code == MOSQ_ERR_ERRNO) return std::strerror(errno);
    if (code == MOSQ_ERR_EAI) return "cannot find the host " + broker.host;
    if (code == MOSQ_ERR_TLS) return "the secure connection failed (certificate or TLS)";
    if (code >= 0x80) return mosquitto_reason_string(code);
    return mosquitto_strerror(code);
}

// Nothing is contacted yet: the client is only prepared, and the first connect() starts its
// thread.
std::unique_ptr<BrokerLink> makeMosquittoLink(BrokerLinkSetup setup,
                                              BrokerLink::Handlers handlers) {
    return std::make_unique<MosquittoLink>(std::move(setup), std::move(handlers));
}

}  // namespace desktop
