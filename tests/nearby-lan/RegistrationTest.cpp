// Every method of the host's nearby class is reachable through the static-call facility under
// its class path and JNI signature.
#include <gtest/gtest.h>

#include "desktop/nearby/NearbyRegistration.h"
#include "engine/Log.h"
#include "tests/nearby-lan/RecordingEvents.h"

using namespace desktop;
using engine::JType;
using engine::JValue;

// Each row of the table goes through the registry as a static call would: class path, method name,
// arguments and expected result type. A row passes only if the answer has that type and the call
// logged nothing.
TEST(NearbyRegistration, EveryMethodAnswersUnderItsSignature) {
    // Declared before the registry and so destroyed after it: the registered methods work on this
    // very object.
    NearbyComponent component(loopbackSettings());
    engine::StaticCallRegistry registry;
    registerNearbyComponent(registry, component);

    std::vector<std::string> logLines;
    // The sink writes into a local vector by reference, so the previous sink has to be back in
    // place before this test returns.
    engine::LogSink previous =
        engine::setLogSink([&](const std::string& line) { logLines.push_back(line); });
    const JValue S = std::string("x");
    const JValue I = int32_t{0};
    const JValue Z = true;
    // The rows run from top to bottom on one component, so their order matters: the reconnect row
    // follows the disconnect row, and the check after the loop expects the service to be
    // available.
    const std::vector<std::tuple<const char*, std::vector<JValue>, JType>> table = {
        {"setAppId", {std::string("svc.test")}, JType::VOID},
        {"setAppName", {S}, JType::VOID},
        {"setMaxClient", {int32_t{5}}, JType::VOID},
        {"connectGoogleApiClient", {}, JType::VOID},
        {"disconnectGoogleApiClient", {}, JType::VOID},
        {"reconnectGoogleApiClient", {}, JType::VOID},
        {"isGoogleApiClientAvailable", {}, JType::BOOLEAN},
        {"resetServerState", {}, JType::VOID},
        {"createRoom", {S}, JType::VOID},
        {"setRoomStarted", {Z}, JType::VOID},
        {"setGameEnded", {Z}, JType::VOID},
        {"closeRoom", {}, JType::VOID},
        {"acceptClientComplete", {}, JType::VOID},
        {"removeClient", {S}, JType::VOID},
        {"startRoomDiscovery", {}, JType::VOID},
        {"stopRoomDiscovery", {}, JType::VOID},
        {"getRoomCount", {}, JType::INT},
        {"getRoomIdByIndex", {I}, JType::STRING},
        {"getRoomNameByIndex", {I}, JType::STRING},
        {"joinRoom", {S}, JType::VOID},
        {"leaveRoom", {}, JType::VOID},
        {"sendMessage", {S}, JType::VOID},
        {"sendMessageWithTarget", {S, S}, JType::VOID},
        {"relayMessage", {S, S}, JType::VOID},
    };
    for (const auto& [method, args, result] : table) {
        JValue answer = registry.call(NEARBY_CLASS_PATH, method, args, result);
        EXPECT_EQ(engine::typeOf(answer), result) << method;
    }
    engine::setLogSink(previous);
    // The streamed front() is evaluated only when the expectation fails, which means the vector
    // has a line to show.
    EXPECT_TRUE(logLines.empty()) << logLines.front();

    // The calls reach the component.
    EXPECT_TRUE(std::get<bool>(
        registry.call(NEARBY_CLASS_PATH, "isGoogleApiClientAvailable", {}, JType::BOOLEAN)));
    // Changed through the registry, then read from the component directly. The true answer just
    // before shows that false is not merely the resting value.
    registry.call(NEARBY_CLASS_PATH, "disconnectGoogleApiClient", {}, JType::VOID);
    EXPECT_FALSE(component.isGoogleApiClientAvailable());
}
