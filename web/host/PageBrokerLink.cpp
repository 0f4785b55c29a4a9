/*
 * Keeps one MQTT connection going through the page's JavaScript client. connect() starts an
 * attempt, whose events come back through live() with the attempt's number; a failure or loss ends
 * it, asks the rotation how long to wait, tells the handlers and sets a timer for the next
 * attempt. Attempts and pauses draw their numbers from one counter, and an event or timer whose
 * number is no longer current does nothing. Publishing and subscribing work only between opened()
 * and the end of that attempt.
 */
#include "web/host/PageBrokerLink.h"

#include <emscripten.h>

// The page's MQTT client (Module.page.mqtt, halma-mqtt.js). Not formatted as C++: it is not.
// clang-format off
EM_JS(void, halma_mqtt_open, (int attempt, const char* url, const char* clientId,
                              const char* user, const char* password, const char* willTopic,
                              int keepalive), {
    Module.page.mqtt.open(attempt, UTF8ToString(url), UTF8ToString(clientId), UTF8ToString(user),
                          UTF8ToString(password), UTF8ToString(willTopic), keepalive);
});
EM_JS(void, halma_mqtt_close, (int attempt), { Module.page.mqtt.close(attempt); });
// The payload is a byte range in WebAssembly memory and may hold zero bytes, so it goes by pointer
// and length. slice makes a copy, which stays valid when the caller's memory is reused.
EM_JS(int, halma_mqtt_publish, (int attempt, const char* topic, const char* payload, int length,
                                int retain), {
    return Module.page.mqtt.publish(attempt, UTF8ToString(topic),
                                    HEAPU8.slice(payload, payload + length), retain !== 0) ? 1 : 0;
});
EM_JS(int, halma_mqtt_subscribe, (int attempt, const char* filter, int qos), {
    return Module.page.mqtt.subscribe(attempt, UTF8ToString(filter), qos) ? 1 : 0;
});
EM_JS(void, halma_mqtt_unsubscribe, (int attempt, const char* filter), {
    Module.page.mqtt.unsubscribe(attempt, UTF8ToString(filter));
});
// clang-format on

namespace web {

namespace {

// The timer carries the pause's number instead of a link pointer, as the link may be gone when it
// fires. A later link finds that the number isn't its own and ignores it.
void pauseOver(void* pause) {
    if (PageBrokerLink* link = PageBrokerLink::live())
        link->pauseEnded(static_cast<int32_t>(reinterpret_cast<intptr_t>(pause)));
}

}  // namespace

PageBrokerLink* PageBrokerLink::live_ = nullptr;
// Shared by all links, so that a new link doesn't take events meant for an earlier one. Starting
// at 1 keeps 0 free for "none".
int32_t PageBrokerLink::nextNumber_ = 1;

PageBrokerLink::PageBrokerLink(desktop::BrokerLinkSetup setup, Handlers handlers)
    : setup_(std::move(setup)),
      handlers_(std::move(handlers)),
      rotation_(setup_.brokers, desktop::MqttVersion::V311) {
    live_ = this;
}

PageBrokerLink::~PageBrokerLink() {
    if (attempt_ != 0) halma_mqtt_close(attempt_);
    attempt_ = 0;
    pause_ = 0;
    // A newer link may have taken the place already, and the page's events must keep reaching it.
    if (live_ == this) live_ = nullptr;
}

bool PageBrokerLink::connect(std::string& why) {
    if (setup_.brokers.empty()) {
        why = "no room server";
        return false;
    }
    refused_ = false;
    // A connection on its way or up stays; otherwise the next attempt starts now.
    if (attempt_ == 0) {
        // The timer itself is not cancelled: with pause_ at 0 it finds no match in pauseEnded()
        // and does nothing.
        pause_ = 0;
        attempt();
    }
    return true;
}

void PageBrokerLink::attempt() {
    attempt_ = nextNumber_++;
    halma_mqtt_open(attempt_, pageBrokerUrl(rotation_.current()).c_str(), setup_.clientId.c_str(),
                    setup_.credentials.user.c_str(), setup_.credentials.password.c_str(),
                    setup_.willTopic.c_str(), setup_.keepaliveSeconds);
}

void PageBrokerLink::after(desktop::BrokerRotation::Duration wait) {
    if (refused_) return;  // only connect() tries again
    pause_ = nextNumber_++;
    emscripten_async_call(&pauseOver, reinterpret_cast<void*>(static_cast<intptr_t>(pause_)),
                          static_cast<int>(wait.count()));
}

void PageBrokerLink::pauseEnded(int32_t pause) {
    // attempt_ counts too: a handler may have called connect() just before after() set this pause,
    // and the attempt it started must not be replaced.
    if (pause != pause_ || attempt_ != 0) return;
    pause_ = 0;
    attempt();
}

bool PageBrokerLink::publish(const std::string& topic, std::string_view payload, bool retain) {
    if (!accepted_) return false;
    return halma_mqtt_publish(attempt_, topic.c_str(), payload.data(),
                              static_cast<int>(payload.size()), retain ? 1 : 0) != 0;
}

bool PageBrokerLink::subscribe(const std::string& filter, bool bulk) {
    if (!accepted_) return false;
    // Bulk filters get QoS 0 (at most once), the others QoS 1 (at least once).
    return halma_mqtt_subscribe(attempt_, filter.c_str(), bulk ? 0 : 1) != 0;
}

void PageBrokerLink::unsubscribe(const std::string& filter) {
    if (accepted_) halma_mqtt_unsubscribe(attempt_, filter.c_str());
}

void PageBrokerLink::opened(int32_t attempt) {
    if (attempt != attempt_) return;
    accepted_ = true;
    rotation_.accepted();
    if (handlers_.connected) handlers_.connected(rotation_.current());
}

void PageBrokerLink::failed(int32_t attempt, const std::string& why, bool refused) {
    if (attempt != attempt_) return;
    // Copied before the rotation is told, so that the handler hears of the broker that failed and
    // not of the next one.
    const desktop::BrokerAddress broker = rotation_.current();
    // Cleared before the handler runs, so that a connect() from inside it starts a new attempt
    // instead of finding this one still there.
    attempt_ = 0;
    accepted_ = false;
    refused_ = refused;
    const auto wait = rotation_.failed();
    if (handlers_.failed) handlers_.failed(broker, why, refused);
    after(wait);
}

void PageBrokerLink::closed(int32_t attempt, const std::string& why) {
    if (attempt != attempt_) return;
    const desktop::BrokerAddress broker = rotation_.current();
    const bool wasAccepted = accepted_;
    attempt_ = 0;
    accepted_ = false;
    // A socket that closes before the broker accepted it counts as a failed attempt, not as a
    // loss, and goes to the failed handler with refused false.
    const auto wait = wasAccepted ? rotation_.lost() : rotation_.failed();
    if (wasAccepted) {
        if (handlers_.lost) handlers_.lost(broker, why);
    } else if (handlers_.failed) {
        handlers_.failed(broker, why, false);
    }
    after(wait);
}

void PageBrokerLink::message(int32_t attempt, const std::string& topic, std::string_view payload,
                             bool retained) {
    if (attempt == attempt_ && accepted_ && handlers_.message)
        handlers_.message(topic, payload, retained);
}

void PageBrokerLink::tick(int32_t attempt) {
    if (attempt == attempt_ && accepted_ && handlers_.tick) handlers_.tick();
}

void PageBrokerLink::refusedRequest(int32_t attempt, const std::string& why) {
    // Needs only the current attempt, not an accepted connection as message() and tick() do.
    if (attempt == attempt_ && handlers_.refusedRequest) handlers_.refusedRequest(why);
}

}  // namespace web
