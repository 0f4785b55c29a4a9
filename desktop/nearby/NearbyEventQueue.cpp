/*
 * Pushed events are counted against the limits under the mutex, then taken in one swap that also
 * clears the counters. Delivery works on the taken events with the lock released, so a callback
 * may push again without deadlock; what it pushes waits for the next call. The counters describe
 * what sits in events_ and must change together with it under the lock.
 */
#include "desktop/nearby/NearbyEventQueue.h"

namespace desktop {

namespace {

// The code a message starts with, for the log: its leading digits, or "?" without any.
std::string leadingCode(const std::string& message) {
    // At most nine digits are kept, so "1234567890" gives "123456789" and a long run of digits
    // cannot stretch the log line.
    size_t digits = 0;
    while (digits < message.size() && digits < 9 && message[digits] >= '0' &&
           message[digits] <= '9') {
        ++digits;
    }
    return digits == 0 ? "?" : message.substr(0, digits);
}

}  // namespace

bool NearbyEventQueue::push(NearbyEvent event) {
    if (event.kind == NearbyEvent::Kind::MESSAGE_RECEIVED &&
        event.message.find('\0') != std::string::npos) {
        // The game's callbacks take text as C strings: the message would arrive cut at its NUL,
        // and its first part be read as if it were all of it. It is dropped whole instead.
        std::string line = "msg_code " + leadingCode(event.message) +
                           " dropped: a NUL byte in the message from " + event.text;
        // Saved first, as the reset below clears it; the log line then goes stale together with
        // its session.
        uint64_t session = event.session;
        event = NearbyEvent{};
        event.kind = NearbyEvent::Kind::NATIVE_LOG;
        event.text = std::move(line);
        event.session = session;
        // This must run before the lock is taken, as std::mutex is not recursive. The new event is
        // a log line, so the call nests only once.
        push(std::move(event));
        return true;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    if (events_.size() >= MAX_QUEUED_EVENTS) return false;
    if (event.kind == NearbyEvent::Kind::NATIVE_LOG) {
        if (logs_ >= MAX_QUEUED_LOGS) return false;
        ++logs_;
    }
    if (event.kind == NearbyEvent::Kind::MESSAGE_RECEIVED) {
        // The sender is charged last: a message refused for the shared limits costs its sender
        // nothing, and after a successful charge nothing can refuse it.
        if (messages_ + 1 > MAX_QUEUED_MESSAGES ||
            messageBytes_ + event.message.size() > MAX_QUEUED_MESSAGE_BYTES ||
            !perSender_.charge(event.text, event.message.size())) {
            return false;
        }
        ++messages_;
        messageBytes_ += event.message.size();
    }
    events_.push_back(std::move(event));
    return true;
}

bool NearbyEventQueue::pushLog(std::string text, uint64_t session) {
    NearbyEvent event;
    event.kind = NearbyEvent::Kind::NATIVE_LOG;
    event.text = std::move(text);
    event.session = session;
    return push(std::move(event));
}

std::deque<NearbyEvent> NearbyEventQueue::takeAll() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::deque<NearbyEvent> taken;
    taken.swap(events_);
    messages_ = 0;
    messageBytes_ = 0;
    logs_ = 0;
    // Without this reset senders would stay charged for messages that have already left the queue.
    perSender_.reset();
    return taken;
}

namespace {

void deliver(NearbyEvents& sink, NearbyEvent& event) {
    using Kind = NearbyEvent::Kind;
    switch (event.kind) {
        case Kind::SERVICE_STARTED:
            sink.onServiceStarted();
            break;
        case Kind::SERVICE_FAILED:
            sink.onServiceFailed(event.number);
            break;
        case Kind::START_ROOM_RESULT:
            sink.onStartRoomResult(event.ok);
            break;
        case Kind::START_DISCOVERY_RESULT:
            sink.onStartDiscoveryResult(event.ok);
            break;
        case Kind::CONNECTING_RESULT:
            sink.onConnectingResult(event.ok);
            break;
        case Kind::ACCEPTING_CLIENT:
            sink.onAcceptingClient(event.text);
            break;
        case Kind::MESSAGE_RECEIVED:
            sink.onMessageReceived(event.text, event.message);
            break;
        case Kind::DISCONNECTED:
            sink.onDisconnected(event.number);
            break;
        case Kind::NATIVE_LOG:
            sink.nativeLog(event.text);
            break;
    }
}

}  // namespace

void NearbyEventQueue::deliverAll(const std::function<NearbyEvents*()>& sink,
                                  const std::function<uint64_t()>& session) {
    for (NearbyEvent& event : takeAll()) {
        NearbyEvents* to = sink();
        if (to == nullptr) continue;
        uint64_t current = session();
        // Session 0 always passes. With session() answering 4, an event of session 3 is lost for
        // good, as it has already left the queue.
        if (event.session != 0 && event.session != current) continue;
        deliver(*to, event);
    }
}

}  // namespace desktop
