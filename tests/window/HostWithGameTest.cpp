// The window and the sound with the real game library: the game's sound reaches the mixer
// through the host table, and SDL's window events reach the game as a phone's host would send
// them (the dummy drivers stand in for a display and a sound card).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "desktop/window/HostSound.h"
#include "desktop/window/HostWindow.h"

namespace {

class HostWithGameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::remove_all(profile);
        desktop::WindowConfig config;
        config.drawing = desktop::WindowConfig::Drawing::CPU;
        std::string error;
        window = desktop::HostWindow::open(config, error);
        ASSERT_TRUE(window) << error;
        // The table shared with other services, as halma's is: the sound finds itself.
        host.user = this;
        desktop::HostSound::fillFunctions<&HostWithGameTest::soundOf>(host);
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
    static desktop::HostSound& soundOf(void* user) {
        return static_cast<HostWithGameTest*>(user)->sound;
    }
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

TEST_F(HostWithGameTest, closingTheWindowAtTheMenuEndsTheRun) {
    runToTheMenu();
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    EXPECT_FALSE(window->pumpEvents(game));
}

}  // namespace
