// CPU time of one frame of the offline play scene with six seats while a move is under way:
// every seat is a person, and whenever the board is live again the seat to move commits its
// first pawn's first destination, so every measured frame belongs to a move (its hops and the
// turn change that follows). The game's logic runs on the headless backend's virtual clock;
// "Painted" also draws each frame with the engine's own CPU renderer (the desktop without a
// graphics card, embedding hosts and the pixel tests use it), which repaints only what changed;
// "PaintedWhole" makes it paint every frame whole; "Software" draws through SDL's software
// renderer (headless screenshots; it reads a pixel back so that the drawing is really done).
// Each reports its frame time in framebuffer copies (x_copy, bench/common/FramebufferCopy.h).
#include <benchmark/benchmark.h>

#include <memory>

#include "app/GlobalVar.h"
#include "bench/common/FramebufferCopy.h"
#include "dialogs/BreloGUI.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/HeadlessAudio.h"
#include "engine/Random.h"
#include "engine/SoftwareRenderer.h"
#include "engine/SpriteFrameCache.h"
#include "engine/headless/HeadlessApp.h"
#include "frame/BreloRes.h"
#include "screens/ScenePlayOff.h"
#include "state/CustomVar.h"

#ifdef HALMA_BENCH_SDL
#include <SDL.h>

#include "engine/sdl/SdlDisplay.h"
#include "engine/sdl/SdlRenderer.h"
#endif

namespace {

// The scene of a new six-seat game, its pawns settled.
ScenePlayOff* startSixSeats(engine::HeadlessApp& app) {
    engine::FileUtils::setResourceRoot(HALMA_RESOURCE_DIR);
    GlobalVar::setMetrics(engine::Director::shared().getVisibleSize());
    engine::Random::shared().seed(7);
    BreloRes::loadTexturePack("HalmaNuvi-0");
    BreloRes::loadTexturePack("HalmaNuvi-1");
    BreloGUI::STATE = BreloGUI::STATE_NONE;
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

void runFrames(benchmark::State& state, engine::HeadlessApp& app, ScenePlayOff* play,
               const std::function<void()>& afterFrame) {
    if (play == nullptr) {
        state.SkipWithError("the play scene could not be built (content missing?)");
        return;
    }
    int64_t frames = 0;
    benchsupport::AgainstCopy timing;
    timing.start();
    for (auto _ : state) {
        if (!keepMoving(play)) {
            state.SkipWithError("no seat could move");
            break;
        }
        app.step();
        if (afterFrame) afterFrame();
        ++frames;
    }
    timing.finish(state);
    state.counters["moves"] = play->getSeat(0).player.jmlTurn + play->getSeat(1).player.jmlTurn +
                              play->getSeat(2).player.jmlTurn + play->getSeat(3).player.jmlTurn +
                              play->getSeat(4).player.jmlTurn + play->getSeat(5).player.jmlTurn;
    state.counters["frames"] = static_cast<double>(frames);
}

void teardown() {
    engine::SpriteFrameCache::shared().removeSpriteFrames();
    CustomVar::resetGame();
    BreloGUI::STATE = BreloGUI::STATE_NONE;
}

void BM_PlayFrameHeadless(benchmark::State& state) {
    auto audio = std::make_shared<engine::HeadlessAudio>();
    engine::Audio::setPlayer(audio);
    {
        engine::HeadlessApp app;
        ScenePlayOff* play = startSixSeats(app);
        runFrames(state, app, play, nullptr);
    }
    teardown();
    engine::Audio::setPlayer(nullptr);
}
BENCHMARK(BM_PlayFrameHeadless)->Unit(benchmark::kMicrosecond);

void paintedFrames(benchmark::State& state, bool whole) {
    auto audio = std::make_shared<engine::HeadlessAudio>();
    engine::Audio::setPlayer(audio);
    {
        engine::HeadlessApp app;
        engine::SoftwareRenderer renderer(1366, 768);
        engine::Director::shared().setRenderer(&renderer);
        ScenePlayOff* play = startSixSeats(app);
        double damaged = 0;
        runFrames(state, app, play, [&] {
            for (const engine::PixelBox& box : renderer.frameDamage()) damaged += box.area();
            if (whole) renderer.forgetFrame();
        });
        state.counters["painted_px"] =
            benchmark::Counter(damaged, benchmark::Counter::kAvgIterations);
        state.counters["commands"] = static_cast<double>(renderer.frameCommandCount());
        engine::Director::shared().setRenderer(nullptr);
    }
    teardown();
    engine::Audio::setPlayer(nullptr);
}

void BM_PlayFramePainted(benchmark::State& state) {
    paintedFrames(state, false);
}
BENCHMARK(BM_PlayFramePainted)->Unit(benchmark::kMicrosecond);

void BM_PlayFramePaintedWhole(benchmark::State& state) {
    paintedFrames(state, true);
}
BENCHMARK(BM_PlayFramePaintedWhole)->Unit(benchmark::kMicrosecond);

#ifdef HALMA_BENCH_SDL
void BM_PlayFrameSoftware(benchmark::State& state) {
    auto audio = std::make_shared<engine::HeadlessAudio>();
    engine::Audio::setPlayer(audio);
    engine::DisplayConfig config;
    config.headless = true;
    auto display = engine::SdlDisplay::open(config);
    if (!display) {
        state.SkipWithError("no offscreen SDL surface");
        return;
    }
    {
        engine::HeadlessApp app;
        engine::SdlRenderer renderer(display->renderer());
        engine::Director::shared().setRenderer(&renderer);
        ScenePlayOff* play = startSixSeats(app);
        runFrames(state, app, play, [&] {
            SDL_Rect one{0, 0, 1, 1};
            uint32_t value = 0;
            SDL_RenderReadPixels(display->renderer(), &one, SDL_PIXELFORMAT_RGBA32, &value, 4);
            benchmark::DoNotOptimize(value);
        });
        state.counters["draw_calls"] = renderer.drawCallCount();
        engine::Director::shared().setRenderer(nullptr);
    }
    teardown();
    engine::Audio::setPlayer(nullptr);
}
BENCHMARK(BM_PlayFrameSoftware)->Unit(benchmark::kMicrosecond);
#endif

BENCHMARK(benchsupport::BM_FramebufferCopy)->Unit(benchmark::kMicrosecond);

}  // namespace
