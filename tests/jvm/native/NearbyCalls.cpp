// Rows for the nearby-connections component, and the effects of its callbacks: the nearby state
// they move and the lines they log, reported through the effect list.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ExportedCallTable.h"
#include "engine/Log.h"
#include "nearby/NearbyExports.h"
#include "nearby/NearbyVar.h"
#include "state/CustomVar.h"

namespace {

using Args = std::vector<std::string>;

// Returns a pointer into args, valid only while the vector is alive and unchanged. A missing
// argument reads as "", so the adapters below never index past the end.
const char* arg(const Args& args, size_t i) {
    return i < args.size() ? args[i].c_str() : "";
}

template <void (*F)()>
std::string voidCall(const Args&) {
    F();
    return "void";
}

// Adapts a function of one text. The pointer handed to F belongs to the row's argument list, which
// the caller may drop as soon as the row returns.
template <void (*F)(const char*)>
std::string textCall(const Args& a) {
    F(arg(a, 0));
    return "void";
}

// The harness's argument order is the function's own order: index 0 goes to the first parameter
// and index 1 to the second.
template <void (*F)(const char*, const char*)>
std::string twoTextCall(const Args& a) {
    F(arg(a, 0), arg(a, 1));
    return "void";
}

// Only the exact text "true" sets the flag. "TRUE", "1" and a missing argument all pass false.
template <void (*F)(bool)>
std::string flagCall(const Args& a) {
    F(std::string(arg(a, 0)) == "true");
    return "void";
}

// Adapts a query by index whose answer is a C buffer the caller must free. The text is copied
// first, and a null answer is shown as "(null)" so that it differs from an empty one. A missing
// index asks for index 0.
template <char* (*F)(int32_t)>
std::string textQuery(const Args& a) {
    char* answer = F(std::atoi(arg(a, 0)));
    std::string copy = answer != nullptr ? answer : "(null)";
    std::free(answer);
    return copy;
}

// The adapters serve the functions that share a signature; the lambdas cover those that need a
// number parsed or an answer converted. The room count is cast to int before it goes to
// answerText.
const RegisterExportedCalls rows{
    {"setAppId", textCall<setAppId>},
    {"setAppName", textCall<setAppName>},
    {"setMaxClient",
     [](const Args& a) {
         setMaxClient(std::atoi(arg(a, 0)));
         return std::string("void");
     }},
    {"connectGoogleApiClient", voidCall<connectGoogleApiClient>},
    {"disconnectGoogleApiClient", voidCall<disconnectGoogleApiClient>},
    {"reconnectGoogleApiClient", voidCall<reconnectGoogleApiClient>},
    {"isGoogleApiClientAvailable",
     [](const Args&) { return answerText(isGoogleApiClientAvailable()); }},
    {"resetServerState", voidCall<resetServerState>},
    {"createRoom", textCall<createRoom>},
    {"setRoomStarted", flagCall<setRoomStarted>},
    {"closeRoom", voidCall<closeRoom>},
    {"acceptClientComplete", voidCall<acceptClientComplete>},
    {"removeClient", textCall<removeClient>},
    {"startRoomDiscovery", voidCall<startRoomDiscovery>},
    {"stopRoomDiscovery", voidCall<stopRoomDiscovery>},
    {"getRoomCount", [](const Args&) { return answerText(static_cast<int>(getRoomCount())); }},
    {"getRoomIdByIndex", textQuery<getRoomIdByIndex>},
    {"getRoomNameByIndex", textQuery<getRoomNameByIndex>},
    {"joinRoom", textCall<joinRoom>},
    {"leaveRoom", voidCall<leaveRoom>},
    {"sendMessage", textCall<sendMessage>},
    {"sendMessageWithTarget", twoTextCall<sendMessageWithTarget>},
    {"relayMessage", twoTextCall<relayMessage>},
    {"setGameEnded", flagCall<setGameEnded>},
};

// The lines the nearby callbacks log, kept from the first report on, as many as a report holds.
constexpr std::size_t MAX_NEARBY_LINES = 4096;
// The lines the nearby callbacks log, kept from the first report on.
std::vector<std::string> nearbyLines;
// Makes reportNearby install its log sink once, on the first report rather than while static
// objects are built. Lines logged before that report are not collected.
bool logCaptured = false;

// rfind with position 0 tests for a prefix without searching further: "OS: probe" matches, "the
// OS: probe" does not. Other lines stay out of the effect list.
bool isNearbyLine(const std::string& line) {
    for (const char* prefix : {"new player: ", "RECEIVE: ", "DC: ", "OS: "}) {
        if (line.rfind(prefix, 0) == 0) return true;
    }
    return false;
}

// The member initialisers read the live variables, so default-constructing a snapshot is what
// takes it. A new field needs its initialiser here and a comparison in reportNearby.
struct NearbySnapshot {
    int32_t state = NearbyVar::state;
    bool serviceStarted = NearbyVar::serviceStarted;
    bool serviceOutdated = NearbyVar::serviceOutdated;
    bool selfDoneListen = CustomVar::w_selfDoneListen;
};
// The baseline for the first report, then the values as of the latest one. A value that changes
// and changes back between two reports is therefore not reported.
NearbySnapshot last;

// What changed since the last report: the logged lines, then "state=N", "serviceStarted",
// "serviceOutdated" and "selfDoneListen" for each value that changed (with "!" when cleared).
std::string reportNearby() {
    if (!logCaptured) {
        logCaptured = true;
        engine::setLogSink([](const std::string& line) {
            if (isNearbyLine(line) && nearbyLines.size() < MAX_NEARBY_LINES)
                nearbyLines.push_back(line);
            std::fprintf(stderr, "%s\n", line.c_str());
        });
    }
    std::string report;
    auto add = [&](const std::string& item) { report += (report.empty() ? "" : ",") + item; };
    for (const std::string& line : nearbyLines) add(line);
    nearbyLines.clear();
    const NearbySnapshot now;
    if (now.state != last.state) add("state=" + std::to_string(now.state));
    auto flag = [&](bool before, bool after, const char* name) {
        if (before != after) add(std::string(after ? "" : "!") + name);
    };
    flag(last.serviceStarted, now.serviceStarted, "serviceStarted");
    flag(last.serviceOutdated, now.serviceOutdated, "serviceOutdated");
    flag(last.selfDoneListen, now.selfDoneListen, "selfDoneListen");
    last = now;
    return report;
}

// takeEffects runs this reporter before it joins the effects, so nearby changes follow the effects
// already noted. It skips an empty report, which keeps stray commas out of the joined text.
const RegisterEffectReporter reporter{reportNearby};

}  // namespace
