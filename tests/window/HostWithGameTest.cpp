// The window and the sound with the real game library: the game's sound reaches the mixer
// through the host table, and SDL's window events reach the game as a phone's host would send
// them (the dummy drivers stand in for a display and a sound card).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "desktop/window/HostSound.h"
#include "desktop/window/HostWindow.h"

namespace {

class HostWithGameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::remove_all(profile);
        desktop::WindowConfig config;
        config.drawing = drawing();
        std::string error;
        window = desktop::HostWindow::open(config, error);
        ASSERT_TRUE(window) << error;
        sound.fillHost(host);
        HalmaNuviConfig game = HALMA_NUVI_CONFIG_INIT;
        game.resourceDir = HALMA_RESOURCE_DIR;
        game.profileDir = profile.c_str();
        game.seed = 3;
        game.width = window->pixelWidth();
        game.height = window->pixelHeight();
        game.host = &host;
        ASSERT_EQ(halma_nuvi_create(&game, &this->game), HALMA_NUVI_OK) << halma_nuvi_last_error();
    }
    void TearDown() override {
        if (game) {
            EXPECT_EQ(halma_nuvi_destroy(game), HALMA_NUVI_OK);
        }
        window.reset();
        std::filesystem::remove_all(profile);
    }
    virtual desktop::WindowConfig::Drawing drawing() const {
        return desktop::WindowConfig::Drawing::CPU;
    }
    HalmaNuviStatus status() {
        HalmaNuviStatus s{};
        EXPECT_EQ(halma_nuvi_status(game, &s), HALMA_NUVI_OK);
        return s;
    }
    void runToTheMenu() {
        for (int frame = 0; frame < 60 * 10 && std::string(status().screen) != "SceneMenu";
             ++frame) {
            ASSERT_TRUE(window->pumpEvents(game));
            ASSERT_EQ(halma_nuvi_step(game, 1.0 / 60), HALMA_NUVI_OK);
        }
        ASSERT_STREQ(status().screen, "SceneMenu");
    }
    // Checks, frame after frame, that the window shows what a whole frame would.
    void showsWhatAWholeFrameWouldShow();
    static void push(Uint8 windowEvent) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = windowEvent;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }

    const std::filesystem::path profile =
        std::filesystem::temp_directory_path() / ("hostwin-game-" + std::to_string(getpid()));
    std::unique_ptr<desktop::HostWindow> window;
    desktop::HostSound sound{HALMA_RESOURCE_DIR};
    HalmaNuviHost host{};
    HalmaNuvi* game = nullptr;
};

TEST_F(HostWithGameTest, theMenuThemePlaysAndMinimisingPausesTheGameAndItsSound) {
    ASSERT_TRUE(sound.audible());
    runToTheMenu();
    EXPECT_TRUE(sound.isMusicPlaying());

    push(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_TRUE(window->pumpEvents(game));
    EXPECT_FALSE(status().running);
    EXPECT_TRUE(status().musicPaused);
    push(SDL_WINDOWEVENT_RESTORED);
    EXPECT_TRUE(window->pumpEvents(game));
    ASSERT_EQ(halma_nuvi_step(game, 1.0 / 60), HALMA_NUVI_OK);
    EXPECT_TRUE(status().running);
    EXPECT_FALSE(status().musicPaused);
}

TEST_F(HostWithGameTest, aClickOnTheMenusInformationButtonOpensItAndEscapeClosesIt) {
    runToTheMenu();
    const auto run = [this](double seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            ASSERT_TRUE(window->pumpEvents(game));
            ASSERT_EQ(halma_nuvi_step(game, 1.0 / 60), HALMA_NUVI_OK);
        }
    };
    run(1);
    // The button stands at (630, 64) in design units from the bottom-left of the 1366 x 768
    // window, which is the window's pixel (630, 704).
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = 630;
        e.button.y = 704;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    run(0.6);
    EXPECT_EQ(halma_nuvi_has_node(game, "info"), 1);
    SDL_Event escape{};
    escape.type = SDL_KEYDOWN;
    escape.key.keysym.sym = SDLK_ESCAPE;
    ASSERT_EQ(SDL_PushEvent(&escape), 1);
    run(0.6);
    EXPECT_EQ(halma_nuvi_has_node(game, "info"), 0);
}

TEST_F(HostWithGameTest, closingTheWindowAtTheMenuEndsTheRun) {
    runToTheMenu();
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    EXPECT_FALSE(window->pumpEvents(game));
}

// Through SDL's renderer: on the dummy driver its software one, which draws into the window's
// surface, so the same comparison reads what it showed.
class HostWithGameOnRendererTest : public HostWithGameTest {
  protected:
    desktop::WindowConfig::Drawing drawing() const override {
        return desktop::WindowConfig::Drawing::GPU;
    }
};

// The window shows exactly the frame the game would draw afresh, though it is handed only the
// boxes that changed: through the menu's opening, across a resize, and in a still frame.
void HostWithGameTest::showsWhatAWholeFrameWouldShow() {
    const auto sameAsAWholeFrame = [this](const char* when) {
        SCOPED_TRACE(when);
        SDL_Surface* surface = SDL_GetWindowSurface(window->window());
        ASSERT_NE(surface, nullptr);
        const int w = surface->w, h = surface->h;
        std::vector<uint8_t> whole(static_cast<size_t>(w) * h * 4);
        int32_t count = 0;
        ASSERT_EQ(halma_nuvi_render_into(game, whole.data(), w, h, w * 4, HALMA_NUVI_PIXELS_BGRX, 0,
                                         nullptr, 0, &count),
                  HALMA_NUVI_OK)
            << halma_nuvi_last_error();
        int differing = 0;
        for (int y = 0; y < h; ++y) {
            const auto* shown = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
            const uint8_t* drawn = whole.data() + static_cast<size_t>(y) * w * 4;
            for (int x = 0; x < w; ++x) {
                differing += std::memcmp(shown + x * 4, drawn + x * 4, 3) != 0;
            }
        }
        EXPECT_EQ(differing, 0);
    };
    for (int frame = 0; frame < 60 * 7; ++frame) {
        ASSERT_TRUE(window->pumpEvents(game));
        ASSERT_EQ(halma_nuvi_step(game, 1.0 / 60), HALMA_NUVI_OK);
        ASSERT_TRUE(window->present(game));
        if (frame == 30) sameAsAWholeFrame("the splash");
    }
    ASSERT_STREQ(status().screen, "SceneMenu");
    const uint64_t shown = window->framesShown();
    ASSERT_TRUE(window->present(game));  // no step: nothing changed, nothing shown
    EXPECT_EQ(window->framesShown(), shown);
    sameAsAWholeFrame("the menu");

    SDL_SetWindowSize(window->window(), 800, 700);
    push(SDL_WINDOWEVENT_SIZE_CHANGED);
    ASSERT_TRUE(window->pumpEvents(game));
    EXPECT_EQ(status().width, 800);
    for (int frame = 0; frame < 30; ++frame) {
        ASSERT_EQ(halma_nuvi_step(game, 1.0 / 60), HALMA_NUVI_OK);
        ASSERT_TRUE(window->present(game));
    }
    sameAsAWholeFrame("resized");
}

TEST_F(HostWithGameTest, theWindowShowsWhatAWholeFrameWouldShow) {
    showsWhatAWholeFrameWouldShow();
}

TEST_F(HostWithGameOnRendererTest, theRendererShowsWhatAWholeFrameWouldShow) {
    EXPECT_STREQ(window->drawingName(), "gpu");
    showsWhatAWholeFrameWouldShow();
}

}  // namespace
