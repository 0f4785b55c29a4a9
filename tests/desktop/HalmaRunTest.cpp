#include <SDL_image.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <sstream>

#include "RunProgram.h"
#include "ServiceTestSupport.h"
#include "desktop/HalmaApp.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "engine/TextField.h"

extern char** environ;

// The fixture screen: red on the left half, a blue picture on the right half, and a node named
// "late" that appears 0.3 s after the start. Optionally the game ends itself after 0.2 s.
class FixtureScreen : public engine::Layer {
  public:
    static FixtureScreen* create(bool endsItself) {
        auto* layer = new FixtureScreen();
        layer->autorelease();
        layer->setContentSize(engine::Director::shared().getVisibleSize());
        layer->scheduleOnce(
            [layer](float) {
                engine::Node* late = engine::Node::create();
                layer->addChild(late, 0, std::string("late"));
            },
            0.3, "late");
        if (endsItself) {
            layer->scheduleOnce([](float) { engine::Director::shared().end(); }, 0.2, "end");
        }
        return layer;
    }

    void draw(engine::Renderer& renderer, const engine::Transform& transform) override {
        const engine::Size size = getContentSize();
        renderer.fillRect({0, 0, size.width / 2, size.height}, transform, {255, 0, 0, 255});
        if (picture_ == engine::NO_TEXTURE) {
            const uint8_t blue[] = {0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255};
            picture_ = renderer.createTexture(2, 2, blue);
        }
        engine::TexturedQuad quad;
        quad.texture = picture_;
        quad.source = {0, 0, 2, 2};
        quad.destination = {size.width / 2, 0, size.width / 2, size.height};
        quad.transform = transform;
        renderer.drawTexturedQuad(quad);
    }

  private:
    engine::TextureId picture_ = engine::NO_TEXTURE;
};

namespace {

class HalmaRunTest : public ::testing::Test {
  protected:
    void TearDown() override { engine::Settings::shared().reset(); }

    std::string writeScript(const std::string& text) {
        const std::string path = (dir.path() / "script.txt").string();
        std::ofstream(path) << text;
        return path;
    }
    desktop::HalmaOptions headless(const std::string& script) {
        desktop::HalmaOptions options;
        options.headless = true;
        options.width = 320;
        options.height = 180;
        options.profileDir = (dir.path() / "profile").string();
        options.scriptPath = writeScript(script);
        return options;
    }
    static desktop::AppHooks fixture(bool endsItself = false) {
        desktop::AppHooks hooks;
        hooks.start = [endsItself] {
            engine::Scene* scene = engine::Scene::create();
            scene->addChild(FixtureScreen::create(endsItself), 0, 1);
            engine::Director::shared().runWithScene(scene);
            return true;
        };
        return hooks;
    }

    enginetest::TempDir dir;
};

// The pixel at (x, y) of a PNG, as 0xRRGGBB.
uint32_t pixelOf(SDL_Surface* image, int x, int y) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(image, SDL_PIXELFORMAT_RGBA32, 0);
    const auto* p = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
    const uint32_t value = (p[0] << 16) | (p[1] << 8) | p[2];
    SDL_FreeSurface(rgba);
    return value;
}

TEST_F(HalmaRunTest, aScriptedScreenshotShowsTheDrawnScene) {
    const std::string shot = (dir.path() / "shot.png").string();
    const auto options = headless("wait 0.1\nscreenshot " + shot +
                                  "\nexpect-screen FixtureScreen\nwait-node late 1\nquit\n");
    ASSERT_EQ(desktop::runHalma(options, fixture()), 0);
    SDL_Surface* image = IMG_Load(shot.c_str());
    ASSERT_TRUE(image) << IMG_GetError();
    EXPECT_EQ(image->w, 320);
    EXPECT_EQ(image->h, 180);
    EXPECT_EQ(pixelOf(image, 10, 10), 0xff0000u);
    EXPECT_EQ(pixelOf(image, 150, 170), 0xff0000u);
    EXPECT_EQ(pixelOf(image, 170, 10), 0x0000ffu);
    EXPECT_EQ(pixelOf(image, 310, 170), 0x0000ffu);
    SDL_FreeSurface(image);
}

TEST_F(HalmaRunTest, aFailedExpectationEndsTheRunWithStatusOneAndItsLine) {
    struct Case {
        std::string script;
        std::string message;
    };
    const Case cases[] = {
        {"wait 0.1\n\nexpect-screen SceneMenu\nquit\n",
         "line 3: expect-screen SceneMenu: the screen is FixtureScreen"},
        {"expect-node late\n", "line 1: expect-node late"},
        {"wait 0.1\nwait-node nothing 0.5\n", "line 2: wait-node nothing"},
        {"wait 0.1\njump\n", "line 2: unknown command 'jump'"},
        {"screenshot /nonexistent/dir/shot.png\n", "line 1: screenshot"},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        const int status = desktop::runHalma(headless(c.script), fixture());
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, 1) << c.script;
        EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
    }
}

TEST_F(HalmaRunTest, theGameEndingItselfOrTheScriptRunningOutEndsWell) {
    // The fixture ends the game at 0.2 s; the lines after that never run.
    EXPECT_EQ(desktop::runHalma(headless("wait 5\nexpect-screen Nothing\n"), fixture(true)), 0);
    EXPECT_EQ(desktop::runHalma(headless("wait 0.1\n"), fixture()), 0);
    EXPECT_EQ(desktop::runHalma(headless(""), fixture()), 0);
}

TEST_F(HalmaRunTest, scriptedTextGoesToTheFieldThatHasTheKeyboard) {
    engine::RefPtr<engine::TextFieldTTF> field;
    desktop::AppHooks hooks;
    hooks.start = [&field] {
        engine::Scene* scene = engine::Scene::create();
        engine::Layer* screen = FixtureScreen::create(false);
        scene->addChild(screen, 0, 1);
        field = engine::TextFieldTTF::create("your name", "fonts/comicbd.ttf", 30);
        if (!field) return false;
        screen->addChild(field.get());
        // The keyboard comes up once the field runs, on the first frame.
        field->scheduleOnce([&field](float) { field->attachWithIME(); }, 0, "attach");
        engine::Director::shared().runWithScene(scene);
        return true;
    };
    ASSERT_EQ(desktop::runHalma(headless("wait 0.05\ntext Budi\nquit\n"), hooks), 0);
    ASSERT_TRUE(field);
    EXPECT_EQ(field->getString(), "Budi");
}

TEST_F(HalmaRunTest, theExecutableRunsHeadlessFromItsCommandLine) {
    const std::filesystem::path errorFile = dir.path() / "stderr.txt";
    const std::string shot = (dir.path() / "exe.png").string();
    const std::string profile = (dir.path() / "profile").string();
    std::string errors;

    const std::string good = writeScript("wait 0.2\nscreenshot " + shot + "\nquit\n");
    EXPECT_EQ(
        enginetest::runProgram({HALMA_EXECUTABLE, "--headless", "--size", "400x300", "--seed", "7",
                                "--profile", profile, "--script", good, "--nearby-targets",
                                "127.0.0.1:41999", "--nearby-port", "41999"},
                               errors, errorFile),
        0)
        << errors;
    SDL_Surface* image = IMG_Load(shot.c_str());
    ASSERT_TRUE(image) << IMG_GetError();
    EXPECT_EQ(image->w, 400);
    EXPECT_EQ(image->h, 300);
    SDL_FreeSurface(image);

    const std::string bad = writeScript("wait 0.1\nexpect-screen NoSuchScreen\n");
    EXPECT_EQ(enginetest::runProgram(
                  {HALMA_EXECUTABLE, "--headless", "--profile", profile, "--script", bad}, errors,
                  errorFile),
              1);
    EXPECT_NE(errors.find("line 2: expect-screen NoSuchScreen"), std::string::npos) << errors;

    // In a window (SDL's dummy video driver stands in for a display), on real time.
    const std::string windowed = (dir.path() / "windowed.png").string();
    const std::string inWindow = writeScript("wait 0.1\nscreenshot " + windowed + "\nquit\n");
    EXPECT_EQ(enginetest::runProgram({HALMA_EXECUTABLE, "--windowed", "--size", "640x480",
                                      "--profile", profile, "--script", inWindow},
                                     errors, errorFile,
                                     {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"}),
              0)
        << errors;
    image = IMG_Load(windowed.c_str());
    ASSERT_TRUE(image) << IMG_GetError();
    EXPECT_EQ(image->w, 640);
    SDL_FreeSurface(image);

    // No display at all and no driver chosen: SDL would fall back to a driver that draws
    // nowhere, and the game says so instead of playing where nobody sees it.
    EXPECT_EQ(enginetest::runProgram({"/usr/bin/env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY",
                                      "-u", "SDL_VIDEODRIVER", "SDL_AUDIODRIVER=dummy",
                                      HALMA_EXECUTABLE, "--windowed", "--profile", profile},
                                     errors, errorFile),
              1);
    EXPECT_NE(errors.find("halma: cannot open a window (try --headless)"), std::string::npos)
        << errors;

    EXPECT_EQ(enginetest::runProgram({HALMA_EXECUTABLE, "--size", "big"}, errors, errorFile), 2);
    EXPECT_NE(errors.find("--size wants"), std::string::npos) << errors;
    EXPECT_EQ(enginetest::runProgram({HALMA_EXECUTABLE, "--nearby-targets", "box:99999"}, errors,
                                     errorFile),
              2);
    EXPECT_NE(errors.find("--nearby-targets: 'box:99999' wants a port"), std::string::npos)
        << errors;
    EXPECT_NE(errors.find("--nearby-port N"), std::string::npos) << errors;  // the usage follows
}

TEST_F(HalmaRunTest, sigtermAndSigintEndTheGameCleanlyInEveryState) {
    const std::string longWait = writeScript("wait 100000\n");
    const std::string profile = (dir.path() / "profile").string();
    const struct {
        const char* what;
        std::vector<std::string> args;
        std::vector<std::string> environment;
        int signal;
    } cases[] = {
        {"headless, SIGTERM",
         {HALMA_EXECUTABLE, "--headless", "--profile", profile, "--script", longWait},
         {},
         SIGTERM},
        {"in a window, SIGTERM",
         {HALMA_EXECUTABLE, "--windowed", "--size", "640x480", "--profile", profile},
         {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"},
         SIGTERM},
        {"in a window, SIGINT",
         {HALMA_EXECUTABLE, "--windowed", "--size", "640x480", "--profile", profile},
         {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"},
         SIGINT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path errorFile = dir.path() / "stderr.txt";
        std::vector<std::string> environment(c.environment);
        for (char** e = environ; *e; ++e) environment.push_back(*e);
        std::vector<char*> envp;
        for (std::string& entry : environment) envp.push_back(entry.data());
        envp.push_back(nullptr);
        std::vector<std::string> args(c.args);
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
        // Once the first screen is up the game is in its frame loop.
        std::string errors;
        for (int tries = 0; tries < 200 && errors.find("screen SceneSplash") == std::string::npos;
             ++tries) {
            usleep(50 * 1000);
            std::ifstream in(errorFile);
            errors.assign(std::istreambuf_iterator<char>(in), {});
        }
        ASSERT_NE(errors.find("screen SceneSplash"), std::string::npos) << errors;
        kill(pid, c.signal);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status)) << "not killed by the signal";
        EXPECT_EQ(WEXITSTATUS(status), 0);
        std::ifstream in(errorFile);
        errors.assign(std::istreambuf_iterator<char>(in), {});
        EXPECT_NE(errors.find("halma: ending on signal " + std::to_string(c.signal)),
                  std::string::npos)
            << errors;
    }
}

}  // namespace
