// CPU time of one frame of the two online screens, as this device shows them while it waits:
// the waiting room of a room it made, with two more devices in it, and the online play scene of
// a started room of three, its own seat to move. Nothing is touched; the monsters and the pawns
// breathe, so every frame changes. Drawn by the engine's CPU renderer repainting what changed
// (Painted) and made to paint every frame whole (PaintedWhole), each line with its frame time in
// framebuffer copies of the same run (x_copy, bench/common/GameFrames.h).
#include <benchmark/benchmark.h>

#include "bench/common/GameFrames.h"
#include "engine/Scene.h"
#include "nearby/NearbyVar.h"
#include "screens/ScenePlayOn.h"
#include "screens/SceneWaitingRoom.h"

namespace {

using benchsupport::DrawPath;

const char* const NAMES[] = {"Sari", "Budi_217", "Cara_508"};
constexpr int DEVICES = 3;

// This device as the room master of three, the others known as endpoints "ep1" and "ep2".
void masterOfThree(bool started) {
    CustomVar::w_roomMaster = true;
    CustomVar::w_idxPlayer = 0;
    for (int k = 0; k < DEVICES; ++k) {
        CustomVar::w_Players[k].name = NAMES[k];
        CustomVar::w_Players[k].type = CustomVar::TYPE_HUMAN;
        CustomVar::w_playerId[k] = k == 0 ? "SERVER" : "ep" + std::to_string(k);
    }
    CustomVar::w_jmlBermain = DEVICES;
    CustomVar::w_roomName = "Picnic";
    CustomVar::w_isRoomStarted = started;
    NearbyVar::state = NearbyVar::STATE_WAITING_ROOM;
}

bool opened(const char* what, benchmark::State& state) {
    engine::Scene* scene = engine::Director::shared().getRunningScene();
    if (scene != nullptr && scene->getChildByTag(1) != nullptr) return true;
    state.SkipWithError(what);
    return false;
}

void waitingRoomFrames(benchmark::State& state, DrawPath path) {
    benchsupport::GameFrames game(7);
    masterOfThree(false);
    engine::Director::shared().runWithScene(SceneWaitingRoom::scene());
    game.app().step();
    game.app().advance(2.0);
    if (!opened("the waiting room did not open (content missing?)", state)) return;
    game.run(state, path, nullptr, "");
}

void onlinePlayFrames(benchmark::State& state, DrawPath path) {
    benchsupport::GameFrames game(7);
    masterOfThree(true);
    engine::Director::shared().runWithScene(ScenePlayOn::scene());
    game.app().step();
    game.app().advance(1.5);
    if (!opened("the online play scene did not open (content missing?)", state)) return;
    // Every client reports its play scene; then the first seat's turn begins.
    for (int k = 1; k < DEVICES; ++k) {
        CustomVar::checkDoubleMessages(
            CustomVar::getIntMessage(CustomVar::CODE_READY_TO_PLAY + k, 1),
            CustomVar::w_playerId[k]);
    }
    game.app().advance(2.0);
    game.run(state, path, nullptr, "");
}

void BM_WaitingRoomFramePainted(benchmark::State& state) {
    waitingRoomFrames(state, DrawPath::CPU);
}
void BM_WaitingRoomFramePaintedWhole(benchmark::State& state) {
    waitingRoomFrames(state, DrawPath::CPU_WHOLE);
}
void BM_OnlinePlayFramePainted(benchmark::State& state) {
    onlinePlayFrames(state, DrawPath::CPU);
}
void BM_OnlinePlayFramePaintedWhole(benchmark::State& state) {
    onlinePlayFrames(state, DrawPath::CPU_WHOLE);
}
BENCHMARK(BM_WaitingRoomFramePainted)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WaitingRoomFramePaintedWhole)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OnlinePlayFramePainted)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OnlinePlayFramePaintedWhole)->Unit(benchmark::kMicrosecond);
BENCHMARK(benchsupport::BM_FramebufferCopy)->Unit(benchmark::kMicrosecond);

}  // namespace
