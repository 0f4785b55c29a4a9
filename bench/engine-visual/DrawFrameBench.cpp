// Drawing one frame of a busy screen on the software renderer at 1366 x 768: 300 sprites
// (64 x 64 pictures, a third of them turned and scaled, half of them see-through) and 50
// labels, plus the same scene with the labels' text changing every frame.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/SoftwareRenderer.h"
#include "engine/Sprite.h"
#include "engine/headless/HeadlessApp.h"

namespace {

using namespace engine;

// A screen built once, outside the timed loops. app is declared first, so it is constructed before
// Scene::create runs and destroyed after the other members. labels keeps plain pointers to nodes
// added to the layer, so a benchmark can change their text.
struct BusyScreen {
    HeadlessApp app;
    Scene* scene = Scene::create();
    std::vector<Label*> labels;

    BusyScreen() {
        // The font's folder becomes the resource root, so the labels can name the font by file
        // name alone.
        FileUtils::setResourceRoot(std::filesystem::path(HALMA_BENCH_FONT).parent_path());
        const std::string font = std::filesystem::path(HALMA_BENCH_FONT).filename().string();
        Image picture(64, 64);
        // Colours climb to 63 * 4 = 252, which still fits a byte; alpha alternates between 255 and
        // 160 like a chessboard, so even sprites at full opacity have see-through pixels.
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                picture.setPixel(
                    x, y, {uint8_t(x * 4), uint8_t(y * 4), 128, uint8_t((x + y) % 2 ? 255 : 160)});
        TexturePtr texture = Texture::create(std::move(picture), "bench");
        Layer* layer = Layer::create();
        scene->addChild(layer);
        for (int i = 0; i < 300; ++i) {
            Sprite* sprite = Sprite::createWithTexture(texture);
            // The steps wrap round the screen to scatter the sprites the same way on every run:
            // sprite 26 lands at (1378 % 1366, 2522 % 768) = (12, 218).
            sprite->setPosition(static_cast<float>((i * 53) % 1366),
                                static_cast<float>((i * 97) % 768));
            if (i % 3 == 0) {
                sprite->setRotation(static_cast<float>(i % 90));
                sprite->setScale(1.5f);
            }
            if (i % 2 == 0) sprite->setOpacity(180);
            layer->addChild(sprite);
        }
        for (int i = 0; i < 50; ++i) {
            Label* label = Label::createWithTTF("+ " + std::to_string(i) + " turn", font, 27);
            label->enableOutline({61, 27, 5, 255}, 2);
            // Ten columns by five rows, 120 apart: label 49 sits at (1180, 580).
            label->setPosition(static_cast<float>(100 + (i % 10) * 120),
                               static_cast<float>(100 + (i / 10) * 120));
            layer->addChild(label);
            labels.push_back(label);
        }
        Director::shared().runWithScene(scene);
        app.step();
    }
};

// Visits the scene directly rather than through app.step(), so the game step stays out of the
// measured time. Identity, 255 and white are neutral starting values for the nodes' own transform,
// opacity and colour.
void drawFrame(SoftwareRenderer& renderer, Scene* scene) {
    renderer.beginFrame({1366, 768});
    scene->visit(renderer, Transform::identity(), 255, Color3B::white());
    renderer.endFrame();
}

void BM_DrawFrame300Sprites50Labels(benchmark::State& state) {
    BusyScreen screen;
    SoftwareRenderer renderer(1366, 768);
    drawFrame(renderer, screen.scene);  // uploads and paints the labels once
    for (auto _ : state) {
        drawFrame(renderer, screen.scene);
        benchmark::DoNotOptimize(renderer.image().pixels().data());
    }
}
BENCHMARK(BM_DrawFrame300Sprites50Labels)->Unit(benchmark::kMillisecond);

void BM_DrawFrameWithChangingLabels(benchmark::State& state) {
    BusyScreen screen;
    SoftwareRenderer renderer(1366, 768);
    int frame = 0;
    // No untimed draw comes first, so first-time work counts in the first frame; the text changes
    // are timed along with the drawing.
    for (auto _ : state) {
        ++frame;
        for (Label* label : screen.labels) label->setString("+ " + std::to_string(frame) + " turn");
        drawFrame(renderer, screen.scene);
        benchmark::DoNotOptimize(renderer.image().pixels().data());
    }
}
BENCHMARK(BM_DrawFrameWithChangingLabels)->Unit(benchmark::kMillisecond);

}  // namespace
