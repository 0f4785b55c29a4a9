/*
 * Gives each test a recording host, an empty profile path and helpers that drive one game through
 * the C interface. create() has to come before the helpers that step, touch, draw or ask for the
 * status. The config points into the fixture's own members, and the host table points back at the
 * recording host, so those members must stay in place while a game lives. Calls the game makes
 * during a step land in the host's lists, where the test looks them up afterwards.
 */
#pragma once
// A host of the game library that knows only its C interface: a 1366 x 768 surface, a profile
// folder of its own, and host functions that note every static call and sound request and answer
// the game's queries with defaults. Time moves only when a test steps.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "halma_nuvi.h"

namespace embedtest {

constexpr int WIDTH = 1366;
constexpr int HEIGHT = 768;

struct RecordingHost {
    std::vector<std::string> calls;  // "class.method signature [first string argument]"
    std::vector<std::string> sounds;
    std::vector<std::string> logLines;
    // Runs inside the static-call function, when set (re-entry checks).
    std::function<void()> duringCall;

    // The functions are lambdas without captures, since only those convert to plain C function
    // pointers; they find their object through user. The RecordingHost must therefore not move or
    // be copied in place of the original once the table is handed out.
    HalmaNuviHost table() {
        HalmaNuviHost host{};
        host.user = this;
        host.callStatic = [](void* user, const char* classPath, const char* method,
                             const char* signature, const HalmaNuviValue* args, int argCount,
                             HalmaNuviValue* result) {
            auto* self = static_cast<RecordingHost*>(user);
            // Opening the menu, for example, gives "com/brelolab/library/FirebaseWrapper.logScreen
            // (Ljava/lang/String;)V SceneMenu".
            std::string line = std::string(classPath) + "." + method + " " + signature;
            if (argCount > 0 && args[0].type == HALMA_NUVI_STRING)
                line += std::string(" ") + args[0].s;
            // Noted before duringCall runs, so the hook already finds the current call in the
            // list.
            self->calls.push_back(line);
            if (self->duringCall) self->duringCall();
            // The game sets the wanted type beforehand. A literal outlives the call, so the
            // pointer stays valid; results of other types keep what they came with.
            if (result->type == HALMA_NUVI_STRING) result->s = "";
            return 1;
        };
        host.playMusic = [](void* user, const char* path, int) {
            static_cast<RecordingHost*>(user)->sounds.push_back(std::string("play ") + path);
        };
        host.log = [](void* user, const char* line) {
            static_cast<RecordingHost*>(user)->logLines.push_back(line);
        };
        host.pauseMusic = [](void* user) {
            static_cast<RecordingHost*>(user)->sounds.push_back("pauseMusic");
        };
        host.resumeMusic = [](void* user) {
            static_cast<RecordingHost*>(user)->sounds.push_back("resumeMusic");
        };
        host.pauseAllEffects = [](void* user) {
            static_cast<RecordingHost*>(user)->sounds.push_back("pauseEffects");
        };
        host.resumeAllEffects = [](void* user) {
            static_cast<RecordingHost*>(user)->sounds.push_back("resumeEffects");
        };
        return host;
    }
    bool logged(const std::string& line) const {
        for (const std::string& l : logLines) {
            if (l == line) return true;
        }
        return false;
    }
    bool called(const std::string& prefix) const {
        for (const std::string& call : calls) {
            // Searching backwards from position 0 can match only at the start, so this is a test
            // for a prefix, where logged() wants the whole line.
            if (call.rfind(prefix, 0) == 0) return true;
        }
        return false;
    }
};

class EmbedFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        // Process id and test name keep tests that run side by side out of each other's folders.
        profile_ = std::filesystem::temp_directory_path() /
                   ("halma-embed-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(profile_);
        table_ = host_.table();
    }
    void TearDown() override {
        // A test that destroys the game itself must set game_ to null first.
        if (game_ != nullptr) {
            EXPECT_EQ(halma_nuvi_destroy(game_), HALMA_NUVI_OK);
        }
        std::filesystem::remove_all(profile_);
    }

    HalmaNuviConfig config() {
        HalmaNuviConfig config = HALMA_NUVI_CONFIG_INIT;
        config.resourceDir = HALMA_RESOURCE_DIR;
        // Kept in a member because the config holds only a pointer, which would dangle if it came
        // from a temporary string.
        profileText_ = profile_.string();
        config.profileDir = profileText_.c_str();
        config.seed = 7;
        config.width = WIDTH;
        config.height = HEIGHT;
        config.host = &table_;
        return config;
    }
    void create() {
        const HalmaNuviConfig c = config();
        // A failed assert leaves only this helper, so the calling test carries on with game_
        // unset.
        ASSERT_EQ(halma_nuvi_create(&c, &game_), HALMA_NUVI_OK) << halma_nuvi_last_error();
    }

    HalmaNuviStatus status() {
        HalmaNuviStatus s{};
        EXPECT_EQ(halma_nuvi_status(game_, &s), HALMA_NUVI_OK) << halma_nuvi_last_error();
        return s;
    }
    std::string screen() { return status().screen; }
    void advance(double seconds) {
        // The added half rounds to the nearest frame: 0.5 seconds gives 30.5, cut to 30 steps.
        // Without it, a product just under a whole number would lose a step.
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) {
            ASSERT_EQ(halma_nuvi_step(game_, 1.0 / 60.0), HALMA_NUVI_OK);
        }
    }
    // Frames until the status satisfies `done`, at most `maxSeconds` of game time.
    bool advanceUntil(const std::function<bool(const HalmaNuviStatus&)>& done, double maxSeconds) {
        // Ten seconds allow 600 steps and 601 looks at the status: one before each step and one
        // after the last. A step that reports the game's end also returns false.
        for (int i = 0; i < static_cast<int>(maxSeconds * 60.0); ++i) {
            if (done(status())) return true;
            if (halma_nuvi_step(game_, 1.0 / 60.0) != HALMA_NUVI_OK) return false;
        }
        return done(status());
    }
    bool reachScreen(const std::string& name, double maxSeconds) {
        return advanceUntil([&](const HalmaNuviStatus& s) { return name == s.screen; }, maxSeconds);
    }
    // A finger down and up on a screen position in design units (origin bottom-left); the
    // surface is the design size, so one unit is one pixel.
    void tap(float x, float y, int64_t finger = 1) {
        // The interface counts y from the top, so a tap at y 288 is sent as 768 - 288 = 480. No
        // frame passes between down and up; the test must step to see the effect.
        ASSERT_EQ(halma_nuvi_touch(game_, HALMA_NUVI_TOUCH_BEGAN, finger, x, HEIGHT - y),
                  HALMA_NUVI_OK);
        ASSERT_EQ(halma_nuvi_touch(game_, HALMA_NUVI_TOUCH_ENDED, finger, x, HEIGHT - y),
                  HALMA_NUVI_OK);
    }
    std::vector<uint8_t> frame() {
        std::vector<uint8_t> pixels(static_cast<size_t>(WIDTH) * HEIGHT * 4);
        // Works only while the surface has the fixture's size, as a resized one refuses this width
        // and height.
        EXPECT_EQ(halma_nuvi_render(game_, pixels.data(), WIDTH, HEIGHT, WIDTH * 4), HALMA_NUVI_OK)
            << halma_nuvi_last_error();
        return pixels;
    }

    RecordingHost host_;
    HalmaNuviHost table_{};
    std::filesystem::path profile_;
    std::string profileText_;
    HalmaNuvi* game_ = nullptr;
};

}  // namespace embedtest
