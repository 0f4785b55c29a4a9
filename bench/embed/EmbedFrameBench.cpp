// CPU time of one frame of the main menu (its monsters animate, so every frame changes), three
// ways in one run:
//   FramebufferCopy   one copy of a 1366 x 768 RGBA frame: the yardstick the others are read by
//   ThroughLibrary    libhalma_nuvi.so through its C interface: halma_nuvi_step then
//                     halma_nuvi_render into the caller's buffer (the engine's CPU renderer)
//   InHalma...        the same game as the halma executable runs it, both ways halma draws a
//                     window: SdlRenderer (SDL's renderer; its software one on an offscreen
//                     surface here, one pixel read back so that the drawing is really done) and
//                     CpuWindow (the engine's CPU renderer on the window's surface)
// The library keeps its own copy of the engine, so both games live side by side in one process.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Random.h"
#include "engine/Settings.h"
#include "engine/StaticCall.h"
#include "engine/sdl/SdlDisplay.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlWindowSurface.h"
#include "halma_nuvi.h"
#include "screens/ScreenFactories.h"

namespace {

constexpr int WIDTH = 1366;
constexpr int HEIGHT = 768;
constexpr double FRAME = 1.0 / 60.0;
// The splash hands over to the menu after 5.7 s; a second more lets its opening finish.
constexpr double TO_MENU = 7.0;

// The host's answers for both games: every class present, every answer empty, nothing logged
// (the menu asks about its ads every frame).
int answerEmpty(void*, const char*, const char*, const char*, const HalmaNuviValue*, int,
                HalmaNuviValue* result) {
    if (result->type == HALMA_NUVI_STRING) result->s = "";
    return 1;
}

class EmptyAnswers : public engine::StaticCallHost {
  public:
    engine::JValue call(const std::string&, const std::string&, const std::vector<engine::JValue>&,
                        engine::JType result) override {
        return engine::emptyValue(result);
    }
};

std::filesystem::path scratchProfile(const char* name) {
    auto dir = std::filesystem::temp_directory_path() /
               ("halma-bench-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(dir);
    return dir;
}

void BM_FramebufferCopy(benchmark::State& state) {
    std::vector<uint8_t> from(static_cast<size_t>(WIDTH) * HEIGHT * 4, 0x7f);
    std::vector<uint8_t> to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FramebufferCopy)->Unit(benchmark::kMicrosecond);

void BM_MenuFrameThroughLibrary(benchmark::State& state) {
    const std::filesystem::path profile = scratchProfile("library");
    const std::string profileText = profile.string();
    HalmaNuviConfig config = HALMA_NUVI_CONFIG_INIT;
    config.resourceDir = HALMA_RESOURCE_DIR;
    config.profileDir = profileText.c_str();
    config.seed = 7;
    config.width = WIDTH;
    config.height = HEIGHT;
    HalmaNuviHost host{};
    host.callStatic = answerEmpty;
    config.host = &host;
    HalmaNuvi* game = nullptr;
    if (halma_nuvi_create(&config, &game) != HALMA_NUVI_OK) {
        state.SkipWithError(halma_nuvi_last_error());
        return;
    }
    for (int i = 0; i < TO_MENU / FRAME; ++i) halma_nuvi_step(game, FRAME);
    HalmaNuviStatus status;
    halma_nuvi_status(game, &status);
    if (std::string(status.screen) != "SceneMenu") state.SkipWithError("the menu did not open");
    std::vector<uint8_t> pixels(static_cast<size_t>(WIDTH) * HEIGHT * 4);
    for (auto _ : state) {
        halma_nuvi_step(game, FRAME);
        halma_nuvi_render(game, pixels.data(), WIDTH, HEIGHT, WIDTH * 4);
        benchmark::DoNotOptimize(pixels.data());
    }
    halma_nuvi_destroy(game);
    std::filesystem::remove_all(profile);
}
BENCHMARK(BM_MenuFrameThroughLibrary)->Unit(benchmark::kMicrosecond);

// halma's copy of the game, started as halma starts it, drawing through `renderer`; the menu
// is up when made. Ends with the object.
class HalmaGame {
  public:
    HalmaGame(engine::Renderer& renderer, const engine::Size& pixels)
        : profile_(scratchProfile("halma")) {
        engine::Settings::shared().open(profile_);
        engine::Random::shared().seed(7);
        engine::FileUtils::setResourceRoot(HALMA_RESOURCE_DIR);
        engine::StaticCall::setHost(std::make_shared<EmptyAnswers>());
        engine::Director& director = engine::Director::shared();
        director.reset();
        director.setRenderer(&renderer);
        director.setFrameSize(pixels);
        registerGameScreens();
        application_.applicationDidFinishLaunching();
        for (int i = 0; i < TO_MENU / FRAME; ++i) director.mainLoop(FRAME);
    }
    ~HalmaGame() {
        engine::Director::shared().reset();
        engine::StaticCall::setHost(nullptr);
        engine::Settings::shared().reset();
        std::filesystem::remove_all(profile_);
    }

  private:
    std::filesystem::path profile_;
    AppDelegate application_;
};

// halma with a graphics card, or with SDL's software renderer standing in for one as here.
void BM_MenuFrameInHalmaSdlRenderer(benchmark::State& state) {
    engine::DisplayConfig displayConfig;
    displayConfig.width = WIDTH;
    displayConfig.height = HEIGHT;
    displayConfig.headless = true;
    auto display = engine::SdlDisplay::open(displayConfig);
    if (!display) {
        state.SkipWithError("no offscreen SDL surface");
        return;
    }
    engine::SdlRenderer renderer(display->renderer());
    HalmaGame game(renderer, display->pixelSize());
    for (auto _ : state) {
        engine::Director::shared().mainLoop(FRAME);
        SDL_Rect one{0, 0, 1, 1};
        uint32_t value = 0;
        SDL_RenderReadPixels(display->renderer(), &one, SDL_PIXELFORMAT_RGBA32, &value, 4);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_MenuFrameInHalmaSdlRenderer)->Unit(benchmark::kMicrosecond);

// halma's window without a graphics card: the engine's CPU renderer, its changed boxes handed
// to the window's surface (on SDL's dummy video driver here, which keeps the surface in memory).
void BM_MenuFrameInHalmaCpuWindow(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    engine::DisplayConfig displayConfig;
    displayConfig.width = WIDTH;
    displayConfig.height = HEIGHT;
    displayConfig.drawing = engine::DisplayConfig::Drawing::CPU;
    auto display = engine::SdlDisplay::open(displayConfig);
    if (!display || display->cpuSurface() == nullptr) {
        state.SkipWithError("no window drawn by the CPU");
        return;
    }
    HalmaGame game(display->cpuSurface()->renderer(), display->pixelSize());
    for (auto _ : state) {
        display->prepareFrame();
        engine::Director::shared().mainLoop(FRAME);
        display->present();
    }
}
BENCHMARK(BM_MenuFrameInHalmaCpuWindow)->Unit(benchmark::kMicrosecond);

}  // namespace
