// The window on SDL's dummy video driver, fed made-up frames: which frames it asks to be kept,
// what reaches the window's pixels, and a frame as a PNG.
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "desktop/window/HostWindow.h"
#include "desktop/window/PngFile.h"

namespace {

using desktop::HostWindow;
using desktop::WindowConfig;

// A game stand-in: keep 0 paints the whole frame one colour, keep 1 a small square in another,
// so each frame's pixels show which kind it was. Writes down every call's size and keep.
struct FakeFrames {
    struct Call {
        int width, height, keep, format;
    };
    std::vector<Call> calls;
    bool fail = false;
    bool still = false;  // keep 1 changes nothing

    desktop::FrameSource source() {
        return [this](uint8_t* pixels, int32_t w, int32_t h, int32_t stride, int format, int keep,
                      HalmaNuviBox* boxes, int32_t maxBoxes, int32_t* count) {
            calls.push_back({w, h, keep, format});
            if (fail) return static_cast<int>(HALMA_NUVI_ERROR_STATE);
            const HalmaNuviBox box = keep ? HalmaNuviBox{10, 10, 5, 5} : HalmaNuviBox{0, 0, w, h};
            if (keep && still) {
                *count = 0;
                return static_cast<int>(HALMA_NUVI_OK);
            }
            // BGRX or RGBA: blue then green, as the format orders them.
            const uint8_t c = keep ? 200 : 100;
            for (int y = box.y; y < box.y + box.height; ++y) {
                for (int x = box.x; x < box.x + box.width; ++x) {
                    uint8_t* p = pixels + y * stride + x * 4;
                    const bool bgrx = format == HALMA_NUVI_PIXELS_BGRX;
                    p[0] = bgrx ? c : 0;  // blue in BGRX, red in RGBA
                    p[1] = 0;
                    p[2] = bgrx ? 0 : c;  // red in BGRX, blue in RGBA
                    p[3] = 255;
                }
            }
            if (maxBoxes > 0) boxes[0] = box;
            *count = maxBoxes > 0 ? 1 : 0;
            return static_cast<int>(HALMA_NUVI_OK);
        };
    }
};

class HostWindowTest : public ::testing::Test {
  protected:
    std::unique_ptr<HostWindow> open(WindowConfig::Drawing drawing) {
        WindowConfig config;
        config.width = 200;
        config.height = 100;
        config.drawing = drawing;
        std::string error;
        auto window = HostWindow::open(config, error);
        EXPECT_TRUE(window) << error;
        return window;
    }
    // The blue of the window surface's pixel.
    static int surfaceBlue(HostWindow& window, int x, int y) {
        SDL_Surface* s = SDL_GetWindowSurface(window.window());
        uint32_t value = 0;
        std::memcpy(&value,
                    static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel,
                    s->format->BytesPerPixel);
        SDL_Color c{};
        SDL_GetRGBA(value, s->format, &c.r, &c.g, &c.b, &c.a);
        return c.b;
    }
    FakeFrames game;
};

TEST_F(HostWindowTest, onTheCpuTheGameDrawsIntoTheWindowKeepingItsLastFrame) {
    auto window = open(WindowConfig::Drawing::CPU);
    ASSERT_TRUE(window);
    EXPECT_STREQ(window->drawingName(), "cpu");
    EXPECT_EQ(window->pixelWidth(), 200);
    EXPECT_TRUE(window->present(game.source()));
    EXPECT_TRUE(window->present(game.source()));
    game.still = true;
    EXPECT_TRUE(window->present(game.source()));  // nothing changed: no update, no failure
    EXPECT_EQ(window->framesShown(), 2u);
    game.still = false;
    // The window's own surface holds the frames, in its pixel order.
    EXPECT_EQ(surfaceBlue(*window, 100, 50), 100);
    EXPECT_EQ(surfaceBlue(*window, 12, 12), 200);

    // A new size is a new surface: the next frame is drawn whole, at that size.
    SDL_SetWindowSize(window->window(), 300, 120);
    EXPECT_TRUE(window->present(game.source()));
    EXPECT_EQ(window->pixelWidth(), 300);
    EXPECT_EQ(surfaceBlue(*window, 250, 100), 100);

    // A frame that failed may be half drawn: the next one is whole again.
    game.fail = true;
    EXPECT_FALSE(window->present(game.source()));
    game.fail = false;
    EXPECT_TRUE(window->present(game.source()));

    const std::vector<std::pair<int, int>> sizeAndKeep = [&] {
        std::vector<std::pair<int, int>> v;
        for (const auto& c : game.calls) v.push_back({c.width, c.keep});
        return v;
    }();
    EXPECT_EQ(sizeAndKeep, (std::vector<std::pair<int, int>>{
                               {200, 0}, {200, 1}, {200, 1}, {300, 0}, {300, 1}, {300, 0}}));
    for (const auto& c : game.calls) EXPECT_EQ(c.format, HALMA_NUVI_PIXELS_BGRX);
}

TEST_F(HostWindowTest, throughSdlsRendererTheKeptFrameUpdatesTheTexture) {
    // The dummy driver has no accelerated renderer: SDL's software one stands in for it.
    auto window = open(WindowConfig::Drawing::GPU);
    ASSERT_TRUE(window);
    EXPECT_STREQ(window->drawingName(), "gpu");
    EXPECT_TRUE(window->present(game.source()));
    EXPECT_TRUE(window->present(game.source()));
    game.still = true;
    EXPECT_TRUE(window->present(game.source()));
    EXPECT_EQ(window->framesShown(), 2u);
    ASSERT_EQ(game.calls.size(), 3u);
    EXPECT_EQ(game.calls[0].keep, 0);
    EXPECT_EQ(game.calls[1].keep, 1);
    EXPECT_EQ(game.calls[2].keep, 1);
}

TEST_F(HostWindowTest, headlessThereIsNoWindowAndNoVideo) {
    WindowConfig config;
    config.headless = true;
    config.width = 640;
    config.height = 360;
    std::string error;
    auto window = HostWindow::open(config, error);
    ASSERT_TRUE(window) << error;
    EXPECT_TRUE(window->headless());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    EXPECT_EQ(window->pixelWidth(), 640);
    EXPECT_EQ(window->pixelHeight(), 360);
    EXPECT_TRUE(window->present(game.source()));
    EXPECT_TRUE(game.calls.empty());
    window->setTextInput(true);  // no window to type into: nothing happens
}

TEST_F(HostWindowTest, aFrameAsAPngOrWhyNot) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("hostwin-" + std::to_string(getpid()) + ".png");
    std::string error;
    ASSERT_TRUE(desktop::saveFramePng(game.source(), 40, 30, file, error)) << error;
    ASSERT_EQ(game.calls.size(), 1u);
    EXPECT_EQ(game.calls[0].keep, 0);
    EXPECT_EQ(game.calls[0].format, HALMA_NUVI_PIXELS_RGBA);
    SDL_Surface* read = IMG_Load(file.c_str());
    ASSERT_NE(read, nullptr) << IMG_GetError();
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(read, SDL_PIXELFORMAT_RGBA32, 0);
    EXPECT_EQ(rgba->w, 40);
    EXPECT_EQ(static_cast<uint8_t*>(rgba->pixels)[2], 100);  // blue, written as RGBA
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(read);
    std::filesystem::remove(file);

    game.fail = true;
    EXPECT_FALSE(desktop::saveFramePng(game.source(), 40, 30, file, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(std::filesystem::exists(file));
    game.fail = false;
    error.clear();
    // A folder that cannot be made, whoever runs the test: its parent is a regular file.
    const std::filesystem::path notAFolder = file.string() + ".file";
    std::fclose(std::fopen(notAFolder.c_str(), "w"));
    EXPECT_FALSE(desktop::saveFramePng(game.source(), 40, 30, notAFolder / "shot.png", error));
    EXPECT_FALSE(error.empty());
    std::filesystem::remove(notAFolder);
}

}  // namespace
