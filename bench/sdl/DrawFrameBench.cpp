// CPU time of drawing one frame of a 1366 x 768 scene of 300 sprites from the texture packs and
// 50 outlined labels, two ways: on SDL's software renderer (headless screenshots), and on the
// engine's CPU renderer (a window without a graphics card, embedding hosts), which repaints only
// what changed since the last frame.
//
// "Turned" sprites are rotated, scaled and faded (per-pixel paths); "Upright" ones are drawn at
// their own size and full opacity (fast blits). "Still" frames show the same scene again;
// "Moving" ones turn every sprite a little first, so that all of them change. Each line reports
// its frame time in framebuffer copies (x_copy, bench/common/FramebufferCopy.h).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/common/FramebufferCopy.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/SoftwareRenderer.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/sdl/SdlDisplay.h"
#include "engine/sdl/SdlRenderer.h"

namespace {

const char* const FRAMES[] = {"ButtonClose1.png", "ButtonHome1.png", "ButtonPlay1.png",
                              "ButtonRate1.png", "AniLoadingPutar.png"};

// The scene, retained for the benchmark's length. Every random draw is seeded.
engine::Scene* buildScene(const engine::Size& visible, int sprites, int labels, bool turned) {
    engine::Random random(2024);
    engine::Scene* scene = engine::Scene::create();
    scene->retain();
    for (int i = 0; i < sprites; ++i) {
        engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(FRAMES[i % 5]);
        if (!sprite) continue;
        sprite->setPosition(random.unit() * visible.width, random.unit() * visible.height);
        if (turned) {
            sprite->setRotation(random.unit() * 360.0f);
            sprite->setScale(0.5f + random.unit());
            sprite->setOpacity(static_cast<uint8_t>(random.intInRange(128, 255)));
        }
        scene->addChild(sprite);
    }
    for (int i = 0; i < labels; ++i) {
        engine::Label* label = engine::Label::createWithTTF("Player " + std::to_string(i + 1),
                                                            "fonts/comicbd.ttf", 28);
        if (!label) continue;
        label->enableOutline({40, 30, 10, 255}, 3);
        label->setPosition(random.unit() * visible.width, random.unit() * visible.height);
        scene->addChild(label);
    }
    return scene;
}

enum class Path { SDL_SOFTWARE, CPU };

void drawFrame(benchmark::State& state, Path path, bool turned, bool moving) {
    engine::FileUtils::setResourceRoot(HALMA_RESOURCE_DIR);
    if (!engine::SpriteFrameCache::shared().addSpriteFramesWithFile("tpack/HalmaNuvi-0.plist")) {
        state.SkipWithError("the texture packs are not built");
        return;
    }
    engine::DisplayConfig config;
    config.headless = true;
    auto display = engine::SdlDisplay::open(config);
    engine::SdlRenderer sdlRenderer(display->renderer());
    engine::SoftwareRenderer cpuRenderer(1366, 768);
    engine::Renderer& renderer =
        path == Path::CPU ? static_cast<engine::Renderer&>(cpuRenderer) : sdlRenderer;
    const engine::Size visible(1366, 768);
    engine::Scene* scene = buildScene(visible, 300, 50, turned);
    std::vector<engine::Node*> sprites;
    for (engine::Node* child : scene->getChildren()) {
        if (dynamic_cast<engine::Sprite*>(child)) sprites.push_back(child);
    }

    auto frame = [&] {
        if (moving) {
            for (engine::Node* sprite : sprites) sprite->setRotation(sprite->getRotation() + 1.0f);
        }
        renderer.beginFrame(visible);
        scene->visit(renderer, engine::Transform::identity(), 255, engine::Color3B::white());
        renderer.endFrame();
        if (path == Path::CPU) {
            benchmark::DoNotOptimize(cpuRenderer.image().pixels().data());
            return;
        }
        // Reading a pixel back makes SDL carry out the frame's queued drawing.
        SDL_Rect one{0, 0, 1, 1};
        uint32_t value = 0;
        SDL_RenderReadPixels(display->renderer(), &one, SDL_PIXELFORMAT_RGBA32, &value, 4);
        benchmark::DoNotOptimize(value);
    };
    frame();  // uploads the pack's page and the labels' pictures once
    benchsupport::AgainstCopy timing;
    timing.start();
    for (auto _ : state) frame();
    timing.finish(state);
    if (path == Path::SDL_SOFTWARE) state.counters["draw_calls"] = sdlRenderer.drawCallCount();

    scene->release();
    engine::Director::shared().reset();
}

void BM_SdlSoftware_Turned_Still(benchmark::State& state) {
    drawFrame(state, Path::SDL_SOFTWARE, true, false);
}
void BM_SdlSoftware_Upright_Still(benchmark::State& state) {
    drawFrame(state, Path::SDL_SOFTWARE, false, false);
}
void BM_SdlSoftware_Turned_Moving(benchmark::State& state) {
    drawFrame(state, Path::SDL_SOFTWARE, true, true);
}
void BM_CpuRenderer_Turned_Still(benchmark::State& state) {
    drawFrame(state, Path::CPU, true, false);
}
void BM_CpuRenderer_Upright_Still(benchmark::State& state) {
    drawFrame(state, Path::CPU, false, false);
}
void BM_CpuRenderer_Turned_Moving(benchmark::State& state) {
    drawFrame(state, Path::CPU, true, true);
}
void BM_CpuRenderer_Upright_Moving(benchmark::State& state) {
    drawFrame(state, Path::CPU, false, true);
}
BENCHMARK(BM_SdlSoftware_Turned_Still)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SdlSoftware_Upright_Still)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SdlSoftware_Turned_Moving)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CpuRenderer_Turned_Still)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CpuRenderer_Upright_Still)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CpuRenderer_Turned_Moving)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CpuRenderer_Upright_Moving)->Unit(benchmark::kMillisecond);
BENCHMARK(benchsupport::BM_FramebufferCopy)->Unit(benchmark::kMillisecond);

}  // namespace
