#include "desktop/nearby-mqtt/MosquittoLink.h"

#include <mosquitto.h>
#include <mqtt_protocol.h>

#include <cerrno>
#include <cstring>

namespace desktop {

namespace {

constexpr std::chrono::milliseconds FIRST_PAUSE{1000};
constexpr std::chrono::milliseconds LONGEST_PAUSE{10000};
// How long a closing link may take to write what is queued and its goodbye.
constexpr std::chrono::milliseconds DRAIN_TIME{1000};
constexpr int TICK_MS = 100;
constexpr const char* SYSTEM_CA_PATH = "/etc/ssl/certs";

std::once_flag libraryReady;

// Reason codes of a CONNACK after which trying again cannot help.
bool isRefusal(int reason) {
    switch (reason) {
        case MQTT_RC_BAD_USERNAME_OR_PASSWORD:
        case MQTT_RC_NOT_AUTHORIZED:
        case MQTT_RC_CLIENTID_NOT_VALID:
        case MQTT_RC_BANNED:
        case MQTT_RC_BAD_AUTHENTICATION_METHOD:
        case MQTT_RC_UNSUPPORTED_PROTOCOL_VERSION:
            return true;
        default:
            return false;
    }
}

}  // namespace

// libmosquitto's handlers, on the link's thread.
struct MosquittoCallbacks {
    static MosquittoLink& link(void* self) { return *static_cast<MosquittoLink*>(self); }

    static void connect(mosquitto*, void* self, int reason, int, const mosquitto_property*) {
        MosquittoLink& l = link(self);
        if (reason == 0) {
            {
                std::lock_guard<std::mutex> lock(l.mutex_);
                l.accepted_ = true;
                l.pause_ = FIRST_PAUSE;
            }
            if (l.handlers_.connected) l.handlers_.connected();
            return;
        }
        bool refused = isRefusal(reason);
        {
            std::lock_guard<std::mutex> lock(l.mutex_);
            l.refused_ = refused;
            l.failureReported_ = true;
        }
        if (l.handlers_.failed) {
            l.handlers_.failed(std::string("the broker refused the connection: ") +
                                   mosquitto_reason_string(reason),
                               refused);
        }
    }

    static void disconnect(mosquitto*, void* self, int code, const mosquitto_property*) {
        MosquittoLink& l = link(self);
        bool wasAccepted = false;
        bool reported = false;
        {
            std::lock_guard<std::mutex> lock(l.mutex_);
            wasAccepted = l.accepted_;
            reported = l.failureReported_;
            l.accepted_ = false;
            l.socketOpen_ = false;
            l.nextAttempt_ = std::chrono::steady_clock::now() + l.pause_;
            l.pause_ = std::min(l.pause_ * 2, LONGEST_PAUSE);
            if (l.stopping_) return;  // this device's own goodbye
        }
        if (wasAccepted) {
            if (l.handlers_.lost) l.handlers_.lost(l.describe(code));
        } else if (!reported && l.handlers_.failed) {
            l.handlers_.failed(l.describe(code), false);
        }
    }

    static void message(mosquitto*, void* self, const mosquitto_message* m,
                        const mosquitto_property*) {
        MosquittoLink& l = link(self);
        if (m == nullptr || m->topic == nullptr || !l.handlers_.message) return;
        std::string_view payload(static_cast<const char*>(m->payload),
                                 m->payload == nullptr ? 0 : static_cast<size_t>(m->payloadlen));
        l.handlers_.message(m->topic, payload);
    }

    static void subscribe(mosquitto*, void* self, int, int count, const int* granted,
                          const mosquitto_property*) {
        MosquittoLink& l = link(self);
        for (int i = 0; i < count; ++i) {
            if (granted[i] >= 0x80 && l.handlers_.refusedRequest) {
                l.handlers_.refusedRequest(std::string("subscription refused: ") +
                                           mosquitto_reason_string(granted[i]));
            }
        }
    }

    static void publish(mosquitto*, void* self, int, int reason, const mosquitto_property*) {
        MosquittoLink& l = link(self);
        if (reason >= 0x80 && l.handlers_.refusedRequest) {
            l.handlers_.refusedRequest(std::string("publish refused: ") +
                                       mosquitto_reason_string(reason));
        }
    }
};

MosquittoLink::MosquittoLink(BrokerAddress broker, BrokerCredentials credentials,
                             std::string clientId, std::string willTopic, int keepaliveSeconds,
                             Handlers handlers)
    : broker_(std::move(broker)),
      credentials_(std::move(credentials)),
      clientId_(std::move(clientId)),
      willTopic_(std::move(willTopic)),
      keepalive_(keepaliveSeconds),
      handlers_(std::move(handlers)) {
    std::call_once(libraryReady, [] { mosquitto_lib_init(); });
    // The handlers are set here, before any caller's lock is held: libmosquitto sets them under
    // the lock it also holds while it runs them, and they take the caller's lock in turn.
    mosq_ = mosquitto_new(clientId_.c_str(), true, this);
    if (mosq_ == nullptr) return;
    mosquitto_int_option(mosq_, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V5);
    mosquitto_int_option(mosq_, MOSQ_OPT_TCP_NODELAY, 1);  // a move goes out at once
    mosquitto_threaded_set(mosq_, true);
    mosquitto_connect_v5_callback_set(mosq_, &MosquittoCallbacks::connect);
    mosquitto_disconnect_v5_callback_set(mosq_, &MosquittoCallbacks::disconnect);
    mosquitto_message_v5_callback_set(mosq_, &MosquittoCallbacks::message);
    mosquitto_subscribe_v5_callback_set(mosq_, &MosquittoCallbacks::subscribe);
    mosquitto_publish_v5_callback_set(mosq_, &MosquittoCallbacks::publish);
}

MosquittoLink::~MosquittoLink() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        drainUntil_ = std::chrono::steady_clock::now() + DRAIN_TIME;
    }
    wake_.notify_all();
    // A goodbye after everything queued: the broker drops the will and sends what came before.
    if (mosq_ != nullptr) mosquitto_disconnect(mosq_);
    if (thread_.joinable()) thread_.join();
    if (mosq_ != nullptr) mosquitto_destroy(mosq_);
}

bool MosquittoLink::connect(std::string& why) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (started_) {
        refused_ = false;
        attemptNow_ = true;
        lock.unlock();
        wake_.notify_all();
        return true;
    }
    if (mosq_ == nullptr) {
        why = "cannot make an MQTT client";
        return false;
    }
    int rc = mosquitto_will_set(mosq_, willTopic_.c_str(), 0, nullptr, 1, true);
    if (rc == MOSQ_ERR_SUCCESS && !credentials_.user.empty()) {
        rc = mosquitto_username_pw_set(
            mosq_, credentials_.user.c_str(),
            credentials_.password.empty() ? nullptr : credentials_.password.c_str());
    }
    if (rc == MOSQ_ERR_SUCCESS && broker_.tls) {
        bool ownCa = !credentials_.caFile.empty();
        rc = mosquitto_tls_set(mosq_, ownCa ? credentials_.caFile.c_str() : nullptr,
                               ownCa ? nullptr : SYSTEM_CA_PATH, nullptr, nullptr, nullptr);
        if (rc != MOSQ_ERR_SUCCESS) {
            why = ownCa ? "cannot use the CA file " + credentials_.caFile
                        : std::string("cannot use the system's CAs");
            return false;
        }
    }
    if (rc != MOSQ_ERR_SUCCESS) {
        why = std::string("cannot set up the MQTT client: ") + mosquitto_strerror(rc);
        return false;
    }
    started_ = true;
    attemptNow_ = true;
    thread_ = std::thread([this] { run(); });
    return true;
}

bool MosquittoLink::isConnected() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return accepted_;
}

bool MosquittoLink::publish(const std::string& topic, std::string_view payload, bool retain) {
    if (mosq_ == nullptr) return false;
    int rc = mosquitto_publish(mosq_, nullptr, topic.c_str(), static_cast<int>(payload.size()),
                               payload.data(), 1, retain);
    return rc == MOSQ_ERR_SUCCESS;
}

bool MosquittoLink::subscribe(const std::string& filter, bool bulk) {
    if (mosq_ == nullptr) return false;
    return mosquitto_subscribe(mosq_, nullptr, filter.c_str(), bulk ? 0 : 1) == MOSQ_ERR_SUCCESS;
}

void MosquittoLink::unsubscribe(const std::string& filter) {
    if (mosq_ != nullptr) mosquitto_unsubscribe(mosq_, nullptr, filter.c_str());
}

// The loop: an attempt when one is due, then libmosquitto's reading and writing; a closed socket
// waits for the next attempt without spinning.
void MosquittoLink::run() {
    int lastError = MOSQ_ERR_CONN_LOST;  // what the last failed round of the loop said
    while (true) {
        bool open = false;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            if (stopping_ && (!socketOpen_ || std::chrono::steady_clock::now() > drainUntil_)) {
                return;
            }
            if (!socketOpen_) {
                auto due = [this] {
                    return stopping_ || attemptNow_ ||
                           (!refused_ && std::chrono::steady_clock::now() >= nextAttempt_);
                };
                if (refused_ && !attemptNow_) {
                    wake_.wait(lock, [this] { return stopping_ || attemptNow_; });
                } else {
                    wake_.wait_until(lock, nextAttempt_, due);
                }
                if (stopping_) return;
                if (!due()) continue;
                attemptNow_ = false;
                refused_ = false;
                failureReported_ = false;
                socketOpen_ = true;
                lock.unlock();
                attempt();
                continue;
            }
            open = socketOpen_;
        }
        if (!open) continue;
        int rc = mosquitto_loop(mosq_, TICK_MS, 1);
        if (rc != MOSQ_ERR_SUCCESS && rc != MOSQ_ERR_NO_CONN) lastError = rc;
        if (rc == MOSQ_ERR_NO_CONN) {
            // Closed without a report (a failed TLS handshake, say): report it, and wait for
            // the next attempt.
            bool report = false;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                report = socketOpen_ && !accepted_ && !failureReported_ && !stopping_;
                socketOpen_ = false;
                failureReported_ = true;
                nextAttempt_ = std::chrono::steady_clock::now() + pause_;
                pause_ = std::min(pause_ * 2, LONGEST_PAUSE);
            }
            if (report && handlers_.failed) handlers_.failed(describe(lastError), false);
        }
        auto now = std::chrono::steady_clock::now();
        if (now >= nextTick_ && isConnected() && handlers_.tick) {
            nextTick_ = now + std::chrono::milliseconds(TICK_MS);
            handlers_.tick();
        }
    }
}

void MosquittoLink::attempt() {
    int rc = mosquitto_connect_async(mosq_, broker_.host.c_str(), broker_.port, keepalive_);
    if (rc == MOSQ_ERR_SUCCESS) return;
    std::string why = describe(rc);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        socketOpen_ = false;
        nextAttempt_ = std::chrono::steady_clock::now() + pause_;
        pause_ = std::min(pause_ * 2, LONGEST_PAUSE);
    }
    if (handlers_.failed) handlers_.failed(why, false);
}

std::string MosquittoLink::describe(int code) const {
    if (code == MOSQ_ERR_ERRNO) return std::strerror(errno);
    if (code == MOSQ_ERR_EAI) return "cannot find the host " + broker_.host;
    if (code == MOSQ_ERR_TLS) return "the secure connection failed (certificate or TLS)";
    if (code >= 0x80) return mosquitto_reason_string(code);
    return mosquitto_strerror(code);
}

}  // namespace desktop
