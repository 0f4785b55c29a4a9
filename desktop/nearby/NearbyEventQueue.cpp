#include "desktop/nearby/NearbyEventQueue.h"

namespace desktop {

bool NearbyEventQueue::push(NearbyEvent event) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (event.kind == NearbyEvent::Kind::MESSAGE_RECEIVED) {
        if (messages_ + 1 > MAX_QUEUED_MESSAGES ||
            messageBytes_ + event.message.size() > MAX_QUEUED_MESSAGE_BYTES) {
            return false;
        }
        ++messages_;
        messageBytes_ += event.message.size();
    }
    events_.push_back(std::move(event));
    return true;
}

std::deque<NearbyEvent> NearbyEventQueue::takeAll() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::deque<NearbyEvent> taken;
    taken.swap(events_);
    messages_ = 0;
    messageBytes_ = 0;
    return taken;
}

}  // namespace desktop
