/*
 * Numbers players by position: the slot at i answers as index i + 1, so insertion order is the
 * numbering. A slot can outlive its client once the game has started, which is why lookups test
 * the present flag as well as the id.
 */
#include "desktop/nearby/RoomPlayerList.h"

#include <algorithm>

namespace desktop {

void RoomPlayerList::noteMessage(const std::string& endpointId, std::string_view message) {
    if (!message.starts_with(NEW_PLAYER_MESSAGE)) return;
    // Absent slots count as known too, so an endpoint removed after the start cannot enter again
    // under the same id.
    bool known = std::any_of(slots_.begin(), slots_.end(),
                             [&](const Slot& slot) { return slot.endpointId == endpointId; });
    if (!known) slots_.push_back({endpointId, true});
}

bool RoomPlayerList::contains(const std::string& endpointId) const {
    return std::any_of(slots_.begin(), slots_.end(), [&](const Slot& slot) {
        return slot.present && slot.endpointId == endpointId;
    });
}

int RoomPlayerList::remove(const std::string& endpointId, bool started) {
    for (size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].endpointId != endpointId || !slots_[i].present) continue;
        int index = static_cast<int>(i) + 1;
        if (started) {
            slots_[i].present = false;  // a started game keeps every seat's index
        } else {
            // With three clients, removing the second answers 2 and moves the third from index 3
            // to 2.
            slots_.erase(slots_.begin() + static_cast<long>(i));
        }
        return index;
    }
    return -1;
}

std::vector<int> RoomPlayerList::presentIndices() const {
    std::vector<int> indices;
    for (size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].present) indices.push_back(static_cast<int>(i) + 1);
    }
    return indices;
}

}  // namespace desktop
