// CPU time of one frame of the offline play scene with six seats while a move is under way:
// every seat is a person, and whenever the board is live again the seat to move commits its
// first pawn's first destination, so every measured frame belongs to a move (its hops and the
// turn change that follows). Drawn four ways (bench/common/GameFrames.h): the game's logic alone
// (Headless), the engine's CPU renderer (Painted), the same painting every frame whole
// (PaintedWhole) and SDL's software renderer (Software); each line gives its frame time in
// framebuffer copies (x_copy).
#include <benchmark/benchmark.h>

#include "bench/common/GameFrames.h"
#include "engine/Scene.h"
#include "screens/ScenePlayOff.h"

namespace {

using benchsupport::DrawPath;

// The scene of a new six-seat game, its pawns settled.
ScenePlayOff* startSixSeats(engine::HeadlessApp& app) {
    const int32_t people[CustomVar::SEAT_COUNT] = {2, 2, 2, 2, 2, 2};
    CustomVar::setupRoster(people);
    engine::Director::shared().runWithScene(ScenePlayOff::scene());
    app.step();
    app.advance(2.0);
    engine::Scene* scene = engine::Director::shared().getRunningScene();
    return scene != nullptr ? dynamic_cast<ScenePlayOff*>(scene->getChildByTag(1)) : nullptr;
}

// Starts the current seat's next move when the board is live; answers whether one runs.
bool keepMoving(ScenePlayOff* play) {
    if (play->isFrozen()) return true;
    for (int pawn = 0; pawn < CustomVar::PAWN_COUNT; ++pawn) {
        play->resetStateTile();
        play->selectPawn(pawn);
        if (!play->isHelperFound()) {
            play->selectPawn(pawn);  // deselects
            continue;
        }
        for (int hole = 0; hole < NuviTile::jmlTile; ++hole) {
            if (play->getTile(hole).getState() == TILE_HELPER) {
                play->selectHelper(hole);
                return true;
            }
        }
    }
    return false;
}

void playFrames(benchmark::State& state, DrawPath path) {
    benchsupport::GameFrames game(7);
    ScenePlayOff* play = startSixSeats(game.app());
    if (play == nullptr) {
        state.SkipWithError("the play scene could not be built (content missing?)");
        return;
    }
    game.run(
        state, path, [&] { return keepMoving(play); }, "no seat could move");
    int moves = 0;
    for (int seat = 0; seat < CustomVar::SEAT_COUNT; ++seat)
        moves += play->getSeat(seat).player.jmlTurn;
    state.counters["moves"] = moves;
}

void BM_PlayFrameHeadless(benchmark::State& state) {
    playFrames(state, DrawPath::LOGIC);
}
void BM_PlayFramePainted(benchmark::State& state) {
    playFrames(state, DrawPath::CPU);
}
void BM_PlayFramePaintedWhole(benchmark::State& state) {
    playFrames(state, DrawPath::CPU_WHOLE);
}
void BM_PlayFrameSoftware(benchmark::State& state) {
    playFrames(state, DrawPath::SDL_SOFTWARE);
}
BENCHMARK(BM_PlayFrameHeadless)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayFramePainted)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayFramePaintedWhole)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayFrameSoftware)->Unit(benchmark::kMicrosecond);
BENCHMARK(benchsupport::BM_FramebufferCopy)->Unit(benchmark::kMicrosecond);

}  // namespace
