// The nearby class in a library host's registry: the identity the game's start-up gives before a
// component runs reaches the component once it starts; from then on the component answers; once
// stopped the game's calls find no room service. Events become the game's callbacks by name.
#include <gtest/gtest.h>

#include <memory>

#include "desktop/nearby-glue/CallbackNearbyEvents.h"
#include "desktop/nearby-glue/NearbyService.h"
#include "desktop/nearby/NearbyRegistration.h"
#include "tests/desktop-host/HostFakes.h"

namespace {

using engine::JType;
using engine::JValue;

// A component that notes the calls it hears and reports one event a poll.
class RecordingTransport : public desktop::NearbyTransport {
  public:
    // The list belongs to the test, not to the component: the service takes ownership of the
    // component and destroys it, and the test still has to read the calls afterwards. The list
    // must outlive the component, whose destructor writes to it.
    explicit RecordingTransport(std::vector<std::string>& calls) : calls_(calls) {}
    // Leaves a mark on destruction, so a test can tell that the component was really ended and not
    // just set aside.
    ~RecordingTransport() override { calls_.push_back("gone"); }
    // The pointer is borrowed, and it may be null, which is why poll checks it.
    void setEvents(desktop::NearbyEvents* events) override { events_ = events; }
    // Reports on each poll and at no other time, so an event seen without a poll, or after the
    // component is gone, would stand out.
    void poll() override {
        if (events_) events_->onServiceStarted();
    }
    void setAppId(const std::string& id) override { calls_.push_back("setAppId " + id); }
    void setAppName(const std::string& name) override { calls_.push_back("setAppName " + name); }
    void setMaxClient(int count) override {
        calls_.push_back("setMaxClient " + std::to_string(count));
    }
    // Noted so that a test can see where connecting falls among the identity calls.
    void connectGoogleApiClient() override { calls_.push_back("connect"); }
    // The overrides with empty bodies leave no note, so a call to one of them would not show in
    // the exact lists the tests compare.
    void disconnectGoogleApiClient() override {}
    void reconnectGoogleApiClient() override {}
    // Answers true from the moment it exists, so a false seen by a test means that no component
    // was asked.
    bool isGoogleApiClientAvailable() const override { return true; }
    void resetServerState() override {}
    void createRoom(const std::string& name) override { calls_.push_back("createRoom " + name); }
    void setRoomStarted(bool) override {}
    void setGameEnded(bool) override {}
    void closeRoom() override {}
    void acceptClientComplete() override {}
    void removeClient(const std::string&) override {}
    void startRoomDiscovery() override {}
    void stopRoomDiscovery() override {}
    int getRoomCount() const override { return 0; }
    std::string getRoomIdByIndex(int) const override { return ""; }
    std::string getRoomNameByIndex(int) const override { return ""; }
    void joinRoom(const std::string&) override {}
    void leaveRoom() override {}
    void sendMessage(const std::string&) override {}
    void sendMessageWithTarget(const std::string&, const std::string&) override {}
    void relayMessage(const std::string&, const std::string&) override {}

  private:
    std::vector<std::string>& calls_;
    desktop::NearbyEvents* events_ = nullptr;
};

// Members are destroyed in reverse order, so the service goes first, and with it a component still
// running, while events, calls and registry are alive. Moving service above calls would let the
// component's destructor write "gone" into a destroyed list.
class NearbyServiceTest : public ::testing::Test {
  protected:
    // Takes the game's route: the class path and method name are looked up in the registry, and
    // the service is not called directly. The result type defaults to VOID, so a query has to name
    // its own.
    JValue call(const char* method, std::vector<JValue> args = {}, JType result = JType::VOID) {
        return registry.call(desktop::NEARBY_CLASS_PATH, method, args, result);
    }
    // The values are built as std::string and int32_t so that each JValue holds exactly the type
    // meant for the method.
    void identify(const std::string& id) {
        call("setAppId", {id});
        call("setAppName", {std::string("Halma Nuvi")});
        call("setMaxClient", {int32_t{5}});
    }
    // std::get throws if the value holds another type, so this also checks that a bool comes back
    // when no component is running.
    bool available() {
        return std::get<bool>(call("isGoogleApiClientAvailable", {}, JType::BOOLEAN));
    }

    engine::StaticCallRegistry registry;
    std::vector<std::string> calls;
    hosttest::RecordingCallbacks game;
    desktop::CallbackNearbyEvents events{game};
    desktop::NearbyService service{registry};
};

TEST_F(NearbyServiceTest, theIdentityGivenBeforeTheComponentRunsReachesItFirst) {
    identify("halma.nuvi");
    EXPECT_FALSE(available()) << "no room service before a component runs";
    // The component is handed over for good, while events is only lent and has to outlive its use
    // by the service.
    service.start(std::make_unique<RecordingTransport>(calls), &events);
    // The whole list is compared, so the order counts: the three identity values come first and
    // "connect" last, with nothing in between.
    EXPECT_EQ(calls, (std::vector<std::string>{"setAppId halma.nuvi", "setAppName Halma Nuvi",
                                               "setMaxClient 5", "connect"}));
    // Drops the start-up calls, so the next comparison sees only what the game's calls add.
    calls.clear();
    call("createRoom", {std::string("Kamar Dewi")});
    // An identity value given while a component runs is passed on at once, without another start.
    call("setAppId", {std::string("halma.other")});
    EXPECT_TRUE(available());
    EXPECT_EQ(calls, (std::vector<std::string>{"createRoom Kamar Dewi", "setAppId halma.other"}));
    EXPECT_TRUE(game.delivered.empty()) << "events wait for a poll";
    // The component reports once per poll, so one poll must deliver exactly one callback.
    service.poll();
    EXPECT_EQ(game.take(), std::vector<std::string>{"onServiceStarted"});
}

TEST_F(NearbyServiceTest, aStoppedServiceEndsItsComponentAndAnotherStartKeepsTheIdentity) {
    identify("halma.nuvi");
    service.start(std::make_unique<RecordingTransport>(calls), &events);
    service.stop();
    // "gone" as the last entry shows that stop itself destroyed the component, and that it heard
    // nothing afterwards.
    EXPECT_EQ(calls.back(), "gone");
    EXPECT_EQ(service.component(), nullptr);
    EXPECT_FALSE(available());
    call("createRoom", {std::string("Kamar Dewi")});  // a missing method does nothing
    // Polling a stopped service must be harmless. The fake reports on each poll, so an empty
    // delivery list shows that none was reached.
    service.poll();
    EXPECT_TRUE(game.delivered.empty());

    // Removes the first run's notes, so that front() below can only come from the second
    // component.
    calls.clear();
    service.start(std::make_unique<RecordingTransport>(calls), &events);
    // identify is not called again, so this value can only be the one the service kept across
    // stop.
    EXPECT_EQ(calls.front(), "setAppId halma.nuvi");
}

// Needs no service or registry: the events object is called directly, and the fake game writes
// each callback as its name followed by its arguments. Both values of the result flags occur, so a
// constant would not pass.
TEST(CallbackNearbyEvents, everyEventIsTheGameCallbackOfItsNameWithItsArgumentsInOrder) {
    hosttest::RecordingCallbacks game;
    desktop::CallbackNearbyEvents events{game};
    events.onServiceStarted();
    events.onServiceFailed(2);
    events.onStartRoomResult(true);
    events.onStartDiscoveryResult(false);
    events.onConnectingResult(true);
    events.onAcceptingClient("ep3");
    events.onMessageReceived("ep2", "109:1;");
    events.onDisconnected(2);
    events.nativeLog("probe sent");
    EXPECT_EQ(game.delivered, (std::vector<std::string>{
                                  "onServiceStarted", "onServiceFailed 2", "onStartRoomResult true",
                                  "onStartDiscoveryResult false", "onConnectingResult true",
                                  "onAcceptingClient ep3", "onMessageReceived ep2 109:1;",
                                  "onDisconnected 2", "nativeLog probe sent"}));
    // The names alone do not show which class they were delivered to, so each recorded class path
    // is checked too.
    for (const std::string& classPath : game.classes)
        EXPECT_EQ(classPath, desktop::NEARBY_CLASS_PATH);
}

}  // namespace
