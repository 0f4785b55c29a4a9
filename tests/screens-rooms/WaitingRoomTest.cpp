// The waiting room headless over a recording host: seats filling and emptying, the room master's
// Start, a client's index requests and their time-out, a lost room, and closes asked for while
// the screen is still coming in.
#include "engine/Transition.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "screens/SceneWaitingRoom.h"
#include "tests/screens-rooms/RoomsFixture.h"

namespace roomstest {
namespace {

// Opens the waiting room directly, without a join or a creation before it. The screen takes its
// players from the CustomVar globals, so the open helpers fill these before the scene is made.
class WaitingRoom : public RoomsFixture {
  protected:
    // This device as room master of `names` (client k is "ep<k>"), in the waiting room.
    SceneWaitingRoom* openAsMaster(const std::vector<std::string>& names) {
        CustomVar::w_roomMaster = true;
        for (size_t k = 0; k < names.size(); ++k) {
            CustomVar::w_Players[k].name = names[k];
            // These ids must agree with the ones fromClient builds, so that a message from "ep1"
            // belongs to seat 1.
            CustomVar::w_playerId[k] = k == 0 ? "SERVER" : "ep" + std::to_string(k);
        }
        CustomVar::w_jmlBermain = static_cast<int32_t>(names.size());
        return open();
    }
    // This device as client `self` of `names`, as the join leaves it.
    SceneWaitingRoom* openAsClient(const std::vector<std::string>& names, int32_t self) {
        CustomVar::w_roomMaster = false;
        for (size_t k = 0; k < names.size(); ++k) {
            CustomVar::w_Players[k].name = names[k];
            // A client hears everything through the room master, so each seat carries the master's
            // id.
            CustomVar::w_playerId[k] = "SERVER";
        }
        CustomVar::w_jmlBermain = static_cast<int32_t>(names.size());
        CustomVar::w_idxPlayer = self;
        return open();
    }
    SceneWaitingRoom* open() {
        CustomVar::w_roomName = "alpha";
        room = run<SceneWaitingRoom>(SceneWaitingRoom::scene());
        return room;
    }
    // A client's message to the room master.
    static void fromClient(int k, const std::string& text) {
        NearbyCallbacks::onMessageReceived("ep" + std::to_string(k), text);
    }
    std::vector<std::string> labels() const {
        std::vector<std::string> texts;
        for (int k = 0; k < 6; ++k) texts.push_back(room->seatLabel(k)->getString());
        return texts;
    }
    int visibleSpinners() const {
        int count = 0;
        for (int k = 0; k < 6; ++k) count += room->seatSpinner(k)->isVisible() ? 1 : 0;
        return count;
    }
    // Checks the buttons and the texts together. It is not simply the opposite of offersLeave:
    // with a mixture of the two states on screen, both return false.
    bool offersStart() const {
        return room->startButton()->isVisible() && room->startButton()->isEnabled() &&
               !room->leaveButton()->isVisible() && room->readyText()->isVisible() &&
               !room->waitingText()->isVisible();
    }
    bool offersLeave() const {
        return !room->startButton()->isVisible() && room->leaveButton()->isVisible() &&
               room->leaveButton()->isEnabled() && !room->readyText()->isVisible() &&
               room->waitingText()->isVisible();
    }
    // Counts over all effects recorded so far. Clearing rooms->calls does not reset it, so a test
    // expects 1 after the first seat and 2 after the second.
    int lompats() const {
        int count = 0;
        for (const std::string& path : effects()) count += path == "sfx/lompat.ogg" ? 1 : 0;
        return count;
    }
    // Gives null when the running screen is of another type, so a comparison with nullptr is a
    // check of the type.
    template <class T>
    static T* runningAs() {
        return dynamic_cast<T*>(runningScreen());
    }

    // The running screen's name: the analytics name a Screen gives its layer in its scene.
    static std::string getNameOfRunning() {
        auto* screen = dynamic_cast<Screen*>(runningScreen());
        return screen != nullptr ? screen->getScreenName() : "";
    }

    SceneWaitingRoom* room = nullptr;
};

TEST_F(WaitingRoom, aMasterAloneWaitsAndIsOfferedStartOnceAClientArrives) {
    openAsMaster({"Host"});
    EXPECT_EQ(NearbyVar::state, NearbyVar::STATE_WAITING_ROOM);
    EXPECT_EQ(labels(), (std::vector<std::string>{"You", "none", "none", "none", "none", "none"}));
    // One spinner for each of the five empty seats.
    EXPECT_EQ(visibleSpinners(), 5);
    EXPECT_TRUE(offersLeave());
    EXPECT_EQ(lompats(), 1) << "its own seat";
    advance(0.75);
    EXPECT_EQ(sends(), std::vector<std::string>{"all 531:1;"}) << "ready, 0.7 s after the seats";

    // From here on the records hold only what the arriving client causes.
    rooms->calls.clear();
    fromClient(1, "10:1:Budi;");
    advance(0.1);
    EXPECT_EQ(room->seatLabel(1)->getString(), "Budi") << "within 0.1 s";
    EXPECT_TRUE(room->seatCharacter(1)->isVisible());
    EXPECT_FALSE(room->seatSpinner(1)->isVisible());
    EXPECT_EQ(lompats(), 2);
    EXPECT_TRUE(offersStart());

    // The only client leaves: Start goes, Leave comes back.
    hostAnswers("isGoogleApiClientAvailable", true);
    NearbyCallbacks::onDisconnected(1);
    advance(0.1);
    EXPECT_EQ(labels()[1], "none");
    EXPECT_TRUE(room->seatSpinner(1)->isVisible());
    EXPECT_TRUE(offersLeave());
}

TEST_F(WaitingRoom, aClientSeesTheMasterAndItselfAndNeverAStart) {
    openAsClient({"Host", "Me"}, 1);
    EXPECT_EQ(labels(), (std::vector<std::string>{"Host", "You", "none", "none", "none", "none"}));
    advance(0.75);
    // The ready message differs by role: 532 from a client, 531 from the master in the test above.
    EXPECT_EQ(sends(), (std::vector<std::string>{"all 60:1;", "all 532:1;"}));
    // A third player arrives: the client asks for its index and shows nothing new meanwhile.
    rooms->calls.clear();
    NearbyCallbacks::onMessageReceived("SERVER", "10:1:Cara;");
    advance(0.1);
    // Any change of the roster makes the client's own index doubtful. It is set to -1, asked for
    // with 109 and restored by the master's 209; until then the seats are not redrawn.
    EXPECT_EQ(CustomVar::w_idxPlayer, -1);
    EXPECT_EQ(sends(), std::vector<std::string>{"all 109:1;"});
    advance(2.0);
    EXPECT_EQ(labels()[2], "none") << "frozen until the index arrives";
    NearbyCallbacks::onMessageReceived("SERVER", "209:1;");
    advance(0.6);
    // Cara was added to the roster when her message came, but her seat is drawn only after the
    // index is known again.
    EXPECT_EQ(labels(), (std::vector<std::string>{"Host", "You", "Cara", "none", "none", "none"}));
    EXPECT_FALSE(room->startButton()->isVisible());
    EXPECT_TRUE(room->leaveButton()->isVisible());
}

TEST_F(WaitingRoom, aSeatThatMovedUpShowsWhoSitsThereNow) {
    openAsClient({"Host", "Ana", "Me"}, 2);
    // Removing seat 1 moves "Me" from seat 2 to seat 1. The seat was labelled "Ana" before, so the
    // redraw has to replace the label of an occupied seat as well as empty the last one.
    NearbyCallbacks::onMessageReceived("SERVER", "508:1;");  // Ana left: this device moves up
    advance(0.1);
    NearbyCallbacks::onMessageReceived("SERVER", "209:1;");
    advance(0.6);
    EXPECT_EQ(labels(), (std::vector<std::string>{"Host", "You", "none", "none", "none", "none"}));
}

TEST_F(WaitingRoom, anUnansweredIndexRequestGivesUpAfterNinetySecondsInAll) {
    openAsClient({"Host", "Me"}, 1);
    NearbyCallbacks::onMessageReceived("SERVER", "10:1:Cara;");
    advance(30.0);
    NearbyCallbacks::onMessageReceived("SERVER", "209:1;");  // answered after 30 s
    advance(0.6);
    NearbyCallbacks::onMessageReceived("SERVER", "10:1:Dodo;");
    // 30 s of the first wait and 59 s of this one make 89 s, just under the budget. The next 1.5 s
    // bring it to 90.5 s and end the stay. Were the budget renewed with each request, the toast
    // would not come here.
    advance(59.0);
    EXPECT_TRUE(toastsSeen().empty()) << "the budget is 90 s in all, 30 s of it spent";
    EXPECT_EQ(runningScreen(), room);
    advance(1.5);
    EXPECT_EQ(
        toastsSeen(),
        (std::vector<Toast>{{"Join room failed: timeout. Make sure you are in wifi range", 0}}));
    // Time for the change of screen to finish before the running one is looked at.
    advance(0.6);
    EXPECT_NE(runningAs<DialogPlaySelects>(), nullptr);
    EXPECT_EQ(hostCalls("leaveRoom"), 1);
}

TEST_F(WaitingRoom, theReadyMessageIsNotSentWhileTheIndexIsUnknown) {
    openAsClient({"Host", "Me"}, 1);
    // The roster changes before the ready message of the first redraw fires.
    advance(0.2);
    NearbyCallbacks::onMessageReceived("SERVER", "10:1:Cara;");
    advance(1.0);
    // Other messages, such as the request for the index, may be sent, so only the two ready
    // prefixes are ruled out.
    for (const std::string& sent : sends()) {
        EXPECT_EQ(sent.find("all 530:"), std::string::npos) << sent;
        EXPECT_EQ(sent.find("all 532:"), std::string::npos) << sent;
    }
}

// What a lost room leads to for each role. The service calls are compared in order: a client
// disconnects first and then connects again, while the master makes a single reconnect call.
struct LostCase {
    bool master;
    const char* toast;
    std::vector<std::string> serviceCalls;
};

TEST_F(WaitingRoom, aLostRoomSaysSoByRoleAndGoesBackToTheDialog) {
    const LostCase cases[] = {
        {true,
         "Disconnected, re-enable your bluetooth and try again",
         {"reconnectGoogleApiClient"}},
        {false, "Disconnected from room", {"disconnectGoogleApiClient", "connectGoogleApiClient"}},
    };
    for (const LostCase& c : cases) {
        SCOPED_TRACE(c.master ? "room master" : "client");
        resetNearby();
        if (c.master) {
            openAsMaster({"Host", "Budi"});
        } else {
            openAsClient({"Host", "Me"}, 1);
        }
        advance(0.5);
        // Both cases share one host, so the calls of the previous case and of opening the screen
        // are dropped before anything is counted.
        rooms->calls.clear();
        // The loss is shown to the screen only through this shared state; no callback is
        // delivered. The screen has to notice it by itself within 0.1 s.
        NearbyVar::state = NearbyVar::STATE_IDLE;
        advance(0.1);
        EXPECT_EQ(toastsSeen(), (std::vector<Toast>{{c.toast, 0}}));
        std::vector<std::string> service;
        for (const RecordedCall& call : rooms->calls) {
            // isGoogleApiClientAvailable merely asks, and it matches the same search text, so it
            // is left out of the list of actions.
            if (call.method.find("GoogleApiClient") != std::string::npos &&
                call.method != "isGoogleApiClientAvailable") {
                service.push_back(call.method);
            }
        }
        EXPECT_EQ(service, c.serviceCalls);
        EXPECT_EQ(hostCalls("leaveRoom"), 1);
        EXPECT_EQ(CustomVar::w_jmlBermain, 0) << "the roster is cleared";
        advance(0.6);
        EXPECT_NE(runningAs<DialogPlaySelects>(), nullptr);
    }
}

TEST_F(WaitingRoom, theBackKeyDoesNothing) {
    openAsMaster({"Host"});
    advance(0.5);
    app().key(engine::KEY_BACK);
    advance(1.0);
    EXPECT_EQ(runningScreen(), room);
    EXPECT_EQ(hostCalls("leaveRoom"), 0);
}

TEST_F(WaitingRoom, startOpensTheGameOnEveryDevice) {
    openAsMaster({"Host", "Budi"});
    advance(0.5);
    rooms->calls.clear();
    room->ButtonStartCallback(nullptr);
    // No time passes between the press and these checks, so the message to the clients and both
    // host calls have to happen within the callback itself.
    EXPECT_EQ(sends(), std::vector<std::string>{"all 30:1;"});
    EXPECT_EQ(hostCalls("setRoomStarted"), 1);
    EXPECT_EQ(hostCalls("closeRoom"), 1);
    advance(0.3);
    EXPECT_EQ(getNameOfRunning(), "ScenePlayOn");
    EXPECT_EQ(CustomVar::w_Players[1].type, CustomVar::TYPE_HUMAN);
    EXPECT_TRUE(CustomVar::w_isRoomStarted);

    // A client follows once the start message came, after its ready.
    resetNearby();
    openAsClient({"Host", "Me"}, 1);
    advance(0.5);
    // The start message comes at 0.5 s, ahead of the client's ready message, which is due at 0.7
    // s. The game is looked for at 0.9 s, when both are past.
    NearbyCallbacks::onMessageReceived("SERVER", "30:1;");
    advance(0.4);
    EXPECT_EQ(getNameOfRunning(), "ScenePlayOn");
    // The calls were last cleared before the master pressed Start, so this covers both halves:
    // going on to the game does not count as leaving the room.
    EXPECT_EQ(hostCalls("leaveRoom"), 0);
}

// One thing that can happen while the waiting room slides in and Leave has already been pressed,
// with the screen that should be left at the end.
struct EntryCase {
    const char* what;
    bool lostMeanwhile;
    bool startedMeanwhile;
    const char* endsOn;  // the screen once the transition is over
};

TEST_F(WaitingRoom, leaveDuringTheEntryActsOnlyIfTheRoomStartedOrWasLostByItsEnd) {
    const EntryCase cases[] = {
        {"nothing happened", false, false, "SceneWaitingRoom"},
        {"the room was lost meanwhile", true, false, "DialogPlaySelects"},
        {"the room started meanwhile", false, true, "ScenePlayOn"},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.what);
        resetNearby();
        rooms->calls.clear();
        // A plain screen runs first, so that the waiting room has something to slide in over.
        runBareScreen();
        CustomVar::w_roomMaster = true;
        CustomVar::w_jmlBermain = 1;
        CustomVar::w_Players[0].name = "Host";
        engine::Scene* next = SceneWaitingRoom::scene();
        // The screen is taken from its scene by tag because it is not the running one yet. The
        // open helpers are not used here, since the test needs to act in the middle of the
        // transition.
        room = dynamic_cast<SceneWaitingRoom*>(next->getChildByTag(1));
        engine::Director::shared().replaceScene(engine::TransitionSlide::fromBottom(0.5, next));
        advance(0.1);
        ASSERT_FALSE(room->transitionDone());
        room->ButtonLeaveCallback(nullptr);
        if (c.lostMeanwhile) NearbyVar::state = NearbyVar::STATE_IDLE;
        if (c.startedMeanwhile) CustomVar::w_isRoomStarted = true;
        // 0.1 s and 0.3 s make 0.4 s of a 0.5 s slide, so the screen is still coming in and the
        // press must not have reached the host.
        advance(0.3);
        EXPECT_EQ(hostCalls("leaveRoom"), 0) << "nothing while it comes in";
        advance(1.0);
        // The early press is not remembered. With nothing else happening the player stays in the
        // room; only a lost or started room moves the screen on.
        EXPECT_EQ(getNameOfRunning(), c.endsOn);
        const bool left = std::string(c.endsOn) == "DialogPlaySelects";
        EXPECT_EQ(hostCalls("leaveRoom"), left ? 1 : 0);
    }
}

}  // namespace
}  // namespace roomstest
