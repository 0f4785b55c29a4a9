// A window drawn by the engine's CPU renderer (SDL's dummy driver gives windows a plain memory
// surface): each frame shows only the boxes it changed, and all of the picture again after the
// window was exposed or resized.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "engine/SoftwareRenderer.h"
#include "engine/sdl/SdlDisplay.h"
#include "engine/sdl/SdlWindowSurface.h"

namespace {

using engine::Transform;

class SdlWindowSurfaceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::DisplayConfig config;
        config.width = 200;
        config.height = 100;
        config.drawing = engine::DisplayConfig::Drawing::CPU;
        display = engine::SdlDisplay::open(config);
        ASSERT_TRUE(display) << SDL_GetError();
        ASSERT_NE(display->cpuSurface(), nullptr);
    }

    // One frame: the background and, when asked, a green square at the top-left.
    void frame(bool square) {
        display->prepareFrame();
        engine::SoftwareRenderer& r = display->cpuSurface()->renderer();
        r.beginFrame({200, 100});
        r.fillRect({0, 0, 200, 100}, Transform::identity(), {200, 0, 0, 255});
        if (square) r.fillRect({10, 80, 10, 10}, Transform::identity(), {0, 200, 0, 255});
        r.endFrame();
        display->present();
    }

    // The window's pixel, as RGB.
    SDL_Color shown(int x, int y) {
        SDL_Surface* s = SDL_GetWindowSurface(display->window());
        const auto* p =
            static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
        uint32_t value = 0;
        std::memcpy(&value, p, s->format->BytesPerPixel);
        SDL_Color c{};
        SDL_GetRGBA(value, s->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    }
    void scribble(int x, int y) {
        SDL_Surface* s = SDL_GetWindowSurface(display->window());
        SDL_Rect one{x, y, 1, 1};
        SDL_FillRect(s, &one, SDL_MapRGB(s->format, 0, 0, 255));
    }

    std::unique_ptr<engine::SdlDisplay> display;
};

TEST_F(SdlWindowSurfaceTest, showsTheChangedBoxesOnlyAndAllAgainWhenExposed) {
    EXPECT_EQ(display->renderer(), nullptr);
    EXPECT_FALSE(display->vsync());
    EXPECT_EQ(display->pixelSize(), engine::Size(200, 100));
    frame(false);
    EXPECT_EQ(shown(100, 50).r, 200);
    // A stale pixel away from what changes stays: the next frame converts only its damage.
    scribble(150, 80);
    frame(true);
    EXPECT_EQ(shown(15, 15).g, 200);  // the square (design y 80..90 is pixel row 10..20)
    EXPECT_EQ(shown(150, 80).b, 255);
    // Exposed: the window system lost the picture, so all of it goes again.
    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    display->noticeEvent(exposed);
    frame(true);
    EXPECT_EQ(shown(150, 80).r, 200);
    EXPECT_EQ(shown(150, 80).b, 0);
}

TEST_F(SdlWindowSurfaceTest, followsTheWindowsSize) {
    frame(false);
    SDL_SetWindowSize(display->window(), 300, 120);
    frame(true);
    EXPECT_EQ(display->cpuSurface()->renderer().image().width(), 300);
    EXPECT_EQ(display->cpuSurface()->renderer().image().height(), 120);
    EXPECT_EQ(shown(250, 100).r, 200);  // the new part of the window is drawn too
}

}  // namespace
