// What the C interface refuses, and that a refusal changes nothing and always says why.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <limits>
#include <thread>

#include "EmbedFixture.h"

namespace embedtest {
namespace {

using EmbedErrorsTest = EmbedFixture;

// Makes calls the C interface must turn down and checks the result code, the error text and that
// the game is left as it was. Tables of cases pair a call or a config change with the code
// expected, and a loop runs them against one live game or none. Other tests reach the refusal
// through a second thread, a host function called in mid-step or a full text field. The error text
// belongs to the calling thread and is cleared by a call that succeeds, so it has to be read right
// after the failure.
TEST_F(EmbedErrorsTest, CreateRefusesWhatCannotStart) {
    std::filesystem::create_directories(profile_.parent_path());
    const std::filesystem::path file = profile_.string() + ".file";
    { std::ofstream(file) << "x"; }
    // The config holds only a raw pointer, so this string must outlive the create call that reads
    // it.
    const std::string fileText = file.string();
    struct Case {
        const char* what;
        std::function<void(HalmaNuviConfig&)> change;
        int expected;
    };
    // Values wrong in themselves, such as a null folder or zero width, expect ARGUMENT; an unknown
    // version or a path that cannot be used expects START.
    const Case cases[] = {
        {"an unknown interface version", [](HalmaNuviConfig& c) { c.apiVersion = 99; },
         HALMA_NUVI_ERROR_START},
        {"no resource folder", [](HalmaNuviConfig& c) { c.resourceDir = nullptr; },
         HALMA_NUVI_ERROR_ARGUMENT},
        {"a missing resource folder", [](HalmaNuviConfig& c) { c.resourceDir = "/no/such/dir"; },
         HALMA_NUVI_ERROR_START},
        {"a profile that is a file", [&](HalmaNuviConfig& c) { c.profileDir = fileText.c_str(); },
         HALMA_NUVI_ERROR_START},
        {"a surface of no width", [](HalmaNuviConfig& c) { c.width = 0; },
         HALMA_NUVI_ERROR_ARGUMENT},
        {"a surface too tall", [](HalmaNuviConfig& c) { c.height = 20000; },
         HALMA_NUVI_ERROR_ARGUMENT},
    };
    for (const Case& test : cases) {
        // A fresh config for each case keeps one spoiled field from leaking into the next.
        HalmaNuviConfig c = config();
        test.change(c);
        // Starts as a junk non-null pointer, so finding null afterwards proves that the refused
        // create wrote it.
        HalmaNuvi* game = reinterpret_cast<HalmaNuvi*>(0x1);
        EXPECT_EQ(halma_nuvi_create(&c, &game), test.expected) << test.what;
        EXPECT_EQ(game, nullptr) << test.what;
        EXPECT_STRNE(halma_nuvi_last_error(), "") << test.what;
    }
    EXPECT_EQ(halma_nuvi_create(nullptr, &game_), HALMA_NUVI_ERROR_ARGUMENT);
    std::filesystem::remove(file);

    // After all that the game still starts, once.
    create();
    HalmaNuviConfig c = config();
    // A separate handle, so that the refused create cannot overwrite game_, which still names the
    // running game.
    HalmaNuvi* second = nullptr;
    EXPECT_EQ(halma_nuvi_create(&c, &second), HALMA_NUVI_ERROR_STATE);
    EXPECT_NE(std::string(halma_nuvi_last_error()).find("already"), std::string::npos);
}

TEST_F(EmbedErrorsTest, OfTwoCreatesAtOnceOneStartsTheGameAndTheOtherIsRefused) {
    const HalmaNuviConfig c = config();
    // One counter serves as two barriers: each thread adds one on arrival and one after its
    // create. At 2 both creates are let go, at 4 both have returned. Without the second wait the
    // winner could destroy its game before the other tried, and both creates would succeed.
    std::atomic<int> ready{0};
    // Each thread writes only its own slot and the slots are read after both joins, so no lock is
    // needed.
    int results[2] = {};
    auto creator = [&](int k) {
        HalmaNuvi* game = nullptr;
        ++ready;
        while (ready < 2) std::this_thread::yield();
        results[k] = halma_nuvi_create(&c, &game);
        // Each game ends on the thread that made it, once both have tried.
        ++ready;
        while (ready < 4) std::this_thread::yield();
        if (game != nullptr) {
            EXPECT_EQ(halma_nuvi_destroy(game), HALMA_NUVI_OK);
        }
    };
    std::thread first(creator, 0);
    std::thread second(creator, 1);
    first.join();
    second.join();
    // Either thread may win, so the results are sorted; this relies on ERROR_STATE being
    // numerically below OK.
    std::sort(std::begin(results), std::end(results));
    EXPECT_EQ(results[0], HALMA_NUVI_ERROR_STATE);
    EXPECT_EQ(results[1], HALMA_NUVI_OK);
}

TEST_F(EmbedErrorsTest, BadArgumentsAreRefusedAndLeaveTheGameAsItWas) {
    create();
    advance(0.5);
    // Taken before the refused steps; a single one that got through would raise it.
    const uint64_t frames = status().frames;
    std::vector<uint8_t> pixels(static_cast<size_t>(WIDTH) * HEIGHT * 4);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        // Wrapped in a function so that each call runs inside the loop, just before its own error
        // text is read.
        std::function<int()> call;
        int expected;
    };
    // Well-formed text and delete calls expect STATE, because only the open field is lacking; the
    // other rows expect ARGUMENT.
    const Case cases[] = {
        {"a step of no time", [&] { return halma_nuvi_step(game_, 0.0); },
         HALMA_NUVI_ERROR_ARGUMENT},
        {"a step back in time", [&] { return halma_nuvi_step(game_, -1.0 / 60); },
         HALMA_NUVI_ERROR_ARGUMENT},
        {"a step of two seconds", [&] { return halma_nuvi_step(game_, 2.0); },
         HALMA_NUVI_ERROR_ARGUMENT},
        {"a step of NaN", [&] { return halma_nuvi_step(game_, std::nan("")); },
         HALMA_NUVI_ERROR_ARGUMENT},
        {"no buffer", [&] { return halma_nuvi_render(game_, nullptr, WIDTH, HEIGHT, WIDTH * 4); },
         HALMA_NUVI_ERROR_ARGUMENT},
        {"a buffer of another size",
         [&] { return halma_nuvi_render(game_, pixels.data(), WIDTH / 2, HEIGHT, WIDTH * 4); },
         HALMA_NUVI_ERROR_ARGUMENT},
        {"rows shorter than a row of pixels",
         [&] { return halma_nuvi_render(game_, pixels.data(), WIDTH, HEIGHT, WIDTH * 3); },
         HALMA_NUVI_ERROR_ARGUMENT},
        {"an unknown touch phase", [&] { return halma_nuvi_touch(game_, 7, 1, 10, 10); },
         HALMA_NUVI_ERROR_ARGUMENT},
        {"a touch at NaN",
         [&] { return halma_nuvi_touch(game_, HALMA_NUVI_TOUCH_BEGAN, 1, nan, 10); },
         HALMA_NUVI_ERROR_ARGUMENT},
        {"a resize to nothing", [&] { return halma_nuvi_resize(game_, 0, 768); },
         HALMA_NUVI_ERROR_ARGUMENT},
        {"no text", [&] { return halma_nuvi_text(game_, nullptr); }, HALMA_NUVI_ERROR_ARGUMENT},
        {"text that is not UTF-8", [&] { return halma_nuvi_text(game_, "a\xff"); },
         HALMA_NUVI_ERROR_ARGUMENT},
        {"text with no field to take it", [&] { return halma_nuvi_text(game_, "abc"); },
         HALMA_NUVI_ERROR_STATE},
        {"delete with no field", [&] { return halma_nuvi_delete_backward(game_); },
         HALMA_NUVI_ERROR_STATE},
        {"no status to fill", [&] { return halma_nuvi_status(game_, nullptr); },
         HALMA_NUVI_ERROR_ARGUMENT},
        {"a handle that is not the game",
         [&] { return halma_nuvi_step(reinterpret_cast<HalmaNuvi*>(&pixels), 1.0 / 60); },
         HALMA_NUVI_ERROR_ARGUMENT},
        {"a null handle", [&] { return halma_nuvi_back(nullptr); }, HALMA_NUVI_ERROR_ARGUMENT},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(test.call(), test.expected) << test.what;
        EXPECT_STRNE(halma_nuvi_last_error(), "") << test.what;
    }
    EXPECT_EQ(status().frames, frames);
    // Must follow the status() call above, which is the success that clears the last refusal's
    // text.
    EXPECT_STREQ(halma_nuvi_last_error(), "") << "a call that succeeds clears the error";

    // A handle that was destroyed is not the game any more.
    HalmaNuvi* gone = game_;
    ASSERT_EQ(halma_nuvi_destroy(game_), HALMA_NUVI_OK);
    // Only the local copy keeps the old handle, for the two calls that must now be refused.
    game_ = nullptr;
    EXPECT_EQ(halma_nuvi_step(gone, 1.0 / 60), HALMA_NUVI_ERROR_ARGUMENT);
    EXPECT_EQ(halma_nuvi_destroy(gone), HALMA_NUVI_ERROR_ARGUMENT);
}

TEST_F(EmbedErrorsTest, EveryCallFromAnotherThreadIsRefused) {
    create();
    advance(0.5);
    const HalmaNuviStatus before = status();
    std::vector<int> results;
    // Filled inside the thread, since the main thread cannot see another thread's error.
    std::string message;
    std::thread other([&] {
        std::vector<uint8_t> pixels(static_cast<size_t>(WIDTH) * HEIGHT * 4);
        HalmaNuviStatus s;
        // A braced list is evaluated left to right, so the index in a failure message gives the
        // call's place here, and destroy comes last.
        results = {
            halma_nuvi_step(game_, 1.0 / 60),
            halma_nuvi_render(game_, pixels.data(), WIDTH, HEIGHT, WIDTH * 4),
            halma_nuvi_touch(game_, HALMA_NUVI_TOUCH_BEGAN, 1, 100, 100),
            halma_nuvi_back(game_),
            halma_nuvi_text(game_, "x"),
            halma_nuvi_delete_backward(game_),
            halma_nuvi_resize(game_, 100, 100),
            halma_nuvi_background(game_),
            halma_nuvi_foreground(game_),
            halma_nuvi_status(game_, &s),
            halma_nuvi_callback(game_, "com/brelolab/wrapper/ZividezaRoruvi", "onServiceStarted",
                                nullptr, 0),
            halma_nuvi_destroy(game_),
        };
        // Copies the characters while the thread still lives; the text is that of the refused
        // destroy.
        message = halma_nuvi_last_error();
    });
    other.join();
    for (size_t i = 0; i < results.size(); ++i) {
        EXPECT_EQ(results[i], HALMA_NUVI_ERROR_THREAD) << "call " << i;
    }
    EXPECT_NE(message.find("another thread"), std::string::npos) << message;
    EXPECT_STREQ(halma_nuvi_last_error(), "") << "the error belongs to the thread that failed";
    const HalmaNuviStatus after = status();
    EXPECT_EQ(after.frames, before.frames);
    // The refused resize asked for 100 x 100, so the old width shows that it did nothing.
    EXPECT_EQ(after.width, WIDTH);
    EXPECT_TRUE(after.running);
    EXPECT_EQ(halma_nuvi_step(game_, 1.0 / 60), HALMA_NUVI_OK) << "the game goes on";
}

TEST_F(EmbedErrorsTest, AHostFunctionCannotStepOrEndTheGameFromInside) {
    create();
    std::vector<int> inside;
    host_.duringCall = [&] {
        // The host is called many times on the way to the menu; only the first call records its
        // results.
        if (inside.empty()) {
            HalmaNuviStatus s;
            inside = {halma_nuvi_step(game_, 1.0 / 60), halma_nuvi_destroy(game_),
                      halma_nuvi_status(game_, &s)};
        }
    };
    // The menu asks the host for its ads and analytics as it opens.
    ASSERT_TRUE(reachScreen("SceneMenu", 10));
    // Stops here if no host function was called, as the lines below index the vector.
    ASSERT_EQ(inside.size(), 3u);
    // STATE and not THREAD: the call comes on the right thread, but while a step is still running.
    EXPECT_EQ(inside[0], HALMA_NUVI_ERROR_STATE);
    EXPECT_EQ(inside[1], HALMA_NUVI_ERROR_STATE);
    EXPECT_EQ(inside[2], HALMA_NUVI_OK) << "the status may be asked";
    EXPECT_EQ(halma_nuvi_step(game_, 1.0 / 60), HALMA_NUVI_OK);
}

// A logged-in device that may look for rooms: the room views with their text fields open.
int answerLoggedIn(void*, const char*, const char* method, const char*, const HalmaNuviValue*, int,
                   HalmaNuviValue* result) {
    // As a std::string, so that == compares the text and not the pointers.
    const std::string name = method;
    // The result arrives with the wanted type already set, and only the field for that type is
    // filled.
    if (result->type == HALMA_NUVI_BOOLEAN)
        result->i = name == "getLoginStatus" || name == "isGoogleApiClientAvailable" ||
                    name == "isLocationAccessPermitted" || name == "isLocationEnabled" ||
                    name == "hasInternetAccess";
    // Both answers are string literals, so the pointer stays valid after this function returns.
    if (result->type == HALMA_NUVI_STRING) result->s = name == "getFirstName" ? "Sari" : "";
    return 1;
}

TEST_F(EmbedErrorsTest, TextIntoAFullFieldIsRefusedAsSuchWhileTheKeyboardStaysUp) {
    // Replaced before create(), so the game gets the logged-in answers from its start.
    table_.callStatic = answerLoggedIn;
    create();
    ASSERT_TRUE(reachScreen("SceneMenu", 10));
    advance(1.0);
    tap(683, 288);  // play
    advance(1.0);
    tap(921, 303);  // create a room
    advance(1.0);
    tap(683, 379);  // the room name's field
    advance(0.5);
    // With no field open the text calls would also give STATE, so the refusal below would prove
    // nothing about a full field.
    ASSERT_TRUE(status().keyboardShown) << screen();
    // Eight letters fill the field: the ninth is refused, one delete leaves seven, and then "i"
    // fits as the eighth.
    EXPECT_EQ(halma_nuvi_text(game_, "abcdefgh"), HALMA_NUVI_OK) << halma_nuvi_last_error();
    EXPECT_EQ(halma_nuvi_text(game_, "i"), HALMA_NUVI_ERROR_STATE);
    // The code is the same as for no open field, so only the message tells the two refusals apart.
    EXPECT_NE(std::string(halma_nuvi_last_error()).find("took none of the text"), std::string::npos)
        << halma_nuvi_last_error();
    EXPECT_TRUE(status().keyboardShown);
    EXPECT_EQ(halma_nuvi_delete_backward(game_), HALMA_NUVI_OK);
    EXPECT_EQ(halma_nuvi_text(game_, "i"), HALMA_NUVI_OK) << "room for one more";
}

}  // namespace
}  // namespace embedtest
