// How long a game message takes from one device to another and back on loopback, through the
// whole component (queue, network thread, framing, poll), and how fast a burst goes through.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "desktop/nearby/NearbyComponent.h"

namespace {

using namespace desktop;

struct Counter : NearbyEvents {
    void onStartRoomResult(bool ok) override { roomOk = ok; }
    void onConnectingResult(bool ok) override { joined = ok; }
    void onMessageReceived(const std::string& sender, const std::string&) override {
        ++messages;
        lastSender = sender;
    }
    bool roomOk = false;
    bool joined = false;
    long messages = 0;
    std::string lastSender;
};

// A room master and one joined client in this process. The client's targets name the master's
// discovery port, which is known once the room is open.
struct Pair {
    Pair() : master(settings(0)) {
        master.setEvents(&masterEvents);
        master.setAppId("bench.service");
        master.connectGoogleApiClient();
        master.createRoom("bench");
        spin([&] { return masterEvents.roomOk; });

        client = std::make_unique<NearbyComponent>(settings(master.roomDiscoveryPort()));
        client->setEvents(&clientEvents);
        client->setAppId("bench.service");
        client->connectGoogleApiClient();
        client->startRoomDiscovery();
        spin([&] { return client->getRoomCount() > 0; });
        client->joinRoom(client->getRoomIdByIndex(0));
        spin([&] { return clientEvents.joined; });
        client->sendMessage("10:1:bench;");
        spin([&] { return masterEvents.messages > 0; });
        clientId = masterEvents.lastSender;
    }
    static NearbySettings settings(uint16_t masterPort) {
        NearbySettings s;
        s.discoveryPort = 0;
        s.probeInterval = std::chrono::milliseconds(20);
        if (masterPort != 0) s.targets = {{"127.0.0.1", masterPort}};
        return s;
    }
    // The frame loop of both devices, without pause, until `done` or 5 s.
    template <typename Done>
    void spin(Done done) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done() && std::chrono::steady_clock::now() < until) {
            master.poll();
            if (client) client->poll();
        }
    }
    NearbyComponent master;
    std::unique_ptr<NearbyComponent> client;
    Counter masterEvents;
    Counter clientEvents;
    std::string clientId;
};

void BM_MessageRoundTrip(benchmark::State& state) {
    Pair pair;
    NearbyComponent& client = *pair.client;
    for (auto _ : state) {
        long masterSeen = pair.masterEvents.messages;
        long clientSeen = pair.clientEvents.messages;
        client.sendMessage("501:3:45;");
        pair.spin([&] { return pair.masterEvents.messages > masterSeen; });
        pair.master.sendMessageWithTarget("510:1;", pair.clientId);
        pair.spin([&] { return pair.clientEvents.messages > clientSeen; });
    }
}
BENCHMARK(BM_MessageRoundTrip)->Unit(benchmark::kMicrosecond);

void BM_BurstOfMessages(benchmark::State& state) {
    Pair pair;
    NearbyComponent& client = *pair.client;
    const long burst = state.range(0);
    for (auto _ : state) {
        long seen = pair.masterEvents.messages;
        for (long i = 0; i < burst; ++i) client.sendMessage("511:" + std::to_string(i) + ";");
        pair.spin([&] { return pair.masterEvents.messages >= seen + burst; });
    }
    state.SetItemsProcessed(state.iterations() * burst);
}
BENCHMARK(BM_BurstOfMessages)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
