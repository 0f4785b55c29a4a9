#pragma once
// Frames of the real game for the frame benchmarks (bench_play, bench_menu): the built content
// loaded, the game's logic on the headless backend's virtual clock, and each frame drawn one of
// four ways, timed against one framebuffer copy (FramebufferCopy.h):
//   LOGIC        not drawn: the game's logic alone
//   CPU          the engine's CPU renderer, repainting what changed (a window without a graphics
//                card, embedding hosts); reports painted_px, the pixels it painted per frame
//   CPU_WHOLE    the same renderer made to paint every frame whole
//   SDL_SOFTWARE SDL's software renderer on an offscreen surface (headless screenshots), one
//                pixel read back so that the drawing is really done; reports draw_calls
// Needs HALMA_RESOURCE_DIR; the SDL path needs HALMA_BENCH_SDL (and engine_sdl).
#include <benchmark/benchmark.h>

#include <functional>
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
#include "state/CustomVar.h"

#ifdef HALMA_BENCH_SDL
#include <SDL.h>

#include "engine/sdl/SdlDisplay.h"
#include "engine/sdl/SdlRenderer.h"
#endif

namespace benchsupport {

enum class DrawPath { LOGIC, CPU, CPU_WHOLE, SDL_SOFTWARE };

// The game's content and state for one benchmark, seeded; gone again when it ends.
class GameFrames {
  public:
    explicit GameFrames(uint32_t seed) {
        engine::Audio::setPlayer(audio_);
        app_ = std::make_unique<engine::HeadlessApp>();
        engine::FileUtils::setResourceRoot(HALMA_RESOURCE_DIR);
        GlobalVar::setMetrics(engine::Director::shared().getVisibleSize());
        engine::Random::shared().seed(seed);
        BreloRes::loadTexturePack("HalmaNuvi-0");
        BreloRes::loadTexturePack("HalmaNuvi-1");
        BreloGUI::STATE = BreloGUI::STATE_NONE;
    }
    ~GameFrames() {
        engine::Director::shared().setRenderer(nullptr);
        app_.reset();
        engine::SpriteFrameCache::shared().removeSpriteFrames();
        CustomVar::resetGame();
        BreloGUI::STATE = BreloGUI::STATE_NONE;
        engine::Audio::setPlayer(nullptr);
    }

    engine::HeadlessApp& app() { return *app_; }

    // The benchmark's frames: `beforeFrame` (false skips the benchmark with `why`), one step of
    // the game, drawn by `path`.
    void run(benchmark::State& state, DrawPath path, const std::function<bool()>& beforeFrame,
             const char* why) {
        engine::SoftwareRenderer cpu(1366, 768);
        std::function<void()> afterFrame;
        double painted = 0;
#ifdef HALMA_BENCH_SDL
        std::unique_ptr<engine::SdlDisplay> display;
        std::unique_ptr<engine::SdlRenderer> sdl;
#endif
        switch (path) {
            case DrawPath::LOGIC:
                engine::Director::shared().setRenderer(nullptr);
                break;
            case DrawPath::CPU:
            case DrawPath::CPU_WHOLE:
                engine::Director::shared().setRenderer(&cpu);
                afterFrame = [&, whole = path == DrawPath::CPU_WHOLE] {
                    for (const engine::PixelBox& box : cpu.frameDamage()) painted += box.area();
                    if (whole) cpu.forgetFrame();
                };
                break;
            case DrawPath::SDL_SOFTWARE: {
#ifdef HALMA_BENCH_SDL
                engine::DisplayConfig config;
                config.headless = true;
                display = engine::SdlDisplay::open(config);
                if (!display) {
                    state.SkipWithError("no offscreen SDL surface");
                    return;
                }
                sdl = std::make_unique<engine::SdlRenderer>(display->renderer());
                engine::Director::shared().setRenderer(sdl.get());
                afterFrame = [&] {
                    SDL_Rect one{0, 0, 1, 1};
                    uint32_t value = 0;
                    SDL_RenderReadPixels(display->renderer(), &one, SDL_PIXELFORMAT_RGBA32, &value,
                                         4);
                    benchmark::DoNotOptimize(value);
                };
#else
                state.SkipWithError("built without SDL");
                return;
#endif
                break;
            }
        }
        app_->step();  // uploads the pictures the screen shows
        painted = 0;
        AgainstCopy timing;
        timing.start();
        for (auto _ : state) {
            if (beforeFrame && !beforeFrame()) {
                state.SkipWithError(why);
                break;
            }
            app_->step();
            if (afterFrame) afterFrame();
        }
        timing.finish(state);
        if (path == DrawPath::CPU || path == DrawPath::CPU_WHOLE)
            state.counters["painted_px"] =
                benchmark::Counter(painted, benchmark::Counter::kAvgIterations);
#ifdef HALMA_BENCH_SDL
        if (sdl) state.counters["draw_calls"] = sdl->drawCallCount();
#endif
        engine::Director::shared().setRenderer(nullptr);
    }

  private:
    std::shared_ptr<engine::HeadlessAudio> audio_ = std::make_shared<engine::HeadlessAudio>();
    std::unique_ptr<engine::HeadlessApp> app_;
};

}  // namespace benchsupport
