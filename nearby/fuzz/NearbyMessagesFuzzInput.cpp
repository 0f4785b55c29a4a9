/*
 * Sets up a room from the first two input bytes, then replays the rest as messages or
 * disconnections through NearbyCallbacks, checking the online state after each one. QuietHost
 * answers the calls the handlers make to the host. The state under test is static and outlives an
 * input, so setUpRoom resets it before anything is delivered.
 */
#include "nearby/fuzz/NearbyMessagesFuzzInput.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/Log.h"
#include "engine/StaticCall.h"
#include "nearby/NearbyCallbacks.h"
#include "nearby/NearbyVar.h"
#include "state/CustomVar.h"

namespace {

// Answers every query as a connected host would and keeps no record.
class QuietHost : public engine::StaticCallHost {
  public:
    engine::JValue call(const std::string&, const std::string& method,
                        const std::vector<engine::JValue>&, engine::JType result) override {
        if (result == engine::JType::BOOLEAN && method == "isGoogleApiClientAvailable") {
            return true;
        }
        return engine::emptyValue(result);
    }
};

// "stranger" is an id setUpRoom gives to no player, and "" exercises the dropping of empty
// senders.
const char* const SENDERS[] = {"SERVER", "ep1", "ep2", "ep3", "ep4", "ep5", "stranger", ""};

// Aborts instead of returning an error, because libFuzzer records an abort as a crash together
// with its input.
void check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "online state out of range: %s\n", what);
    std::abort();
}

void checkState() {
    using C = CustomVar;
    check(C::w_jmlBermain >= 0 && C::w_jmlBermain <= C::SEAT_COUNT, "w_jmlBermain");
    // A reset leaves -1 here and in w_pawn and w_helper, so the lower bounds admit it.
    check(C::w_idxPlayer >= -1 && C::w_idxPlayer < C::SEAT_COUNT, "w_idxPlayer");
    check(C::w_pawn >= -1 && C::w_pawn < C::PAWN_COUNT, "w_pawn");
    check(C::w_helper >= -1 && C::w_helper <= 120, "w_helper");
    check(C::w_currentPlayer >= -1 && C::w_currentPlayer < C::SEAT_COUNT, "w_currentPlayer");
    check(NearbyVar::state >= NearbyVar::STATE_IDLE && NearbyVar::state <= NearbyVar::STATE_PLAYING,
          "NearbyVar::state");
}

// A room of `players` as this device sees it.
void setUpRoom(uint8_t shape, uint8_t turn) {
    using C = CustomVar;
    C::resetWifiVariable();
    // Bits 0 and 1 of shape are the flags below, the rest the size. The remainder keeps it within
    // 1 to SEAT_COUNT, so the loop stays inside the arrays.
    const int32_t players = 1 + (shape >> 2) % C::SEAT_COUNT;
    C::w_roomMaster = (shape & 1) != 0;
    C::w_isRoomStarted = (shape & 2) != 0;
    C::w_jmlBermain = players;
    for (int32_t k = 0; k < players; ++k) {
        C::w_Players[k].name = "P" + std::to_string(k);
        C::w_Players[k].type = C::TYPE_HUMAN;
        // A client knows only the room master's id, for every entry.
        C::w_playerId[k] = k == 0 || !C::w_roomMaster ? "SERVER" : "ep" + std::to_string(k);
    }
    C::w_currentPlayer = (turn & 7) % players;
    // A client's index runs from -1 to players - 1. With 3 players, bits worth 3 give 3 % 4 - 1 =
    // 2, and 4 gives 4 % 4 - 1 = -1.
    C::w_idxPlayer =
        C::w_roomMaster ? 0 : static_cast<int32_t>((turn >> 3) & 7) % (players + 1) - 1;
    // Bit 6 is free for this: the fields above use bits 0 to 2 and 3 to 5.
    if (turn & 0x40) C::w_helper = 60;
    NearbyVar::state =
        C::w_isRoomStarted ? NearbyVar::STATE_PLAYING : NearbyVar::STATE_WAITING_ROOM;
}

}  // namespace

int runNearbyMessagesFuzzInput(const uint8_t* data, size_t size) {
    // A local static is initialised once per process, so later inputs reuse the silent log sink
    // and the host.
    static const bool ready = [] {
        engine::setLogSink([](const std::string&) {});
        engine::StaticCall::setHost(std::make_shared<QuietHost>());
        return true;
    }();
    (void)ready;
    if (size < 2) return 0;
    setUpRoom(data[0], data[1]);
    size_t at = 2;
    while (at < size) {
        size_t end = at;
        while (end < size && data[end] != 0) ++end;
        if (end > at) {
            // A first byte of 9 picks entry 9 % 8 = 1, "ep1".
            const char* sender = SENDERS[data[at] % (sizeof SENDERS / sizeof SENDERS[0])];
            const std::string message(reinterpret_cast<const char*>(data) + at + 1, end - at - 1);
            // At most nine characters reach atoi, so the number fits an int; a text without a
            // leading number counts as index 0.
            if (data[at] & 0x80) {
                // The host reports a lost player; its index is the number the text starts with.
                NearbyCallbacks::onDisconnected(std::atoi(message.substr(0, 9).c_str()));
            } else {
                NearbyCallbacks::onMessageReceived(sender, message);
            }
            checkState();
        }
        // Steps over the 0 byte. Two in a row make an empty delivery, which the length test skips.
        at = end + 1;
    }
    return 0;
}
