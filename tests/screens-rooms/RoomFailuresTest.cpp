// Every way a room operation can fail, on the virtual clock: the toast (text and duration), the
// view the screen is left in, live again, with the loading layer gone.
#include <functional>

#include "tests/screens-rooms/RoomsFixture.h"

namespace roomstest {
namespace {

// Runs a table of failing room operations on one screen. Each case acts as the user through the
// screen and as the host through NearbyCallbacks, or lets the clock pass a time limit, and the
// loop then applies the same checks to all of them. joinAlpha and fetchAlpha bring a case to the
// point where a join is pending or room data is awaited. Recorded calls are cleared before each
// case, so counts and toasts belong to that case alone.
constexpr int32_t JOIN = DialogPlaySelects::STATE_JOIN_VIEW;
constexpr int32_t CREATE = DialogPlaySelects::STATE_CREATE_VIEW;

class RoomFailures : public RoomsFixture {
  protected:
    // The join view with "alpha" listed and selected, its join pressed.
    void joinAlpha() {
        listRooms({{"ep-a", "alpha"}});
        selectRow(0);
        screen->callJoinRoom(nullptr);
        // Exactly one request, counted from the clearing at the start of the case.
        ASSERT_EQ(hostCalls("joinRoom"), 1);
        ASSERT_TRUE(loading());
    }
    void fetchAlpha() {
        joinAlpha();
        NearbyCallbacks::onConnectingResult(true);
        // Gives the screen time to take up the host's answer; the other cases wait the same 0.15 s
        // after a callback.
        advance(0.15);
        ASSERT_EQ(sends().size(), 1u);
    }
};

// One row of the table. toasts is the complete expected list in order, including those shown on
// the way to the failure, and each pairs a text with a duration. leaves is 1 once a join has been
// sent to the host and 0 for failures before that or while creating a room.
struct FailureCase {
    const char* situation;
    std::function<void()> act;
    std::vector<Toast> toasts;  // after the toasts of reaching the situation, if any
    int32_t view;
    int leaves;  // jniLeaveRoom calls
};

TEST_F(RoomFailures, everyFailureLeavesTheLiveViewItCameFromWithItsToast) {
    const FailureCase cases[] = {
        {"discovery refused by the host",
         [this] {
             openJoinView();
             // A refusal by the host adds no toast of the screen's own; only the view has to
             // recover.
             NearbyCallbacks::onStartDiscoveryResult(false);
             advance(0.15);
         },
         {},
         JOIN,
         0},
        {"discovery not started within 5 s",
         [this] {
             openJoinView();
             // Brackets the limit: still loading at 4.85 s, given up by 5.05 s. The 30 s and 10 s
             // cases below work the same way.
             advance(4.85);
             EXPECT_TRUE(loading()) << "still waiting just before 5 s";
             advance(0.2);
         },
         {{"Cannot find room. Try re-enable your bluetooth and click refresh", 0}},
         JOIN,
         0},
        {"no room within 5 s of listing",
         [this] {
             openJoinView();
             NearbyCallbacks::onStartDiscoveryResult(true);
             advance(5.3);
         },
         {{"No room found, click refresh or start creating one", 0}},
         JOIN,
         0},
        {"search with an empty field",
         [this] {
             listRooms({});
             advance(5.3);
             // Drops whatever the empty listing recorded during the wait, leaving only the effects
             // of the search to compare.
             rooms->calls.clear();
             screen->callSearch(nullptr);
         },
         {{"Require at least one character", 0}},
         JOIN,
         0},
        {"join with no row selected",
         [this] {
             listRooms({{"ep-a", "alpha"}});
             // No row was selected, so the press must stop at the toast without a join that would
             // need leaving.
             screen->callJoinRoom(nullptr);
         },
         {{"Select a room to Join", 0}},
         JOIN,
         0},
        {"connection refused by the host",
         [this] {
             joinAlpha();
             NearbyCallbacks::onConnectingResult(false);
             advance(0.15);
         },
         {},
         JOIN,
         1},
        {"no connection within 30 s",
         [this] {
             joinAlpha();
             advance(29.8);
             EXPECT_TRUE(loading());
             advance(0.3);
         },
         {{"Join room timeout, make sure you are in range and try again", 0}},
         JOIN,
         1},
        {"connection lost while waiting for room data",
         [this] {
             fetchAlpha();
             // The connection had already succeeded, so its "Joined room" toast comes before the
             // failure's.
             NearbyCallbacks::onDisconnected(0);
             advance(0.15);
         },
         {{"Joined room, retrieving room data", 0},
          {"Failed retrieving room data, make sure you are in range and try join again", 0}},
         JOIN,
         1},
        {"room data incomplete after 30 s",
         [this] {
             fetchAlpha();
             // Part of the data: the roster, but never the end of data.
             NearbyCallbacks::onMessageReceived("SERVER", "10:1:Host;10:1:Sari_1;209:1;");
             // Receiving part of the data must not end the wait, so the time limit still applies.
             advance(30.1);
         },
         {{"Joined room, retrieving room data", 0},
          {"Retrieve room data timeout, make sure you are in range and try join again", 0}},
         JOIN,
         1},
        {"room name shorter than 4 characters",
         [this] {
             openCreateView();
             // Three characters, one below the minimum. This is the only toast in the table with
             // duration 1.
             createWithName("abc");
         },
         {{"Require at least four characters", 1}},
         CREATE,
         0},
        {"room creation refused by the host",
         [this] {
             openCreateView();
             createWithName("alpha");
             EXPECT_TRUE(loading());
             NearbyCallbacks::onStartRoomResult(false);
             advance(0.15);
         },
         {},
         CREATE,
         0},
        {"room not confirmed within 10 s",
         [this] {
             openCreateView();
             createWithName("alpha");
             advance(9.8);
             EXPECT_TRUE(loading());
             advance(0.3);
         },
         {{"Create room failed. Try re-enable your bluetooth and try again", 0}},
         CREATE,
         0},
    };
    // The actions run here, one after another, not when the table is built.
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.situation);
        rooms->calls.clear();
        resetNearby();
        c.act();
        EXPECT_EQ(toastsSeen(), c.toasts);
        EXPECT_EQ(BreloGUI::STATE, c.view);
        EXPECT_FALSE(screen->isFrozen());
        EXPECT_FALSE(loading());
        EXPECT_EQ(hostCalls("leaveRoom"), c.leaves);
        EXPECT_EQ(runningScreen(), screen) << "the screen stays";
        // Live: the buttons take presses again.
        EXPECT_TRUE(screen->getButtonContainer()->isEnabled());
        // Nothing keeps polling.
        advance(31);
        // The 31 s just passed exceed the longest limit, 30 s, so a timer left running would have
        // added a toast and made the lists differ.
        EXPECT_EQ(toastsSeen(), c.toasts);
        resetKit();
    }
}

}  // namespace
}  // namespace roomstest
