// A trip to the background with a room under way: on return the room is gone, so the online
// screens close; the service must report again that it started.
#include <gtest/gtest.h>

#include "app/AppDelegate.h"
#include "engine/headless/HeadlessApp.h"
#include "nearby/NearbyVar.h"
#include "state/CustomVar.h"

namespace {

using N = NearbyVar;

struct TripCase {
    const char* what;
    int32_t stateBefore;
    bool roomStartedBefore;
    int32_t stateAfter;
};

class BackgroundRoomTest : public ::testing::TestWithParam<TripCase> {
  protected:
    void TearDown() override {
        CustomVar::resetWifiVariable();
        N::state = N::STATE_IDLE;
        N::serviceStarted = false;
    }
    engine::HeadlessApp app;
};

TEST_P(BackgroundRoomTest, aRoomUnderWayIsResetOnReturn) {
    const TripCase& c = GetParam();
    N::state = c.stateBefore;
    CustomVar::w_isRoomStarted = c.roomStartedBefore;
    N::serviceStarted = true;
    AppDelegate delegate;

    delegate.applicationDidEnterBackground();
    EXPECT_FALSE(N::serviceStarted);
    N::serviceStarted = true;  // the host reconnected while the game was away
    delegate.applicationWillEnterForeground();

    EXPECT_EQ(N::state, c.stateAfter);
    EXPECT_FALSE(CustomVar::w_isRoomStarted);
    EXPECT_TRUE(N::serviceStarted);
}

INSTANTIATE_TEST_SUITE_P(
    Trips, BackgroundRoomTest,
    ::testing::Values(TripCase{"playing", N::STATE_PLAYING, true, N::STATE_IDLE},
                      TripCase{"waitingRoom", N::STATE_WAITING_ROOM, false, N::STATE_IDLE},
                      TripCase{"joining", N::STATE_JOINING_ROOM, false, N::STATE_IDLE},
                      TripCase{"startedButIdle", N::STATE_IDLE, true, N::STATE_IDLE}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
