// The nearby bridge: every call reaches the host's nearby class with its types, every callback
// moves the nearby state as the room screens expect, and the readiness check asks the host for
// what is missing.
#include <functional>

#include "engine/StaticCall.h"
#include "nearby/NearbyCallbacks.h"
#include "tests/nearby/NearbyTestSupport.h"

namespace {

using engine::JValue;
// The JNI descriptor of a Java string, from which the signatures below are put together; "(I)" + S
// is a method that takes an int and returns a string.
const std::string S = "Ljava/lang/String;";

// One row per bridge function: run makes the call, and the other fields are what the host must
// have recorded for it.
struct BridgeCall {
    const char* what;
    std::function<void()> run;
    const char* method;
    // An owned string, unlike the method's name, because many signatures are joined from pieces
    // when the table is built.
    std::string signature;
    std::vector<JValue> args;
};

class NearbyBridgeTest : public NearbyTest {};

TEST_F(NearbyBridgeTest, everyCallIsOneStaticCallOnTheNearbyClass) {
    using N = NearbyVar;
    // The arguments spell out std::string and int32_t so that each JValue is built from the type
    // the host is meant to receive, not from whatever a bare literal would convert to.
    const std::vector<BridgeCall> table = {
        {"app id",
         [] { N::jniSetAppId("com.pindoworks.quorrel.service"); },
         "setAppId",
         "(" + S + ")V",
         {std::string("com.pindoworks.quorrel.service")}},
        {"app name",
         [] { N::jniSetAppName("Halma Nuvi"); },
         "setAppName",
         "(" + S + ")V",
         {std::string("Halma Nuvi")}},
        {"max clients", [] { N::jniSetMaxClient(5); }, "setMaxClient", "(I)V", {int32_t{5}}},
        {"connect", [] { N::jniConnectService(); }, "connectGoogleApiClient", "()V", {}},
        {"disconnect", [] { N::jniDisconnectService(); }, "disconnectGoogleApiClient", "()V", {}},
        {"reconnect", [] { N::jniReconnectService(); }, "reconnectGoogleApiClient", "()V", {}},
        {"available", [] { N::jniIsServiceAvailable(); }, "isGoogleApiClientAvailable", "()Z", {}},
        {"reset server", [] { N::jniResetServerState(); }, "resetServerState", "()V", {}},
        {"create",
         [] { N::jniCreateRoom("Kamar Dewi"); },
         "createRoom",
         "(" + S + ")V",
         {std::string("Kamar Dewi")}},
        {"started", [] { N::jniSetRoomStarted(true); }, "setRoomStarted", "(Z)V", {true}},
        {"close", [] { N::jniCloseRoom(); }, "closeRoom", "()V", {}},
        {"accept", [] { N::jniAcceptClientComplete(); }, "acceptClientComplete", "()V", {}},
        {"remove",
         [] { N::jniRemoveClient("ep3"); },
         "removeClient",
         "(" + S + ")V",
         {std::string("ep3")}},
        {"discover", [] { N::jniStartRoomDiscovery(); }, "startRoomDiscovery", "()V", {}},
        {"stop discovery", [] { N::jniStopRoomDiscovery(); }, "stopRoomDiscovery", "()V", {}},
        {"room count", [] { N::jniGetRoomCount(); }, "getRoomCount", "()I", {}},
        {"room id", [] { N::jniGetRoomIdByIndex(2); }, "getRoomIdByIndex", "(I)" + S, {int32_t{2}}},
        {"room name",
         [] { N::jniGetRoomNameByIndex(1); },
         "getRoomNameByIndex",
         "(I)" + S,
         {int32_t{1}}},
        {"join",
         [] { N::jniJoinRoom("room-7"); },
         "joinRoom",
         "(" + S + ")V",
         {std::string("room-7")}},
        {"leave", [] { N::jniLeaveRoom(); }, "leaveRoom", "()V", {}},
        {"send",
         [] { N::jniSendMessage("502:1;"); },
         "sendMessage",
         "(" + S + ")V",
         {std::string("502:1;")}},
        {"send to one",
         [] { N::jniSendMessageWithTarget("60:1;", "ep2"); },
         "sendMessageWithTarget",
         "(" + S + S + ")V",
         {std::string("60:1;"), std::string("ep2")}},
        {"relay",
         [] { N::jniRelayMessage("504:3;", "ep1"); },
         "relayMessage",
         "(" + S + S + ")V",
         {std::string("504:3;"), std::string("ep1")}},
        {"game ended", [] { N::jniSetGameEnded(false); }, "setGameEnded", "(Z)V", {false}},
    };
    for (const BridgeCall& row : table) {
        // Starting from an empty record lets the comparison below prove that the function made one
        // call and no second one.
        host().calls.clear();
        row.run();
        // A native call is looked up by class, method name and signature together, so a slip in
        // one of them would fail on the device even though the code compiles.
        const std::vector<RecordedCall> expected = {
            {NearbyExports::NEARBY_CLASS, row.method, row.signature, row.args}};
        EXPECT_EQ(host().calls, expected) << row.what;
    }
}

TEST_F(NearbyBridgeTest, queriesBringTheHostsAnswerBackAndEmptyWithoutAHost) {
    // The recording host finds its answers by the Java method's name; the answer's type has to be
    // the one that the query reads.
    host().answers["isGoogleApiClientAvailable"] = true;
    host().answers["getRoomCount"] = int32_t{3};
    // The id contains a two-byte UTF-8 character, which has to come back unchanged because the id
    // is later used to join the room.
    host().answers["getRoomIdByIndex"] = std::string("endpoint-\xc3\xa9");
    host().answers["getRoomNameByIndex"] = std::string("Kamar Dewi");
    EXPECT_TRUE(NearbyVar::jniIsServiceAvailable());
    EXPECT_EQ(NearbyVar::jniGetRoomCount(), 3);
    EXPECT_EQ(NearbyVar::jniGetRoomIdByIndex(0), "endpoint-\xc3\xa9");
    EXPECT_EQ(NearbyVar::jniGetRoomNameByIndex(0), "Kamar Dewi");

    // A missing nearby component reads as an unavailable service with no rooms.
    engine::StaticCall::setHost(nullptr);
    EXPECT_FALSE(NearbyVar::jniIsServiceAvailable());
    EXPECT_EQ(NearbyVar::jniGetRoomCount(), 0);
    EXPECT_EQ(NearbyVar::jniGetRoomIdByIndex(0), "");
    EXPECT_EQ(NearbyVar::jniGetRoomNameByIndex(0), "");
}

// A row gives the role and the state before the callback and the state expected after it. Where
// both states are equal, the callback must leave the state alone.
struct Transition {
    const char* what;
    bool roomMaster;
    int32_t before;
    std::function<void()> callback;
    int32_t after;
};

TEST_F(NearbyBridgeTest, resultCallbacksMoveTheState) {
    using N = NearbyVar;
    namespace CB = NearbyCallbacks;
    const std::vector<Transition> table = {
        {"room created", true, N::STATE_CREATING_ROOM, [] { CB::onStartRoomResult(true); },
         N::STATE_CREATED_ROOM},
        {"room failed", true, N::STATE_CREATING_ROOM, [] { CB::onStartRoomResult(false); },
         N::STATE_IDLE},
        {"discovery runs", false, N::STATE_STARTING_FIND_ROOM,
         [] { CB::onStartDiscoveryResult(true); }, N::STATE_STARTED_FIND_ROOM},
        {"discovery failed", false, N::STATE_STARTING_FIND_ROOM,
         [] { CB::onStartDiscoveryResult(false); }, N::STATE_IDLE},
        {"client joined", false, N::STATE_JOINING_ROOM, [] { CB::onConnectingResult(true); },
         N::STATE_JOINED_ROOM},
        {"client join failed", false, N::STATE_JOINING_ROOM, [] { CB::onConnectingResult(false); },
         N::STATE_IDLE},
        // The room master hears of its own connections to clients; its state stays.
        {"master connecting ok", true, N::STATE_WAITING_ROOM, [] { CB::onConnectingResult(true); },
         N::STATE_WAITING_ROOM},
        {"master connecting failed", true, N::STATE_CREATED_ROOM,
         [] { CB::onConnectingResult(false); }, N::STATE_CREATED_ROOM},
        {"accepting a client", true, N::STATE_WAITING_ROOM, [] { CB::onAcceptingClient("ep4"); },
         N::STATE_WAITING_ROOM},
        {"host log line", false, N::STATE_JOINING_ROOM, [] { CB::nativeLog("scan"); },
         N::STATE_JOINING_ROOM},
    };
    for (const Transition& row : table) {
        // The role has to be set for each row because onConnectingResult depends on it: the same
        // success moves a client from joining to joined but leaves a room master waiting.
        CustomVar::w_roomMaster = row.roomMaster;
        NearbyVar::state = row.before;
        row.callback();
        EXPECT_EQ(NearbyVar::state, row.after) << row.what;
    }
    // The log is gathered over the whole table and read after the loop, since these two callbacks
    // show their effect there and not in the state.
    EXPECT_TRUE(log.contains("new player: ep4"));
    EXPECT_TRUE(log.contains("OS: scan"));
}

TEST_F(NearbyBridgeTest, serviceCallbacksSetTheirFlags) {
    NearbyCallbacks::onServiceStarted();
    EXPECT_TRUE(NearbyVar::serviceStarted);
    // None of these codes marks the service as outdated; code 2 alone does so below.
    for (int code : {0, 1, 3, -2, 9}) NearbyCallbacks::onServiceFailed(code);
    EXPECT_FALSE(NearbyVar::serviceOutdated);
    // A failure doesn't take back the started flag. The readiness check relies on this to tell a
    // service that was up once from one that has yet to start.
    EXPECT_TRUE(NearbyVar::serviceStarted);
    NearbyCallbacks::onServiceFailed(2);
    EXPECT_TRUE(NearbyVar::serviceOutdated);
}

TEST_F(NearbyBridgeTest, aMessageWithoutTextOrSenderIsDroppedSilently) {
    // A client is set up because code 60 sets w_selfDoneListen there, which gives the test a
    // visible sign of whether a message was handled.
    beClient({"Host", "Me"}, 1);
    NearbyCallbacks::onMessageReceived("SERVER", "");
    NearbyCallbacks::onMessageReceived("", "60:1;");
    EXPECT_FALSE(CustomVar::w_selfDoneListen);
    // Not even the RECEIVE line appears, so the two calls were turned away before logging and
    // before the message handling.
    EXPECT_TRUE(log.lines.empty());

    // The same text with a sender does take effect, which shows that the empty field was the
    // reason for the silence above.
    NearbyCallbacks::onMessageReceived("SERVER", "60:1;");
    EXPECT_TRUE(CustomVar::w_selfDoneListen);
    EXPECT_TRUE(log.contains("RECEIVE: 60:1; | SERVER"));
}

TEST_F(NearbyBridgeTest, aDisconnectionIsLoggedAndHandled) {
    beClient({"Host", "Me"}, 1);
    NearbyCallbacks::onDisconnected(0);
    EXPECT_TRUE(log.contains("DC: 0"));
    // For a client the disconnection ends the session, and its state goes back to idle.
    EXPECT_EQ(NearbyVar::state, NearbyVar::STATE_IDLE);
}

struct Readiness {
    const char* what;
    // The first four become the host's answers for the row; the fifth is the bridge's own flag,
    // set directly.
    bool serviceAvailable, locationPermitted, locationEnabled, gmsAvailable, serviceStarted;
    bool answer;
    std::vector<std::string> requests;  // host calls besides the queries
};

TEST_F(NearbyBridgeTest, readinessAsksForWhatIsMissing) {
    // The answer and the request are separate things. A service that has not started yet is asked
    // to reconnect and still counts as ready, while one that is down after an earlier start is not
    // ready and triggers no request.
    const std::vector<Readiness> table = {
        {"all there", true, true, true, true, false, true, {}},
        {"no location access", true, false, true, true, false, false, {"requestLocationAccess"}},
        {"location off", true, true, false, true, false, false, {"requestEnableLocation"}},
        {"no Google services", false, true, true, false, false, false, {"requestEnableGMS"}},
        {"service down, started once", false, true, true, true, true, false, {}},
        {"service never started",
         false,
         true,
         true,
         true,
         false,
         true,
         {"reconnectGoogleApiClient"}},
    };
    for (const Readiness& row : table) {
        host().calls.clear();
        // The assignment replaces the whole map, so an answer from an earlier row can't carry
        // over.
        host().answers = {{"isGoogleApiClientAvailable", row.serviceAvailable},
                          {"isLocationAccessPermitted", row.locationPermitted},
                          {"isLocationEnabled", row.locationEnabled},
                          {"isGMSAvailable", row.gmsAvailable}};
        // The flag is static and also decides between waiting and reconnecting, so it is set for
        // each row, even where the service is available.
        NearbyVar::serviceStarted = row.serviceStarted;
        EXPECT_EQ(CustomVar::isNearbyReady(), row.answer) << row.what;
        std::vector<std::string> requests;
        for (const std::string& method : calledMethods()) {
            // Searching backwards from position 0 can match only at the start, so this tests for
            // the prefix "is". isLocationEnabled is a query and is skipped; requestEnableGMS is
            // kept.
            if (method.rfind("is", 0) != 0) requests.push_back(method);
        }
        EXPECT_EQ(requests, row.requests) << row.what;
    }
}

TEST_F(NearbyBridgeTest, readinessLogsItsSteps) {
    // Only the check for Google services gets an answer here. The service itself isn't reported
    // available and hasn't started, so the check takes the reconnect path and answers true.
    host().answers = {{"isGMSAvailable", true}};
    EXPECT_TRUE(CustomVar::isNearbyReady());
    // The whole log is compared, so an extra line or another order fails the test just as a
    // missing line does.
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"trying check GMS", "gms unavailable", "reconnect gms"}));
}

}  // namespace
