#pragma once
// The hand-over from the network thread to the game's thread: events are pushed on the network
// thread and taken all at once by NearbyComponent::poll(). Everything queued is bounded:
//  - messages per sender, in number and bytes: a refused message makes the caller drop the
//    connection it came from rather than lose a message silently, so a sender that floods the
//    game pays alone and the others' messages still fit;
//  - messages of all senders together, far above what the room's senders may queue, against a
//    stream of new connections while the game does not poll; below the event limit, so that
//    losses and results always find room;
//  - log lines in number (more are left out), and all events together.
// The game polls every frame, so the limits only matter when a sender floods or the game stops
// polling.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>

#include "desktop/nearby/NearbyEvents.h"
#include "desktop/nearby/PeerBudget.h"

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

// One sender (MESSAGE_RECEIVED's text, the endpoint id). A game sends a few messages a frame.
constexpr size_t MAX_QUEUED_MESSAGES_PER_SENDER = 1024;
constexpr size_t MAX_QUEUED_MESSAGE_BYTES_PER_SENDER = 1024 * 1024;
// All senders together.
constexpr size_t MAX_QUEUED_MESSAGES = 32768;
constexpr size_t MAX_QUEUED_MESSAGE_BYTES = 32 * 1024 * 1024;
constexpr size_t MAX_QUEUED_LOGS = 1024;
constexpr size_t MAX_QUEUED_EVENTS = 65536;
static_assert(MAX_QUEUED_MESSAGES + MAX_QUEUED_LOGS < MAX_QUEUED_EVENTS);

class NearbyEventQueue {
  public:
    // False when the event was not queued for a limit. A message holding a NUL byte is never
    // handed to the game: a log line saying so takes its place (and true is answered, as the
    // sender did nothing a limit forbids).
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
    PeerBudget perSender_{{MAX_QUEUED_MESSAGES_PER_SENDER, MAX_QUEUED_MESSAGE_BYTES_PER_SENDER}};
    std::deque<NearbyEvent> events_;
    size_t messages_ = 0;
    size_t messageBytes_ = 0;
    size_t logs_ = 0;
};

}  // namespace desktop
