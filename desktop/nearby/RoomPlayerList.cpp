/*
 * Keeps the clients in joining order and turns a place in that order into a player index. Each
 * delivery goes through noteMessage, which cuts it into messages and fields and adds a slot for an
 * endpoint's first announcement. Removal either erases the slot or only marks it absent, so the
 * other methods check the present flag as well as the endpoint.
 */
#include "desktop/nearby/RoomPlayerList.h"

#include <algorithm>
#include <cctype>

namespace desktop {

namespace {

// Whitespace but a space (which the game reads as '_'), or `separator`.
bool breaksAt(char c, char separator) {
    return c == separator || (c != ' ' && std::isspace(static_cast<unsigned char>(c)));
}

// The non-empty parts of text between breaks.
std::vector<std::string_view> parts(std::string_view text, char separator) {
    // The loop runs one step past the end so that the last part is closed too. "10::5:Ann" cut at
    // ':' gives "10", "5" and "Ann".
    std::vector<std::string_view> found;
    size_t begin = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !breaksAt(text[i], separator)) continue;
        if (i > begin) found.push_back(text.substr(begin, i - begin));
        begin = i + 1;
    }
    return found;
}

// A whole decimal integer of 32 bits (an optional '-', then digits).
bool isNumber(std::string_view field, long long* value = nullptr) {
    size_t i = field.starts_with('-') ? 1 : 0;
    if (i == field.size()) return false;
    long long read = 0;
    for (; i < field.size(); ++i) {
        if (field[i] < '0' || field[i] > '9') return false;
        read = read * 10 + (field[i] - '0');
        // Checked at each digit, so a long row of digits cannot overflow the sum. "-2147483648"
        // passes here and below, "2147483648" only here.
        if (read > 2147483648LL) return false;
    }
    if (!field.starts_with('-') && read > 2147483647LL) return false;
    if (value != nullptr) *value = field.starts_with('-') ? -read : read;
    return true;
}

bool isNewPlayerMessage(std::string_view message) {
    std::vector<std::string_view> fields = parts(message, ':');
    long long code = 0;
    return fields.size() == 3 && isNumber(fields[0], &code) && code == 10 && isNumber(fields[1]) &&
           fields[2].find('\0') == std::string_view::npos;
}

}  // namespace

bool announcesPlayer(std::string_view delivery) {
    // Never handed to the game (NearbyEventQueue drops it whole).
    if (delivery.find('\0') != std::string_view::npos) return false;
    // A delivery without ';' is one message.
    if (delivery.find(';') == std::string_view::npos) return isNewPlayerMessage(delivery);
    // Whitespace cuts here as well: "10\n3\nAnn" alone is one message of three fields, but with a
    // ';' after it becomes three messages and announces nobody.
    std::vector<std::string_view> messages = parts(delivery, ';');
    return std::any_of(messages.begin(), messages.end(), isNewPlayerMessage);
}

void RoomPlayerList::noteMessage(const std::string& endpointId, std::string_view message) {
    if (!announcesPlayer(message)) return;
    // Absent slots count as known, so an endpoint never holds two places.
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
        // With A, B and C listed, removing B answers 2. Before the start C then moves from 3 to 2;
        // afterwards it stays 3 and presentIndices gives 1 and 3.
        int index = static_cast<int>(i) + 1;
        if (started) {
            slots_[i].present = false;  // a started game keeps every seat's index
        } else {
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
