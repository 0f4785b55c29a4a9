// The windowed path on SDL's dummy video driver: the window, the design area it shows and the
// input it turns into touches, keys and text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/EventListener.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/sdl/SdlDisplay.h"
#include "engine/sdl/SdlFrameLoop.h"
#include "engine/sdl/SdlInput.h"

namespace {

class SdlWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::DisplayConfig config;
        config.width = 1024;
        config.height = 768;
        display = engine::SdlDisplay::open(config);
        ASSERT_TRUE(display) << SDL_GetError();
        director.setDesignResolutionSize(1366, 768, engine::ResolutionPolicy::FIXED_HEIGHT);
        input = std::make_unique<engine::SdlInput>(*display, director);
        input->updateFrameSize();
    }
    void TearDown() override {
        director.reset();
        input.reset();
        display.reset();
    }

    // A running scene whose layer records what it hears.
    void runRecordingScene() {
        engine::Scene* scene = engine::Scene::create();
        engine::Layer* layer = engine::Layer::create();
        scene->addChild(layer, 0, 1);
        auto* touch = engine::TouchListener::create();
        touch->onTouchBegan = [this](const engine::Touch& t) {
            heard.push_back(describe("began", t.getLocation()));
            return true;
        };
        touch->onTouchMoved = [this](const engine::Touch& t) {
            heard.push_back(describe("moved", t.getLocation()));
        };
        touch->onTouchEnded = [this](const engine::Touch& t) {
            heard.push_back(describe("ended", t.getLocation()));
        };
        touch->onTouchCancelled = [this](const engine::Touch&) { heard.push_back("cancelled"); };
        director.getEventDispatcher().addListener(touch, layer);
        auto* keys = engine::KeyboardListener::create();
        keys->onKeyPressed = [this](int code) { heard.push_back("press " + std::to_string(code)); };
        keys->onKeyReleased = [this](int code) {
            heard.push_back("release " + std::to_string(code));
        };
        director.getEventDispatcher().addListener(keys, layer);
        director.runWithScene(scene);
        director.mainLoop(1.0 / 60);
    }
    static std::string describe(const char* what, const engine::Vec2& p) {
        return std::string(what) + " " + std::to_string(static_cast<int>(std::lround(p.x))) + "," +
               std::to_string(static_cast<int>(std::lround(p.y)));
    }

    static SDL_Event mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        return e;
    }
    static SDL_Event key(Uint32 type, SDL_Keycode code, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = code;
        e.key.repeat = repeat ? 1 : 0;
        return e;
    }
    static SDL_Event window(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }

    engine::Director& director = engine::Director::shared();
    std::unique_ptr<engine::SdlDisplay> display;
    std::unique_ptr<engine::SdlInput> input;
    std::vector<std::string> heard;
};

TEST_F(SdlWindowTest, theWindowIsTheGamesAndItsHeightSpans768DesignUnits) {
    EXPECT_STREQ(SDL_GetWindowTitle(display->window()), "Halma Nuvi");
    EXPECT_TRUE(SDL_GetWindowFlags(display->window()) & SDL_WINDOW_RESIZABLE);
    EXPECT_EQ(director.getVisibleSize(), engine::Size(1024, 768));  // 4:3

    SDL_SetWindowSize(display->window(), 1366, 768);
    input->handle(window(SDL_WINDOWEVENT_SIZE_CHANGED));
    EXPECT_EQ(director.getVisibleSize(), engine::Size(1366, 768));  // 16:9

    SDL_SetWindowSize(display->window(), 683, 384);  // half size: same design area
    input->handle(window(SDL_WINDOWEVENT_SIZE_CHANGED));
    EXPECT_EQ(director.getVisibleSize(), engine::Size(1366, 768));
    EXPECT_EQ(input->toDesign(683, 0), engine::Vec2(1366, 768));
}

TEST_F(SdlWindowTest, theMouseIsTheTouchInDesignCoordinatesFromTheBottomLeft) {
    runRecordingScene();
    input->handle(mouse(SDL_MOUSEMOTION, 5, 5));  // no button down: nothing
    input->handle(mouse(SDL_MOUSEBUTTONDOWN, 100, 700));
    input->handle(mouse(SDL_MOUSEMOTION, 200, 600));
    input->handle(mouse(SDL_MOUSEBUTTONUP, 300, 500));
    SDL_Event right = mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
    right.button.button = SDL_BUTTON_RIGHT;  // only the left button touches
    input->handle(right);
    input->handle(mouse(SDL_MOUSEBUTTONDOWN, 1, 767));
    input->handle(window(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_EQ(heard, (std::vector<std::string>{"began 100,68", "moved 200,168", "ended 300,268",
                                               "began 1,1", "cancelled"}));
}

TEST_F(SdlWindowTest, escapeAndTheAndroidBackKeyAreKeyCode6PressedOnce) {
    runRecordingScene();
    input->handle(key(SDL_KEYDOWN, SDLK_ESCAPE));
    input->handle(key(SDL_KEYDOWN, SDLK_ESCAPE, true));  // held down: no new press
    input->handle(key(SDL_KEYUP, SDLK_ESCAPE));
    input->handle(key(SDL_KEYDOWN, SDLK_AC_BACK));
    input->handle(key(SDL_KEYUP, SDLK_AC_BACK));
    input->handle(key(SDL_KEYDOWN, SDLK_a));  // other keys are not the game's
    EXPECT_EQ(heard, (std::vector<std::string>{"press 6", "release 6", "press 6", "release 6"}));
}

TEST_F(SdlWindowTest, textBackspaceMinimiseAndCloseReachTheApplication) {
    std::vector<std::string> app;
    input->onText = [&](const std::string& text) { app.push_back("text " + text); };
    input->onDeleteBackward = [&] { app.push_back("delete"); };
    input->onBackground = [&] { app.push_back("background"); };
    input->onForeground = [&] { app.push_back("foreground"); };

    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "Budi é", sizeof(text.text.text));
    input->handle(text);
    input->handle(key(SDL_KEYDOWN, SDLK_BACKSPACE));
    input->handle(key(SDL_KEYDOWN, SDLK_RETURN));
    input->handle(window(SDL_WINDOWEVENT_MINIMIZED));
    input->handle(window(SDL_WINDOWEVENT_MINIMIZED));
    input->handle(window(SDL_WINDOWEVENT_RESTORED));
    input->handle(window(SDL_WINDOWEVENT_RESTORED));
    EXPECT_EQ(app, (std::vector<std::string>{"text Budi é", "delete", "text \n", "background",
                                             "foreground"}));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_FALSE(input->handle(quit));
    // The application may take the close button and go on (an offline game pauses).
    bool takes = true;
    input->onCloseRequest = [&] { return takes; };
    EXPECT_TRUE(input->handle(quit));
    takes = false;
    EXPECT_FALSE(input->handle(quit));
}

}  // namespace

namespace {

TEST_F(SdlWindowTest, theWindowedLoopTicksOnlyWhileTheFrameLoopRuns) {
    runRecordingScene();
    const uint64_t ticked = director.getTotalFrames();
    engine::SdlFrameLoop loop(*display, input.get(), director);
    int frames = 0;
    // Frames 3 to 5 come while the loop is stopped; the game ends during frame 8.
    loop.run([&](double dt) {
        EXPECT_GE(dt, 0.0);
        EXPECT_LE(dt, engine::SdlFrameLoop::MAX_STEP);
        ++frames;
        if (frames == 3) director.stopAnimation();
        if (frames == 6) director.startAnimation();
        if (frames == 8) director.end();
        return true;
    });
    EXPECT_EQ(frames, 8);
    EXPECT_EQ(director.getTotalFrames() - ticked, 5u);  // frames 1, 2, 6, 7 and 8
}

}  // namespace
