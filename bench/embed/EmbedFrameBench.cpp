// CPU time of one frame of the main menu (its monsters animate, so every frame changes), three
// ways in one run (and, further down, a window's frames with only their changes written):
//   FramebufferCopy   one copy of a 1366 x 768 RGBA frame: the yardstick the others are read by
//   ThroughLibrary    libhalma_nuvi.so's plain frame: halma_nuvi_step, then halma_nuvi_render
//                     of the whole frame into the caller's RGBA buffer (the engine's CPU renderer)
//   InHalma           the same frame as halma shows it in a window: halma_nuvi_step, then
//                     halma_nuvi_render_into a window-like BGRX surface with keep 1, so that only
//                     what changed is written; "of_library" is its time as a share of
//                     ThroughLibrary's, both measured in this run
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "halma_nuvi.h"

namespace {

constexpr int WIDTH = 1366;
constexpr int HEIGHT = 768;
constexpr double FRAME = 1.0 / 60.0;
// The splash hands over to the menu after 5.7 s; a second more lets its opening finish.
constexpr double TO_MENU = 7.0;

// The host's answers: every class present, every answer empty, nothing logged
// (the menu asks about its ads every frame).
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

double copySeconds = 0;  // one framebuffer copy, set by FramebufferCopy: the yardstick

void BM_FramebufferCopy(benchmark::State& state) {
    std::vector<uint8_t> from(static_cast<size_t>(WIDTH) * HEIGHT * 4, 0x7f);
    std::vector<uint8_t> to(from.size());
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    copySeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                  static_cast<double>(state.iterations());
}
BENCHMARK(BM_FramebufferCopy)->Unit(benchmark::kMicrosecond);

// libhalma_nuvi.so's game through its C interface, with the menu up when made (or the play
// screen of two computer seats, reached by the taps a player makes). Ends with the object.
class LibraryGame {
  public:
    enum class Screen { MENU, PLAY };
    explicit LibraryGame(Screen screen) : profile_(scratchProfile("library")) {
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
            error_ = halma_nuvi_last_error();
            return;
        }
        advance(TO_MENU);
        if (screen == Screen::PLAY) {
            // The play-mode choice, New game, seats 0 and 3 to the computer, start; then the
            // first moves under way.
            const float taps[][3] = {{683, 288, 1.0f},
                                     {448, 407, 1.0f},
                                     {683, 663, 0.6f},
                                     {683, 106, 0.6f},
                                     {683, 384, 3.0f}};
            for (const auto& tap : taps) {
                halma_nuvi_touch(game_, HALMA_NUVI_TOUCH_BEGAN, 1, tap[0], HEIGHT - tap[1]);
                halma_nuvi_touch(game_, HALMA_NUVI_TOUCH_ENDED, 1, tap[0], HEIGHT - tap[1]);
                advance(tap[2]);
            }
        }
        HalmaNuviStatus status;
        halma_nuvi_status(game_, &status);
        const char* wanted = screen == Screen::MENU ? "SceneMenu" : "ScenePlayOff";
        if (std::string(status.screen) != wanted) error_ = std::string(wanted) + " did not open";
    }
    ~LibraryGame() {
        if (game_ != nullptr) halma_nuvi_destroy(game_);
        std::filesystem::remove_all(profile_);
    }
    // Empty when the game runs on the screen asked for.
    const std::string& error() const { return error_; }
    HalmaNuvi* get() const { return game_; }
    void advance(double seconds) {
        for (int i = 0; i < seconds / FRAME; ++i) halma_nuvi_step(game_, FRAME);
    }

  private:
    std::filesystem::path profile_;
    HalmaNuviHost host_{};
    HalmaNuvi* game_ = nullptr;
    std::string error_;
};

enum class Draw { WHOLE_COPY, KEPT_WINDOW };

// Frames of `screen` (stepped first when `step`), drawn whole with halma_nuvi_render or kept in a
// window-like BGRX buffer with halma_nuvi_render_into. A whole copy sets `wholeCopy` to its time
// a frame; a kept window reports the boxes and pixels it wrote and its time as a share of
// `wholeCopy` (counter `share`), both measured in this run.
// `eachFrame`, when given, runs before every frame is drawn (and before the first), with the
// frame's number: a host handing over its overlay.
using EachFrame = std::function<void(HalmaNuvi* game, int64_t frame)>;
void frames(benchmark::State& state, LibraryGame::Screen screen, bool step, Draw draw,
            double& wholeCopy, const char* share, const EachFrame& eachFrame = {}) {
    LibraryGame game(screen);
    if (!game.error().empty()) {
        state.SkipWithError(game.error().c_str());
        return;
    }
    int64_t frame = 0;
    if (eachFrame) eachFrame(game.get(), frame++);
    std::vector<uint8_t> pixels(static_cast<size_t>(WIDTH) * HEIGHT * 4);
    HalmaNuviBox boxes[16];
    int32_t count = 0;
    // The window's first frame is written whole; from then on only the changes.
    halma_nuvi_render_into(game.get(), pixels.data(), WIDTH, HEIGHT, WIDTH * 4,
                           HALMA_NUVI_PIXELS_BGRX, 0, boxes, 16, &count);
    int64_t boxesWritten = 0;
    int64_t pixelsWritten = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (step) halma_nuvi_step(game.get(), FRAME);
        if (eachFrame) eachFrame(game.get(), frame++);
        if (draw == Draw::WHOLE_COPY) {
            halma_nuvi_render(game.get(), pixels.data(), WIDTH, HEIGHT, WIDTH * 4);
        } else {
            halma_nuvi_render_into(game.get(), pixels.data(), WIDTH, HEIGHT, WIDTH * 4,
                                   HALMA_NUVI_PIXELS_BGRX, 1, boxes, 16, &count);
            boxesWritten += count;
            for (int32_t i = 0; i < count; ++i)
                pixelsWritten += static_cast<int64_t>(boxes[i].width) * boxes[i].height;
        }
        benchmark::DoNotOptimize(pixels.data());
    }
    const double perFrame =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
        static_cast<double>(state.iterations());
    if (copySeconds > 0) state.counters["copies"] = perFrame / copySeconds;
    if (draw == Draw::WHOLE_COPY) {
        wholeCopy = perFrame;
    } else {
        state.counters["boxes"] = static_cast<double>(boxesWritten) / state.iterations();
        state.counters["written_px"] = static_cast<double>(pixelsWritten) / state.iterations();
        if (wholeCopy > 0) state.counters[share] = perFrame / wholeCopy;
    }
}

double libraryFrameSeconds = 0;  // per frame, set by ThroughLibrary

void BM_MenuFrameThroughLibrary(benchmark::State& state) {
    frames(state, LibraryGame::Screen::MENU, true, Draw::WHOLE_COPY, libraryFrameSeconds,
           "of_library");
}
BENCHMARK(BM_MenuFrameThroughLibrary)->Unit(benchmark::kMicrosecond);

void BM_MenuFrameInHalma(benchmark::State& state) {
    frames(state, LibraryGame::Screen::MENU, true, Draw::KEPT_WINDOW, libraryFrameSeconds,
           "of_library");
}
BENCHMARK(BM_MenuFrameInHalma)->Unit(benchmark::kMicrosecond);

// Frames for a window: what a host pays per frame when it paints the game straight into its
// window's surface (BGRX, keep 1: only the changed boxes written) against the whole copy of
// halma_nuvi_render, on a still menu (nothing moves: the game is drawn again with no time
// passed, as while it waits in the background or for the player) and on the play screen of two
// computer seats (step and frame). Each kept line reports its time as a share of the whole
// copy's beside it ("of_render"), both measured in this run.
double wholeCopySeconds[2] = {0, 0};  // [still menu, play] per frame, set by the WHOLE_COPY runs

void BM_StillMenuWholeCopy(benchmark::State& state) {
    frames(state, LibraryGame::Screen::MENU, false, Draw::WHOLE_COPY, wholeCopySeconds[0],
           "of_render");
}
void BM_StillMenuKeptWindow(benchmark::State& state) {
    frames(state, LibraryGame::Screen::MENU, false, Draw::KEPT_WINDOW, wholeCopySeconds[0],
           "of_render");
}
// The same 10 s of the game for both: the first moves of the seats, seeded alike.
void BM_PlayFrameWholeCopy(benchmark::State& state) {
    frames(state, LibraryGame::Screen::PLAY, true, Draw::WHOLE_COPY, wholeCopySeconds[1],
           "of_render");
}
void BM_PlayFrameKeptWindow(benchmark::State& state) {
    frames(state, LibraryGame::Screen::PLAY, true, Draw::KEPT_WINDOW, wholeCopySeconds[1],
           "of_render");
}
BENCHMARK(BM_StillMenuWholeCopy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StillMenuKeptWindow)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayFrameWholeCopy)->Unit(benchmark::kMicrosecond)->Iterations(600);
BENCHMARK(BM_PlayFrameKeptWindow)->Unit(benchmark::kMicrosecond)->Iterations(600);

// The host's overlay at the limits the interface allows: 16 items of 4096 bytes of text at font
// size 256, with the largest padding and corners, spread so that their corners cross the screen,
// half of them wrapped to the whole width. A host hands its items over every frame; on the
// still menu that costs what the items cost to check and compare (`copies`: the frame's time in
// framebuffer copies of this run). When they change every frame (`Changing`: one character of
// each text), every frame lays them out and paints them again.
std::vector<std::string> limitTexts(int64_t frame, bool changing) {
    std::vector<std::string> texts;
    for (int i = 0; i < HALMA_NUVI_MAX_OVERLAY_ITEMS; ++i) {
        std::string text;
        // Words of two-byte letters and spaces: 4096 bytes, many characters of the font.
        for (int c = 0; text.size() + 2 < 4096; ++c) {
            if (c % 7 == 6) {
                text += ' ';
                continue;
            }
            const int code = 0xC0 + (c * 13 + i) % 0x180;
            text += static_cast<char>(0xC0 | (code >> 6));
            text += static_cast<char>(0x80 | (code & 0x3F));
        }
        while (text.size() < 4096) text += 'W';
        if (changing) text.back() = static_cast<char>('A' + frame % 26);
        texts.push_back(std::move(text));
    }
    return texts;
}

EachFrame overlayAtLimits(bool changing) {
    return [changing](HalmaNuvi* game, int64_t frame) {
        static std::vector<std::string> texts;
        if (changing || texts.empty()) texts = limitTexts(frame, changing);
        std::vector<HalmaNuviOverlayItem> items(HALMA_NUVI_MAX_OVERLAY_ITEMS);
        for (int i = 0; i < HALMA_NUVI_MAX_OVERLAY_ITEMS; ++i) {
            HalmaNuviOverlayItem& item = items[i];
            item.id = i;
            item.text = texts[i].c_str();
            item.anchor = i % 2 ? HALMA_NUVI_ANCHOR_BOTTOM : HALMA_NUVI_ANCHOR_CENTRE;
            item.x = -4096.0f + 512.0f * i;
            item.y = i % 3 == 0 ? 4096.0f - 300.0f * i : -200.0f * i;
            item.width = i % 4 == 0 ? 4096.0f : 0.0f;
            item.height = i % 4 == 0 ? 4096.0f : 0.0f;
            item.padding = i % 4 == 1 ? 4096.0f : 16.0f;
            item.wrap = i % 2 ? 1.0f : 0.0f;
            item.fontSize = 256;
            item.cornerRadius = 4096;
            const uint8_t fill[4] = {20, static_cast<uint8_t>(10 * i), 200, 90};
            const uint8_t ink[4] = {255, 255, 255, 200};
            std::memcpy(item.fill, fill, 4);
            std::memcpy(item.ink, ink, 4);
        }
        if (halma_nuvi_set_overlay(game, items.data(), HALMA_NUVI_MAX_OVERLAY_ITEMS, nullptr,
                                   nullptr) != HALMA_NUVI_OK) {
            std::fprintf(stderr, "set_overlay: %s\n", halma_nuvi_last_error());
            std::abort();
        }
    };
}

double overlayWholeCopySeconds = 0;
void BM_StillMenuOverlayAtLimitsWholeCopy(benchmark::State& state) {
    frames(state, LibraryGame::Screen::MENU, false, Draw::WHOLE_COPY, overlayWholeCopySeconds,
           "of_render", overlayAtLimits(false));
}
void BM_StillMenuOverlayAtLimitsKeptWindow(benchmark::State& state) {
    frames(state, LibraryGame::Screen::MENU, false, Draw::KEPT_WINDOW, overlayWholeCopySeconds,
           "of_render", overlayAtLimits(false));
}
double changingSeconds = 0;
void BM_StillMenuOverlayAtLimitsChanging(benchmark::State& state) {
    frames(state, LibraryGame::Screen::MENU, false, Draw::WHOLE_COPY, changingSeconds, "of_render",
           overlayAtLimits(true));
}
BENCHMARK(BM_StillMenuOverlayAtLimitsWholeCopy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StillMenuOverlayAtLimitsKeptWindow)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StillMenuOverlayAtLimitsChanging)->Unit(benchmark::kMicrosecond)->Iterations(60);

}  // namespace
