#pragma once
// The hand-over from the network thread to the game's thread: events are pushed on the network
// thread and taken all at once by NearbyComponent::poll(). Everything queued is bounded: messages
// in number and bytes (a refused message makes the caller drop the connection that overflowed
// rather than lose a message silently), log lines in number (more are left out), and all events
// together. The game polls every frame, so the limits only matter when it stops polling.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>

#include "desktop/nearby/NearbyEvents.h"

namespace desktop {

struct NearbyEvent {
    enum class Kind {
        SERVICE_STARTED,
        SERVICE_FAILED,
        START_ROOM_RESULT,
        START_DISCOVERY_RESULT,
        CONNECTING_RESULT,
        ACCEPTING_CLIENT,
        MESSAGE_RECEIVED,
        DISCONNECTED,
        NATIVE_LOG,
    };
    Kind kind = Kind::NATIVE_LOG;
    bool ok = false;
    int number = 0;    // failure code or player index
    std::string text;  // endpoint id, sender id or log line
    std::string message;
    // The room session the event belongs to; 0 for events outside any room. Events of a session
    // the game has since left are not delivered.
    uint64_t session = 0;
};

constexpr size_t MAX_QUEUED_MESSAGES = 16384;
constexpr size_t MAX_QUEUED_MESSAGE_BYTES = 8 * 1024 * 1024;
constexpr size_t MAX_QUEUED_LOGS = 1024;
constexpr size_t MAX_QUEUED_EVENTS = 65536;

class NearbyEventQueue {
  public:
    // False when the event was not queued for a limit.
    bool push(NearbyEvent event);
    // A NATIVE_LOG event with `text`, of `session` (0: outside any room).
    bool pushLog(std::string text, uint64_t session = 0);
    std::deque<NearbyEvent> takeAll();
    // Takes every queued event and hands each to the sink `sink()` answers, in order, leaving out
    // events of a session other than `session()`. Both are asked again before each event: a
    // callback may replace the sink or end the session (leaving the room, say).
    void deliverAll(const std::function<NearbyEvents*()>& sink,
                    const std::function<uint64_t()>& session);

  private:
    std::mutex mutex_;
    std::deque<NearbyEvent> events_;
    size_t messages_ = 0;
    size_t messageBytes_ = 0;
    size_t logs_ = 0;
};

}  // namespace desktop
