// CPU time of one frame of the main menu, whose monsters bounce all the time, drawn four ways
// (bench/common/GameFrames.h): the game's logic alone (Headless), the engine's CPU renderer
// (Painted), the same painting every frame whole (PaintedWhole) and SDL's software renderer
// (Software); each line gives its frame time in framebuffer copies (x_copy).
#include <benchmark/benchmark.h>

#include "bench/common/GameFrames.h"
#include "engine/Scene.h"
#include "screens/SceneSplash.h"
#include "screens/ScreenFactories.h"

namespace {

using benchsupport::DrawPath;

void menuFrames(benchmark::State& state, DrawPath path) {
    benchsupport::GameFrames game(7);
    registerGameScreens();
    engine::Director::shared().runWithScene(SceneSplash::scene());
    // The splash hands over to the menu after 5.7 s; a second more lets its opening finish.
    game.app().advance(7.0);
    engine::Scene* scene = engine::Director::shared().getRunningScene();
    if (scene == nullptr || scene->getChildByTag(1) == nullptr) {
        state.SkipWithError("the menu did not open (content missing?)");
        return;
    }
    game.run(state, path, nullptr, "");
}

void BM_MenuFrameHeadless(benchmark::State& state) {
    menuFrames(state, DrawPath::LOGIC);
}
void BM_MenuFramePainted(benchmark::State& state) {
    menuFrames(state, DrawPath::CPU);
}
void BM_MenuFramePaintedWhole(benchmark::State& state) {
    menuFrames(state, DrawPath::CPU_WHOLE);
}
void BM_MenuFrameSoftware(benchmark::State& state) {
    menuFrames(state, DrawPath::SDL_SOFTWARE);
}
BENCHMARK(BM_MenuFrameHeadless)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MenuFramePainted)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MenuFramePaintedWhole)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MenuFrameSoftware)->Unit(benchmark::kMicrosecond);
BENCHMARK(benchsupport::BM_FramebufferCopy)->Unit(benchmark::kMicrosecond);

}  // namespace
