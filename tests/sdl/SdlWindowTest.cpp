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
#include "engine/sdl/SdlRenderer.h"

namespace {

// Feeds hand-built SDL events and window size changes to the input translator and checks what
// comes out on the other side. The fixture opens a 1024 x 768 window, joins it to the shared
// director through SdlInput and sets the design area. Tests then pass events to input->handle, and
// the results are read from the director's sizes, from the strings a recording scene puts in
// heard, or from callbacks set on the input. Drawing is checked by reading back pixels, so that
// the picture and the touch mapping are held to the same geometry. The last test runs the real
// frame loop over the same objects.
class SdlWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::DisplayConfig config;
        config.width = 1024;
        config.height = 768;
        // These tests draw through SDL's renderer (the dummy driver has no accelerated one, so
        // the automatic choice would draw on the CPU: SdlWindowSurfaceTest).
        config.drawing = engine::DisplayConfig::Drawing::GPU;
        display = engine::SdlDisplay::open(config);
        // A fatal failure here ends SetUp and skips the test body, but TearDown still runs, with
        // input never created; resetting an empty unique_ptr does nothing, so that path holds.
        ASSERT_TRUE(display) << SDL_GetError();
        // As the game starts: the window's size first, then the design resolution.
        input = std::make_unique<engine::SdlInput>(*display, director);
        input->updateFrameSize();
        // Must be in place before the design resolution is set in this sequence, because it bounds
        // the visible width that the FIXED_HEIGHT policy yields. At 1024 x 768 the policy gives
        // 768 * 1024 / 768 = 1024 units, exactly the minimum.
        director.setMinimumVisibleWidth(1024);
        director.setDesignResolutionSize(1366, 768, engine::ResolutionPolicy::FIXED_HEIGHT);
    }
    void TearDown() override {
        // The director outlives each test while the recording listeners capture this fixture, so
        // it is reset first. The input was built on the display and goes before it.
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
        // Returns true to take the touch, so that the moves and the end which follow are recorded
        // as well.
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
        // One tick with the scene set, before any input is sent. The loop test reads its frame
        // total after this call, so this tick is not counted there.
        director.mainLoop(1.0 / 60);
    }
    static std::string describe(const char* what, const engine::Vec2& p) {
        // Rounds instead of truncating: a coordinate that comes out of the float conversion as
        // 67.9999 must read 68, not 67.
        return std::string(what) + " " + std::to_string(static_cast<int>(std::lround(p.x))) + "," +
               std::to_string(static_cast<int>(std::lround(p.y)));
    }

    static SDL_Event mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union, so the position has to go into the member that matches the type.
        // The motion event's button state stays zero even in the middle of a drag, so the event
        // itself does not tell that a button is held.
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
        // The modifiers stay zero; a test that needs Alt sets keysym.mod on the returned event.
        e.key.repeat = repeat ? 1 : 0;
        return e;
    }
    static SDL_Event window(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        // Carries no size: data1 and data2 are zero. A test that reports a resize must therefore
        // have changed the real window beforehand.
        e.window.event = what;
        return e;
    }

    // The process-wide instance, whose state would carry over from one test to the next without
    // the reset in TearDown.
    engine::Director& director = engine::Director::shared();
    // Declared before input, so that it is also destroyed after it, as the input refers to this
    // display.
    std::unique_ptr<engine::SdlDisplay> display;
    std::unique_ptr<engine::SdlInput> input;
    std::vector<std::string> heard;
};

// The colour drawn at a window pixel after the whole design area was filled red.
std::vector<uint8_t> drawnAt(engine::SdlRenderer& renderer, const engine::Size& visible, int x,
                             int y) {
    renderer.beginFrame(visible);
    renderer.fillRect({0, 0, visible.width, visible.height}, engine::Transform::identity(),
                      {255, 0, 0, 255});
    std::vector<uint8_t> rgba;
    int w = 0;
    int h = 0;
    EXPECT_TRUE(renderer.readPixels(rgba, w, h));
    renderer.endFrame();
    // A pixel outside the output gives an empty vector, which matches neither expected colour, so
    // the caller's check fails instead of the index running past the buffer.
    if (x >= w || y >= h) return {};
    // Rows run from the top without gaps, four bytes a pixel: in a 512 pixel wide output, (256,
    // 384) starts at byte (384 * 512 + 256) * 4 = 787456.
    const uint8_t* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
    return {p[0], p[1], p[2]};
}

TEST_F(SdlWindowTest, theWindowIsTheGamesAndItsHeightSpans768DesignUnits) {
    EXPECT_STREQ(SDL_GetWindowTitle(display->window()), "Halma Nuvi");
    EXPECT_TRUE(SDL_GetWindowFlags(display->window()) & SDL_WINDOW_RESIZABLE);
    EXPECT_EQ(director.getVisibleSize(), engine::Size(1024, 768));  // 4:3
    int minW = 0;
    int minH = 0;
    SDL_GetWindowMinimumSize(display->window(), &minW, &minH);
    EXPECT_EQ(minW, engine::SdlDisplay::MINIMUM_WIDTH);
    EXPECT_EQ(minH, engine::SdlDisplay::MINIMUM_HEIGHT);

    // A portrait start shows the whole 1024-unit layout, letterboxed.
    SDL_SetWindowSize(display->window(), 500, 700);
    input->handle(window(SDL_WINDOWEVENT_SIZE_CHANGED));
    // Setting the resolution again lays the design out anew for the current window. From the
    // height alone, 500 x 700 would give 768 * 500 / 700, about 549 units of width; the minimum of
    // 1024 wins and the height stays 768.
    director.setDesignResolutionSize(1366, 768, engine::ResolutionPolicy::FIXED_HEIGHT);
    EXPECT_EQ(director.getVisibleSize(), engine::Size(1024, 768));
}

TEST_F(SdlWindowTest, aResizedWindowShowsTheWholeDesignAreaAndTouchesFollowIt) {
    // Taken before any resize and compared after each one: unlike the portrait case above, no case
    // here sets the design resolution again, so the layout has to stay as it was.
    const engine::Size visible = director.getVisibleSize();  // laid out for 1024 x 768
    engine::SdlRenderer renderer(display->renderer());
    const std::vector<uint8_t> red{255, 0, 0};
    const std::vector<uint8_t> bar{0, 0, 0};
    const struct {
        const char* what;
        int width, height;
        std::vector<std::pair<int, int>> inside, outside;  // window pixels
        float left, top, scale;                            // where the design area shows
    } cases[] = {
        {"wider: bars left and right",
         1366,
         768,
         {{171, 0}, {683, 384}, {1194, 767}},
         {{170, 384}, {1196, 384}},
         171,
         0,
         1},
        {"narrower: bars above and below",
         512,
         768,
         {{0, 192}, {256, 384}, {511, 575}},
         {{256, 190}, {256, 578}},
         0,
         192,
         0.5f},
        {"same shape, half size", 512, 384, {{0, 0}, {511, 383}}, {}, 0, 0, 0.5f},
    };
    // The scale is the smaller of width / 1024 and height / 768, and the rest is split into two
    // equal bars. For 1366 x 768 the scale is 1 and each bar is (1366 - 1024) / 2 = 171 pixels, so
    // columns 171 to 1194 are red. For 512 x 768 the scale is 0.5, the picture is 384 high and
    // starts at row (768 - 384) / 2 = 192, ending at 575.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SDL_SetWindowSize(display->window(), c.width, c.height);
        // The event is handed over directly, since no event queue is pumped in this test.
        input->handle(window(SDL_WINDOWEVENT_SIZE_CHANGED));
        EXPECT_EQ(director.getVisibleSize(), visible) << "the screens keep their layout";
        for (auto [x, y] : c.inside)
            EXPECT_EQ(drawnAt(renderer, visible, x, y), red) << x << "," << y;
        for (auto [x, y] : c.outside)
            EXPECT_EQ(drawnAt(renderer, visible, x, y), bar) << x << "," << y;
        // A touch lands on what is drawn under it: the design area's corners and centre.
        const engine::Vec2 topLeft = input->toDesign(c.left, c.top);
        EXPECT_NEAR(topLeft.x, 0, 0.01);
        // Window rows count down from the top and design units up from the bottom, so the top edge
        // is 768.
        EXPECT_NEAR(topLeft.y, 768, 0.01);
        // Half the design area in window pixels from its top-left corner: in the narrower case 0 +
        // 512 * 0.5 = 256 and 192 + 384 * 0.5 = 384, which must map back to (512, 384).
        const engine::Vec2 centre = input->toDesign(c.left + 512 * c.scale, c.top + 384 * c.scale);
        EXPECT_NEAR(centre.x, 512, 0.01);
        EXPECT_NEAR(centre.y, 384, 0.01);
    }
}

TEST_F(SdlWindowTest, theMouseIsTheTouchInDesignCoordinatesFromTheBottomLeft) {
    runRecordingScene();
    input->handle(mouse(SDL_MOUSEMOTION, 5, 5));  // no button down: nothing
    // Window and design area are the same size here, so only y is turned over: 768 - 700 = 68, and
    // likewise 600 becomes 168 and 500 becomes 268.
    input->handle(mouse(SDL_MOUSEBUTTONDOWN, 100, 700));
    input->handle(mouse(SDL_MOUSEMOTION, 200, 600));
    input->handle(mouse(SDL_MOUSEBUTTONUP, 300, 500));
    SDL_Event right = mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
    right.button.button = SDL_BUTTON_RIGHT;  // only the left button touches
    input->handle(right);
    input->handle(mouse(SDL_MOUSEBUTTONDOWN, 1, 767));
    // The left button is still down from the line before. Losing the focus ends that touch as
    // cancelled, not as ended, since its release may never reach this window.
    input->handle(window(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_EQ(heard, (std::vector<std::string>{"began 100,68", "moved 200,168", "ended 300,268",
                                               "began 1,1", "cancelled"}));
}

TEST_F(SdlWindowTest, escapeAndTheAndroidBackKeyAreKeyCode6PressedOnce) {
    runRecordingScene();
    input->handle(key(SDL_KEYDOWN, SDLK_ESCAPE));
    // Without the repeat check a held key would add a second "press 6" to the list.
    input->handle(key(SDL_KEYDOWN, SDLK_ESCAPE, true));  // held down: no new press
    input->handle(key(SDL_KEYUP, SDLK_ESCAPE));
    input->handle(key(SDL_KEYDOWN, SDLK_AC_BACK));
    input->handle(key(SDL_KEYUP, SDLK_AC_BACK));
    input->handle(key(SDL_KEYDOWN, SDLK_a));  // other keys are not the game's
    EXPECT_EQ(heard, (std::vector<std::string>{"press 6", "release 6", "press 6", "release 6"}));
}

TEST_F(SdlWindowTest, f11AndAltEnterToggleFullScreenAndPlainEnterStaysText) {
    std::vector<std::string> texts;
    input->onText = [&](const std::string& text) { texts.push_back(text); };
    EXPECT_FALSE(display->isFullscreen());
    input->handle(key(SDL_KEYDOWN, SDLK_F11));
    EXPECT_TRUE(display->isFullscreen());
    input->handle(key(SDL_KEYDOWN, SDLK_F11, true));  // held: no second toggle
    EXPECT_TRUE(display->isFullscreen());
    SDL_Event altEnter = key(SDL_KEYDOWN, SDLK_RETURN);
    altEnter.key.keysym.mod = KMOD_LALT;
    // Leaves full screen again and must not pass as text too: the list below holds just the
    // newline of the plain Enter.
    input->handle(altEnter);
    EXPECT_FALSE(display->isFullscreen());
    input->handle(key(SDL_KEYDOWN, SDLK_RETURN));
    EXPECT_EQ(texts, std::vector<std::string>{"\n"});
}

TEST_F(SdlWindowTest, textBackspaceMinimiseAndCloseReachTheApplication) {
    std::vector<std::string> app;
    input->onText = [&](const std::string& text) { app.push_back("text " + text); };
    input->onDeleteBackward = [&] { app.push_back("delete"); };
    input->onBackground = [&] { app.push_back("background"); };
    input->onForeground = [&] { app.push_back("foreground"); };

    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The event's text is a fixed array inside the union; SDL_strlcpy cuts to its size and always
    // terminates it.
    SDL_strlcpy(text.text.text, "Budi é", sizeof(text.text.text));
    input->handle(text);
    input->handle(key(SDL_KEYDOWN, SDLK_BACKSPACE));
    input->handle(key(SDL_KEYDOWN, SDLK_RETURN));
    input->handle(window(SDL_WINDOWEVENT_MINIMIZED));
    // Each report is sent twice, and the expected list holds one "background" and one
    // "foreground": only a change of state is passed on.
    input->handle(window(SDL_WINDOWEVENT_MINIMIZED));
    input->handle(window(SDL_WINDOWEVENT_RESTORED));
    input->handle(window(SDL_WINDOWEVENT_RESTORED));
    EXPECT_EQ(app, (std::vector<std::string>{"text Budi é", "delete", "text \n", "background",
                                             "foreground"}));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // False tells the caller to stop. With no close handler set, a quit request is granted.
    EXPECT_FALSE(input->handle(quit));
    // The application may take the close button and go on (an offline game pauses).
    bool takes = true;
    // Captures takes by reference, so changing the variable below changes the answer without
    // setting the handler again. True means the application dealt with the request, and handle
    // then returns true to keep running.
    input->onCloseRequest = [&] { return takes; };
    EXPECT_TRUE(input->handle(quit));
    takes = false;
    EXPECT_FALSE(input->handle(quit));
}

}  // namespace

namespace {

// The fixture is visible here because every unnamed namespace block in one source file is the same
// namespace.
TEST_F(SdlWindowTest, theWindowedLoopTicksOnlyWhileTheFrameLoopRuns) {
    runRecordingScene();
    const uint64_t ticked = director.getTotalFrames();
    engine::SdlFrameLoop loop(*display, input.get(), director);
    int frames = 0;
    // Frames 3 to 5 come while the loop is stopped; the game ends during frame 8.
    loop.run([&](double dt) {
        // The step is capped at MAX_STEP, so a long gap between two frames cannot reach the game
        // as one huge step.
        EXPECT_GE(dt, 0.0);
        EXPECT_LE(dt, engine::SdlFrameLoop::MAX_STEP);
        ++frames;
        // The callback runs ahead of the director's tick in the same frame. Stopping in frame 3
        // therefore already drops that tick, starting in frame 6 brings back that frame's own, and
        // frame 8 still ticks although the game ends in it.
        if (frames == 3) director.stopAnimation();
        if (frames == 6) director.startAnimation();
        if (frames == 8) director.end();
        // Stays true throughout, so it is director.end() that ends the loop.
        return true;
    });
    EXPECT_EQ(frames, 8);
    EXPECT_EQ(director.getTotalFrames() - ticked, 5u);  // frames 1, 2, 6, 7 and 8
}

}  // namespace
