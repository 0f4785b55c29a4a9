// What the nearby component reports reaches the game's callbacks with its arguments in place:
// the sender and the message of a delivery, the index of a lost player, each result flag.
#include <functional>

#include "desktop/nearby-glue/GameNearbyEvents.h"
#include "tests/nearby/NearbyTestSupport.h"

namespace {

class GameNearbyEventsTest : public NearbyTest {
  protected:
    // One object serves all the cases of the test, so the loop has to reset the game's state
    // around it rather than rely on a fresh fixture.
    desktop::GameNearbyEvents events;
};

// The cases use distinct values so that a swapped or dropped argument shows. Sender "ep2" with
// "109:1;" must give "to ep2 209:2;", and lost index 2 must come back inside "508:2;".
TEST_F(GameNearbyEventsTest, everyEventReachesTheGameWithItsArgumentsInOrder) {
    using N = NearbyVar;
    // The steps are std::function so that a case can capture the fixture where it needs events,
    // log or the host, and capture nothing where it only touches static state.
    struct Case {
        const char* what;
        std::function<void()> setUp;
        std::function<void()> fire;
        std::function<void()> check;
    };
    // Result flags are checked against the state they lead to. From STATE_JOINING_ROOM, true must
    // give STATE_JOINED_ROOM and false STATE_IDLE, so a lost or inverted flag fails one of the
    // two. For the room master the same event must leave STATE_WAITING_ROOM as it is.
    const Case cases[] = {
        {"a client's question is answered to that client",
         [] {
             beRoomMaster({"Ana", "Budi", "Cici"});
         },
         [&] { events.onMessageReceived("ep2", "109:1;"); },
         [&] { EXPECT_EQ(takeSends(), std::vector<std::string>{"to ep2 209:2;"}); }},
        {"the room master hears which client was lost",
         [&] {
             beRoomMaster({"Ana", "Budi", "Cici"});
             host().answers["isGoogleApiClientAvailable"] = true;
         },
         [&] { events.onDisconnected(2); },
         [&] { EXPECT_EQ(takeSends(), std::vector<std::string>{"all 508:2;"}); }},
        {"a client that lost the room master has no room",
         [] {
             beClient({"Ana", "Budi"}, 1);
         },
         [&] { events.onDisconnected(0); }, [] { EXPECT_EQ(N::state, N::STATE_IDLE); }},
        {"a client joined", [] { N::state = N::STATE_JOINING_ROOM; },
         [&] { events.onConnectingResult(true); },
         [] { EXPECT_EQ(N::state, N::STATE_JOINED_ROOM); }},
        {"a client failed to join", [] { N::state = N::STATE_JOINING_ROOM; },
         [&] { events.onConnectingResult(false); }, [] { EXPECT_EQ(N::state, N::STATE_IDLE); }},
        {"the room master ignores connection results", [] { beRoomMaster({"Ana"}); },
         [&] { events.onConnectingResult(false); },
         [] { EXPECT_EQ(N::state, N::STATE_WAITING_ROOM); }},
        {"the room was created", [] { N::state = N::STATE_CREATING_ROOM; },
         [&] { events.onStartRoomResult(true); },
         [] { EXPECT_EQ(N::state, N::STATE_CREATED_ROOM); }},
        {"discovery failed", [] { N::state = N::STATE_STARTING_FIND_ROOM; },
         [&] { events.onStartDiscoveryResult(false); }, [] { EXPECT_EQ(N::state, N::STATE_IDLE); }},
        {"the service started", [] {}, [&] { events.onServiceStarted(); },
         [] { EXPECT_TRUE(N::serviceStarted); }},
        {"the service is too old", [] {}, [&] { events.onServiceFailed(2); },
         [] { EXPECT_TRUE(N::serviceOutdated); }},
        {"a new player is logged", [] {}, [&] { events.onAcceptingClient("ep3"); },
         [&] { EXPECT_TRUE(log.contains("new player: ep3")); }},
        {"the host's own line is logged", [] {}, [&] { events.nativeLog("probe sent"); },
         [&] { EXPECT_TRUE(log.contains("OS: probe sent")); }},
    };
    for (const Case& c : cases) {
        // The expectations sit in lambdas, so the trace adds the case's name to a failure message.
        SCOPED_TRACE(c.what);
        // All cases run inside one test, so SetUp does not run between them. What an earlier case
        // left must go before setUp runs: the forced isGoogleApiClientAvailable answer, for
        // instance, would otherwise carry over into the later cases.
        resetNearby();
        host().calls.clear();
        host().answers.clear();
        log.lines.clear();
        c.setUp();
        c.fire();
        // The checks use EXPECT, so a failed case does not keep the following ones from running.
        c.check();
    }
}

}  // namespace
