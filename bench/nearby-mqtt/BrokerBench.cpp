// How the broker component compares with the LAN component, measured in the same run: a game
// message's round trip (client to master and back) through the whole component (the link's
// thread, the broker, the queue, poll), messages per second from one client to its master, and
// the time a device takes to list rooms when the broker holds 10,000 retained announcements,
// beside listing a broker that holds one.
//
// The broker is a real mosquitto with the shipped configuration on a free loopback port, plus a
// loader account that may write every device's status (for the 10,000 announcements only).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "desktop/nearby-mqtt/BrokerNearbyComponent.h"
#include "desktop/nearby-mqtt/BrokerWire.h"
#include "desktop/nearby-mqtt/MosquittoLink.h"
#include "desktop/nearby/NearbyComponent.h"
#include "tests/nearby-mqtt/BrokerProcess.h"

namespace {

using namespace desktop;

BrokerProcess& broker() {
    static BrokerProcess process(
        {{"master", "m"}, {"client", "c"}, {"looker", "l"}, {"loader", "x"}},
        {LOADER_ACL.begin(), LOADER_ACL.end()});
    return process;
}

struct Counter : NearbyEvents {
    void onServiceStarted() override { started = true; }
    void onStartRoomResult(bool ok) override { roomOk = ok; }
    void onConnectingResult(bool ok) override { joined = ok; }
    void onMessageReceived(const std::string& sender, const std::string&) override {
        ++messages;
        lastSender = sender;
    }
    bool started = false;
    bool roomOk = false;
    bool joined = false;
    long messages = 0;
    std::string lastSender;
};

// The frame loop of the given devices, without pause, until `done` or 10 s.
template <typename Done>
bool spin(std::initializer_list<NearbyTransport*> devices, Done done) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        for (NearbyTransport* d : devices) d->poll();
    }
    return true;
}

std::unique_ptr<NearbyTransport> brokerDevice(const std::string& user, const std::string& pw) {
    BrokerSettings s;
    std::string error;
    parseBrokerList(broker().address(), s.brokers, error);
    s.credentials.user = user;
    s.credentials.password = pw;
    return std::make_unique<BrokerNearbyComponent>(s, makeMosquittoLink);
}

NearbySettings lanSettings(uint16_t masterPort) {
    NearbySettings s;
    s.discoveryPort = 0;
    s.probeInterval = std::chrono::milliseconds(20);
    if (masterPort != 0) s.targets = {{"127.0.0.1", masterPort}};
    return s;
}

// A room master and one joined client, over the broker or on the LAN.
struct Room {
    explicit Room(bool overBroker) {
        if (overBroker) {
            master = brokerDevice("master", "m");
        } else {
            master = std::make_unique<NearbyComponent>(lanSettings(0));
        }
        master->setEvents(&masterEvents);
        master->setAppId("bench.service");
        master->connectGoogleApiClient();
        ok = spin({master.get()}, [&] { return master->isGoogleApiClientAvailable(); });
        master->createRoom("bench");
        ok = ok && spin({master.get()}, [&] { return masterEvents.roomOk; });
        if (overBroker) {
            client = brokerDevice("client", "c");
        } else {
            auto* lan = static_cast<NearbyComponent*>(master.get());
            client = std::make_unique<NearbyComponent>(lanSettings(lan->roomDiscoveryPort()));
        }
        client->setEvents(&clientEvents);
        client->setAppId("bench.service");
        client->connectGoogleApiClient();
        ok = ok && spin({client.get()}, [&] { return client->isGoogleApiClientAvailable(); });
        client->startRoomDiscovery();
        ok = ok && spin({master.get(), client.get()}, [&] { return client->getRoomCount() > 0; });
        client->joinRoom(client->getRoomIdByIndex(0));
        ok = ok && spin({master.get(), client.get()}, [&] { return clientEvents.joined; });
        client->sendMessage("10:1:bench;");
        ok = ok && spin({master.get(), client.get()}, [&] { return masterEvents.messages > 0; });
        clientId = masterEvents.lastSender;
    }
    bool ok = false;
    std::unique_ptr<NearbyTransport> master;
    std::unique_ptr<NearbyTransport> client;
    Counter masterEvents;
    Counter clientEvents;
    std::string clientId;
};

void roundTrip(benchmark::State& state, bool overBroker) {
    if (overBroker && !broker().ok()) return state.SkipWithError(broker().why().c_str());
    Room room(overBroker);
    if (!room.ok) return state.SkipWithError("the room did not open");
    for (auto _ : state) {
        long masterSeen = room.masterEvents.messages;
        long clientSeen = room.clientEvents.messages;
        room.client->sendMessage("501:3:45;");
        spin({room.master.get(), room.client.get()},
             [&] { return room.masterEvents.messages > masterSeen; });
        room.master->sendMessageWithTarget("510:1;", room.clientId);
        spin({room.master.get(), room.client.get()},
             [&] { return room.clientEvents.messages > clientSeen; });
    }
}

void BM_RoundTripLan(benchmark::State& state) {
    roundTrip(state, false);
}
void BM_RoundTripBroker(benchmark::State& state) {
    roundTrip(state, true);
}
BENCHMARK(BM_RoundTripLan)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_RoundTripBroker)->Unit(benchmark::kMicrosecond)->UseRealTime();

void burst(benchmark::State& state, bool overBroker) {
    if (overBroker && !broker().ok()) return state.SkipWithError(broker().why().c_str());
    Room room(overBroker);
    if (!room.ok) return state.SkipWithError("the room did not open");
    const long count = state.range(0);
    for (auto _ : state) {
        long seen = room.masterEvents.messages;
        for (long i = 0; i < count; ++i) room.client->sendMessage("511:" + std::to_string(i) + ";");
        spin({room.master.get(), room.client.get()},
             [&] { return room.masterEvents.messages >= seen + count; });
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_MessagesLan(benchmark::State& state) {
    burst(state, false);
}
void BM_MessagesBroker(benchmark::State& state) {
    burst(state, true);
}
BENCHMARK(BM_MessagesLan)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MessagesBroker)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

void listRooms(benchmark::State& state) {
    if (!broker().ok()) return state.SkipWithError(broker().why().c_str());
    static int announced = 0;
    const int want = static_cast<int>(state.range(0));
    if (want > announced) {
        if (!broker().announceRooms("loader", "x", "bench.service", want))
            return state.SkipWithError("cannot announce rooms");
        announced = want;
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    auto looker = brokerDevice("looker", "l");
    looker->setAppId("bench.service");
    looker->connectGoogleApiClient();
    if (!spin({looker.get()}, [&] { return looker->isGoogleApiClientAvailable(); })) {
        return state.SkipWithError("no connection");
    }
    for (auto _ : state) {
        looker->startRoomDiscovery();
        spin({looker.get()}, [&] { return looker->getRoomCount() > 0; });
        state.PauseTiming();
        looker->stopRoomDiscovery();
        state.ResumeTiming();
    }
    state.counters["listed"] = looker->getRoomCount();
    // The newest first: the last one announced.
    state.counters["newest_first"] =
        looker->getRoomNameByIndex(0) == "room " + std::to_string(want - 1) ? 1 : 0;
}

// One announcement first, then 10,000 (the broker keeps them: the order matters).
void BM_ListRoomsBroker(benchmark::State& state) {
    listRooms(state);
}
BENCHMARK(BM_ListRoomsBroker)->Arg(1)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
