// halma run in-process, headless, over the real game library: scripts drive the game as a
// person would; and the executable itself from its command line and under signals.
#include <SDL_image.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "RunProgram.h"
#include "ServiceTestSupport.h"
#include "desktop/HalmaApp.h"

extern char** environ;

namespace {

// The splash hands over to the menu at 5.7 s; its buttons take input from about 7 s.
const char* const TO_MENU = "wait 7\nexpect-screen SceneMenu\nwait-node buttonPlay 1\n";

class HalmaRunTest : public ::testing::Test {
  protected:
    std::string writeScript(const std::string& text) {
        const std::string path = (dir.path() / "script.txt").string();
        std::ofstream(path) << text;
        return path;
    }
    desktop::HalmaOptions headless(const std::string& script) {
        desktop::HalmaOptions options;
        options.headless = true;
        options.width = 683;
        options.height = 384;
        options.seed = 5;
        options.profileDir = (dir.path() / "profile").string();
        options.scriptPath = writeScript(script);
        return options;
    }
    // Runs halma in-process; its stderr goes to `errors`.
    int run(const desktop::HalmaOptions& options, std::string& errors) {
        testing::internal::CaptureStderr();
        const int status = desktop::runHalma(options);
        errors = testing::internal::GetCapturedStderr();
        return status;
    }

    enginetest::TempDir dir;
};

TEST_F(HalmaRunTest, aScriptReachesTheMenuAndItsScreenshotShowsIt) {
    const std::string shot = (dir.path() / "menu.png").string();
    std::string errors;
    ASSERT_EQ(run(headless(std::string(TO_MENU) + "expect-no-node nothing\nscreenshot " + shot +
                           "\nquit\n"),
                  errors),
              0)
        << errors;
    SDL_Surface* image = IMG_Load(shot.c_str());
    ASSERT_TRUE(image) << IMG_GetError();
    EXPECT_EQ(image->w, 683);
    EXPECT_EQ(image->h, 384);
    // The menu's picture: opaque, and far more than a few flat colours.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(image, SDL_PIXELFORMAT_RGBA32, 0);
    std::set<uint32_t> colours;
    bool opaque = true;
    for (int y = 0; y < rgba->h; y += 3) {
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; x += 3) {
            const uint8_t* p = row + x * 4;
            colours.insert((p[0] << 16) | (p[1] << 8) | p[2]);
            opaque = opaque && p[3] == 255;
        }
    }
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(image);
    EXPECT_TRUE(opaque);
    EXPECT_GT(colours.size(), 200u);
    EXPECT_NE(errors.find("halma: content from"), std::string::npos) << errors;
}

TEST_F(HalmaRunTest, aFailedExpectationEndsTheRunWithStatusOneAndItsLine) {
    struct Case {
        std::string script;
        std::string message;
    };
    const Case cases[] = {
        {"wait 0.1\n\nexpect-screen SceneMenu\nquit\n",
         "line 3: expect-screen SceneMenu: the screen is SceneSplash"},
        {"wait 0.1\nexpect-node buttonPlay\n", "line 2: expect-node buttonPlay"},
        {"wait 0.1\nwait-node nothing 0.5\n", "line 2: wait-node nothing: none appeared"},
        {"wait 0.1\nexpect-text nothing x\n",
         "line 2: expect-text nothing: the screen SceneSplash has no such label"},
        {"wait 0.1\njump\n", "line 2: unknown command 'jump'"},
        {"wait 0.1\nscreenshot /proc/no-such-folder/shot.png\n", "line 2: screenshot"},
        {"wait 0.1\nsave-board board.txt\n",
         "line 2: save-board board.txt: the screen shows no board"},
    };
    for (const Case& c : cases) {
        std::string errors;
        EXPECT_EQ(run(headless(c.script), errors), 1) << c.script;
        EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
    }
}

TEST_F(HalmaRunTest, theGameEndingItselfTheCloseButtonOrTheScriptRunningOutEndsWell) {
    std::string errors;
    // Back twice on the menu ends the game; the lines after that never run.
    EXPECT_EQ(run(headless(std::string(TO_MENU) +
                           "key back\nwait 0.5\nkey back\nwait 5\nexpect-screen Nothing\n"),
                  errors),
              0)
        << errors;
    // The close button on the menu ends the run at once.
    EXPECT_EQ(run(headless(std::string(TO_MENU) + "close\nexpect-screen Nothing\n"), errors), 0)
        << errors;
    EXPECT_EQ(run(headless("wait 0.1\n"), errors), 0) << errors;
    EXPECT_EQ(run(headless(""), errors), 0) << errors;
    // Text with no field to take it is dropped and said so.
    EXPECT_EQ(run(headless("wait 0.1\ntext Budi\n"), errors), 0) << errors;
    EXPECT_NE(errors.find("no text field has the keyboard for \"Budi\""), std::string::npos)
        << errors;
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
    // A script that is not there is a bad command line, as a bad flag is.
    EXPECT_EQ(enginetest::runProgram({HALMA_EXECUTABLE, "--headless", "--profile", profile,
                                      "--script", (dir.path() / "missing.txt").string()},
                                     errors, errorFile),
              2);
    EXPECT_NE(errors.find("cannot read the script"), std::string::npos) << errors;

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

// A screenshot makes the folders it goes into; where one cannot be made the line says so.
TEST_F(HalmaRunTest, aScreenshotMakesItsFolderOrSaysWhyItCannot) {
    const std::filesystem::path shot = dir.path() / "new" / "deeper" / "shot.png";
    std::string errors;
    EXPECT_EQ(run(headless("wait 0.1\nscreenshot " + shot.string() + "\nquit\n"), errors), 0)
        << errors;
    EXPECT_TRUE(std::filesystem::is_regular_file(shot));
    const std::filesystem::path blocked = dir.path() / "a-file";
    std::ofstream(blocked) << "not a folder";
    EXPECT_EQ(
        run(headless("wait 0.1\nscreenshot " + (blocked / "shot.png").string() + "\n"), errors), 1);
    EXPECT_NE(errors.find("line 2: screenshot"), std::string::npos) << errors;
    EXPECT_NE(errors.find("cannot make the folder " + blocked.string()), std::string::npos)
        << errors;
}

// The default log says what happens; a touch's "not freeze" and every tick's poll are debug
// lines, shown with --log-level debug or the profile's desktop.log_level, the flag first.
TEST_F(HalmaRunTest, debugLinesShowOnlyAtTheDebugLevelFromTheFlagOrTheProfile) {
    const std::filesystem::path errorFile = dir.path() / "stderr.txt";
    const std::string script =
        writeScript(std::string(TO_MENU) + "tap 683 288\nwait 1.5\ntap 100 100\nwait 0.2\nquit\n");
    auto run = [&](const std::string& profile, std::vector<std::string> flags) {
        std::vector<std::string> args = {HALMA_EXECUTABLE, "--headless", "--seed",   "3",
                                         "--profile",      profile,      "--script", script};
        args.insert(args.end(), flags.begin(), flags.end());
        std::string errors;
        EXPECT_EQ(enginetest::runProgram(args, errors, errorFile), 0) << errors;
        EXPECT_NE(errors.find("analytics: screen DialogPlaySelects"), std::string::npos) << errors;
        return errors.find("not freeze") != std::string::npos;
    };
    const std::string plain = (dir.path() / "plain").string();
    EXPECT_FALSE(run(plain, {}));
    EXPECT_TRUE(run(plain, {"--log-level", "debug"}));
    const std::filesystem::path debugging = dir.path() / "debugging";
    std::filesystem::create_directories(debugging);
    std::ofstream(debugging / "settings.ini")
        << "# halma-nuvi settings 1\ns desktop.log_level=debug\n";
    EXPECT_TRUE(run(debugging.string(), {}));
    EXPECT_FALSE(run(debugging.string(), {"--log-level=info"}));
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
