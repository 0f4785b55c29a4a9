// CPU time of drawing one frame on SDL's software renderer (what screenshots of headless runs
// use): a 1366 x 768 scene of 300 sprites from the texture packs and 50 outlined labels.
//
// "turned" sprites are rotated, scaled and faded (SDL's per-pixel paths); "upright" ones are
// drawn at their own size and full opacity (SDL's fast blits).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <string>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Random.h"
#include "engine/Scene.h"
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

void drawFrame(benchmark::State& state, bool turned) {
    engine::FileUtils::setResourceRoot(HALMA_RESOURCE_DIR);
    if (!engine::SpriteFrameCache::shared().addSpriteFramesWithFile("tpack/HalmaNuvi-0.plist")) {
        state.SkipWithError("the texture packs are not built");
        return;
    }
    engine::DisplayConfig config;
    config.headless = true;
    auto display = engine::SdlDisplay::open(config);
    engine::SdlRenderer renderer(display->renderer());
    const engine::Size visible(1366, 768);
    engine::Scene* scene = buildScene(visible, 300, 50, turned);

    auto frame = [&] {
        renderer.beginFrame(visible);
        scene->visit(renderer, engine::Transform::identity(), 255, engine::Color3B::white());
        renderer.endFrame();
        // Reading a pixel back makes SDL carry out the frame's queued drawing.
        SDL_Rect one{0, 0, 1, 1};
        uint32_t value = 0;
        SDL_RenderReadPixels(display->renderer(), &one, SDL_PIXELFORMAT_RGBA32, &value, 4);
        benchmark::DoNotOptimize(value);
    };
    frame();  // uploads the pack's page and the labels' pictures once
    for (auto _ : state) frame();
    state.counters["draw_calls"] = renderer.drawCallCount();

    scene->release();
    engine::Director::shared().reset();
}

void BM_DrawFrame300Sprites50Labels_Turned(benchmark::State& state) {
    drawFrame(state, true);
}
void BM_DrawFrame300Sprites50Labels_Upright(benchmark::State& state) {
    drawFrame(state, false);
}
BENCHMARK(BM_DrawFrame300Sprites50Labels_Turned)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawFrame300Sprites50Labels_Upright)->Unit(benchmark::kMillisecond);

}  // namespace
