/*
 * Binds each method name the game calls on the nearby class to the matching member of a
 * NearbyTransport. A handler unpacks its arguments by position, calls the component on the
 * caller's thread and wraps the answer as a JValue. Methods without a result return an empty
 * JValue; the outcome of a call such as createRoom comes later through the events sink, not
 * through the return value. Only the interface is used here, so any transport can stand behind the
 * same table.
 */
#include "desktop/nearby/NearbyRegistration.h"

#include <string>
#include <vector>

namespace desktop {

namespace {

using engine::JType;
using engine::JValue;

// The argument at `index` as the asked type, or its empty value; the registry only dispatches
// calls whose signature matches, so the fallback never shows in practice.
std::string stringArg(const std::vector<JValue>& args, size_t index) {
    if (index < args.size()) {
        // get_if answers null when the value holds another type, so a mismatch falls through to
        // the empty result instead of throwing.
        if (const auto* text = std::get_if<std::string>(&args[index])) return *text;
    }
    return "";
}

int32_t intArg(const std::vector<JValue>& args, size_t index) {
    if (index < args.size()) {
        if (const auto* number = std::get_if<int32_t>(&args[index])) return *number;
    }
    return 0;
}

bool boolArg(const std::vector<JValue>& args, size_t index) {
    if (index < args.size()) {
        if (const auto* flag = std::get_if<bool>(&args[index])) return *flag;
    }
    return false;
}

}  // namespace

void registerNearbyComponent(engine::StaticCallRegistry& registry, NearbyTransport& component) {
    // The handlers copy this pointer, not the local variable, so they stay usable after this
    // function returns for as long as the component itself lives.
    NearbyTransport* c = &component;
    const JValue S = std::string();
    const JValue I = int32_t{0};
    const JValue Z = false;
    // Builds the signature from the same list that describes the arguments. For setAppId, {S} with
    // a VOID result stands for one Java string and no return value, in JNI terms
    // (Ljava/lang/String;)V. A list here has to agree with the positions and types its handler
    // reads, or the handler would pass on empty values.
    auto add = [&registry](const char* method, std::vector<JValue> argTypes, JType result,
                           engine::StaticCallRegistry::Handler handler) {
        registry.add(NEARBY_CLASS_PATH, method, engine::jniSignature(argTypes, result),
                     std::move(handler));
    };

    add("setAppId", {S}, JType::VOID, [c](const auto& a) {
        c->setAppId(stringArg(a, 0));
        return JValue{};
    });
    add("setAppName", {S}, JType::VOID, [c](const auto& a) {
        c->setAppName(stringArg(a, 0));
        return JValue{};
    });
    add("setMaxClient", {I}, JType::VOID, [c](const auto& a) {
        c->setMaxClient(intArg(a, 0));
        return JValue{};
    });
    add("connectGoogleApiClient", {}, JType::VOID, [c](const auto&) {
        c->connectGoogleApiClient();
        return JValue{};
    });
    add("disconnectGoogleApiClient", {}, JType::VOID, [c](const auto&) {
        c->disconnectGoogleApiClient();
        return JValue{};
    });
    add("reconnectGoogleApiClient", {}, JType::VOID, [c](const auto&) {
        c->reconnectGoogleApiClient();
        return JValue{};
    });
    // The value returned must hold the type declared as the result: bool for BOOLEAN here, int32_t
    // for INT and std::string for STRING further down.
    add("isGoogleApiClientAvailable", {}, JType::BOOLEAN,
        [c](const auto&) { return JValue{c->isGoogleApiClientAvailable()}; });
    add("resetServerState", {}, JType::VOID, [c](const auto&) {
        c->resetServerState();
        return JValue{};
    });
    add("createRoom", {S}, JType::VOID, [c](const auto& a) {
        c->createRoom(stringArg(a, 0));
        return JValue{};
    });
    add("setRoomStarted", {Z}, JType::VOID, [c](const auto& a) {
        c->setRoomStarted(boolArg(a, 0));
        return JValue{};
    });
    add("setGameEnded", {Z}, JType::VOID, [c](const auto& a) {
        c->setGameEnded(boolArg(a, 0));
        return JValue{};
    });
    add("closeRoom", {}, JType::VOID, [c](const auto&) {
        c->closeRoom();
        return JValue{};
    });
    add("acceptClientComplete", {}, JType::VOID, [c](const auto&) {
        c->acceptClientComplete();
        return JValue{};
    });
    add("removeClient", {S}, JType::VOID, [c](const auto& a) {
        c->removeClient(stringArg(a, 0));
        return JValue{};
    });
    add("startRoomDiscovery", {}, JType::VOID, [c](const auto&) {
        c->startRoomDiscovery();
        return JValue{};
    });
    add("stopRoomDiscovery", {}, JType::VOID, [c](const auto&) {
        c->stopRoomDiscovery();
        return JValue{};
    });
    // The braces refuse a narrowing conversion, so a count type wider than 32 bits would fail to
    // compile rather than be cut short.
    add("getRoomCount", {}, JType::INT,
        [c](const auto&) { return JValue{int32_t{c->getRoomCount()}}; });
    add("getRoomIdByIndex", {I}, JType::STRING,
        [c](const auto& a) { return JValue{c->getRoomIdByIndex(intArg(a, 0))}; });
    add("getRoomNameByIndex", {I}, JType::STRING,
        [c](const auto& a) { return JValue{c->getRoomNameByIndex(intArg(a, 0))}; });
    add("joinRoom", {S}, JType::VOID, [c](const auto& a) {
        c->joinRoom(stringArg(a, 0));
        return JValue{};
    });
    add("leaveRoom", {}, JType::VOID, [c](const auto&) {
        c->leaveRoom();
        return JValue{};
    });
    add("sendMessage", {S}, JType::VOID, [c](const auto& a) {
        c->sendMessage(stringArg(a, 0));
        return JValue{};
    });
    // Both arguments are strings, so neither the signature nor the compiler would notice a swap:
    // the message comes first, the endpoint id second.
    add("sendMessageWithTarget", {S, S}, JType::VOID, [c](const auto& a) {
        c->sendMessageWithTarget(stringArg(a, 0), stringArg(a, 1));
        return JValue{};
    });
    // Same order as above, but the second string names the endpoint the message came from, not the
    // one it goes to.
    add("relayMessage", {S, S}, JType::VOID, [c](const auto& a) {
        c->relayMessage(stringArg(a, 0), stringArg(a, 1));
        return JValue{};
    });
}

}  // namespace desktop
