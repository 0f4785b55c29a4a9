// CPU time of one frame of the main menu (its monsters animate, so every frame changes), three
// ways in one run:
//   FramebufferCopy    one copy of a 1366 x 768 RGBA frame: the yardstick the others are read by
//   ThroughLibrary     libhalma_nuvi.so's plain frame: halma_nuvi_step, then halma_nuvi_render
//                      of the whole frame into the caller's RGBA buffer
//   InHalma            the same frame as halma shows it in a window: halma_nuvi_step, then
//                      halma_nuvi_render_into a window-like BGRX surface with keep 1, so that
//                      only what changed is drawn, with the boxes a window would update
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "halma_nuvi.h"

namespace {

constexpr int WIDTH = 1366;
constexpr int HEIGHT = 768;
constexpr double FRAME = 1.0 / 60.0;
// The splash hands over to the menu after 5.7 s; a second more lets its opening finish.
constexpr double TO_MENU = 7.0;
constexpr int MAX_BOXES = 16;

// The host's answers: every class present, every answer empty, nothing logged (the menu asks
// about its ads every frame).
int answerEmpty(void*, const char*, const char*, const char*, const HalmaNuviValue*, int,
                HalmaNuviValue* result) {
    if (result->type == HALMA_NUVI_STRING) result->s = "";
    return 1;
}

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

// The game on the menu, made and destroyed with the object.
class MenuGame {
  public:
    explicit MenuGame(benchmark::State& state) : profile_(scratchProfile("game")) {
        const std::string profileText = profile_.string();
        HalmaNuviConfig config = HALMA_NUVI_CONFIG_INIT;
        config.resourceDir = HALMA_RESOURCE_DIR;
        config.profileDir = profileText.c_str();
        config.seed = 7;
        config.width = WIDTH;
        config.height = HEIGHT;
        host_.callStatic = answerEmpty;
        config.host = &host_;
        if (halma_nuvi_create(&config, &game_) != HALMA_NUVI_OK) {
            state.SkipWithError(halma_nuvi_last_error());
            game_ = nullptr;
            return;
        }
        for (int i = 0; i < TO_MENU / FRAME; ++i) halma_nuvi_step(game_, FRAME);
        HalmaNuviStatus status;
        halma_nuvi_status(game_, &status);
        if (std::string(status.screen) != "SceneMenu") state.SkipWithError("the menu did not open");
    }
    ~MenuGame() {
        if (game_ != nullptr) halma_nuvi_destroy(game_);
        std::filesystem::remove_all(profile_);
    }
    HalmaNuvi* game() const { return game_; }

  private:
    std::filesystem::path profile_;
    HalmaNuviHost host_{};
    HalmaNuvi* game_ = nullptr;
};

void BM_MenuFrameThroughLibrary(benchmark::State& state) {
    MenuGame menu(state);
    if (menu.game() == nullptr) return;
    std::vector<uint8_t> pixels(static_cast<size_t>(WIDTH) * HEIGHT * 4);
    for (auto _ : state) {
        halma_nuvi_step(menu.game(), FRAME);
        halma_nuvi_render(menu.game(), pixels.data(), WIDTH, HEIGHT, WIDTH * 4);
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(BM_MenuFrameThroughLibrary)->Unit(benchmark::kMicrosecond);

void BM_MenuFrameInHalma(benchmark::State& state) {
    MenuGame menu(state);
    if (menu.game() == nullptr) return;
    std::vector<uint8_t> surface(static_cast<size_t>(WIDTH) * HEIGHT * 4);
    HalmaNuviBox boxes[MAX_BOXES];
    int32_t count = 0;
    // The window's first frame is whole; from then on only the changes.
    if (halma_nuvi_render_into(menu.game(), surface.data(), WIDTH, HEIGHT, WIDTH * 4,
                               HALMA_NUVI_PIXELS_BGRX, 0, boxes, MAX_BOXES,
                               &count) != HALMA_NUVI_OK) {
        state.SkipWithError(halma_nuvi_last_error());
        return;
    }
    double drawn = 0.0;
    for (auto _ : state) {
        halma_nuvi_step(menu.game(), FRAME);
        halma_nuvi_render_into(menu.game(), surface.data(), WIDTH, HEIGHT, WIDTH * 4,
                               HALMA_NUVI_PIXELS_BGRX, 1, boxes, MAX_BOXES, &count);
        for (int32_t i = 0; i < count; ++i) drawn += double(boxes[i].width) * boxes[i].height;
        benchmark::DoNotOptimize(surface.data());
    }
    // The share of the window a frame updates.
    state.counters["updated"] =
        drawn / (double(WIDTH) * HEIGHT * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_MenuFrameInHalma)->Unit(benchmark::kMicrosecond);

}  // namespace
