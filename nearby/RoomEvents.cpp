/*
 * Queues room events in arrival order, with push adding at the back and drain offering them from
 * the front.
 */
#include "nearby/RoomEvents.h"

#include "engine/Log.h"

void RoomEvents::push(RoomEvent event) {
    if (event.kind == RoomEvent::Kind::SELECT && !events_.empty()) {
        RoomEvent& last = events_.back();
        if (last.kind == RoomEvent::Kind::SELECT && last.turn == event.turn) {
            // Selecting pawn 3 and then 5 leaves only 5, unless another event came between.
            last = event;
            return;
        }
    }
    if (events_.size() >= MAX_EVENTS) {
        engine::log("room events: more than %zu waiting, the oldest dropped", MAX_EVENTS);
        events_.pop_front();
    }
    events_.push_back(std::move(event));
}

void RoomEvents::drain(const std::function<Taken(const RoomEvent&)>& take) {
    while (!events_.empty()) {
        // Taken from the stream before it is shown: showing it may append more.
        RoomEvent next = events_.front();
        // Nothing is popped on WAIT, so the next drain offers this event again.
        if (take(next) == Taken::WAIT) return;
        events_.pop_front();
    }
}
