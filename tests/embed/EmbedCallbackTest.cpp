// The host's callbacks delivered through the C interface, as a phone's Java part delivers them
// through JNI: by class and method name, checked, and run at the start of the next step.
#include "EmbedFixture.h"

namespace embedtest {
namespace {

using EmbedCallbackTest = EmbedFixture;

// Class paths in JNI's slash form. A method is accepted under its own class and refused under
// another, as the refusal table below checks by sending onServiceStarted to CHARTBOOST.
constexpr const char* NEARBY = "com/brelolab/wrapper/ZividezaRoruvi";
constexpr const char* CHARTBOOST = "com/brelolab/library/ChartboostWrapper";

// The value holds the bare pointer, not a copy of the characters. The tests pass literals, which
// outlive every call, or null to provoke a refusal.
HalmaNuviValue text(const char* s) {
    return {HALMA_NUVI_STRING, 0, 0.0f, s};
}
HalmaNuviValue number(int32_t i) {
    return {HALMA_NUVI_INT, i, 0.0f, nullptr};
}

// Each callback gets its own step before its effect is checked: running and musicPaused change
// together when the ad covers the game and change back together when it is dismissed.
TEST_F(EmbedCallbackTest, AnInterstitialCoversTheGameFromTheNextStepUntilItIsDismissed) {
    create();
    ASSERT_TRUE(reachScreen("SceneMenu", 10));
    ASSERT_EQ(halma_nuvi_callback(game_, CHARTBOOST, "onInterstitialShown", nullptr, 0),
              HALMA_NUVI_OK);
    EXPECT_TRUE(status().running) << "a callback waits for the next step";
    advance(1.0 / 60);
    EXPECT_FALSE(status().running);
    EXPECT_TRUE(status().musicPaused);
    ASSERT_EQ(halma_nuvi_callback(game_, CHARTBOOST, "onInterstitialDismissed", nullptr, 0),
              HALMA_NUVI_OK);
    advance(1.0 / 60);
    EXPECT_TRUE(status().running);
    EXPECT_FALSE(status().musicPaused);
}

// Three callbacks are queued before a single step, which has to run them all. Each leaves a
// different log line that carries its argument, so a lost or mixed-up argument shows.
TEST_F(EmbedCallbackTest, NearbyCallbacksReachTheGameWithTheirArgumentsInOrder) {
    create();
    advance(0.5);
    // The three escaped bytes are one UTF-8 character outside ASCII, so the text must come through
    // byte for byte.
    const HalmaNuviValue log[] = {text("from the host \xe2\x9c\x93")};
    const HalmaNuviValue accepted[] = {text("player-7")};
    const HalmaNuviValue lost[] = {number(3)};
    ASSERT_EQ(halma_nuvi_callback(game_, NEARBY, "nativeLog", log, 1), HALMA_NUVI_OK);
    ASSERT_EQ(halma_nuvi_callback(game_, NEARBY, "onAcceptingClient", accepted, 1), HALMA_NUVI_OK);
    ASSERT_EQ(halma_nuvi_callback(game_, NEARBY, "onDisconnected", lost, 1), HALMA_NUVI_OK);
    // Checked before the step: a callback run inside the call itself would already have logged.
    EXPECT_FALSE(host_.logged("OS: from the host \xe2\x9c\x93"));
    advance(1.0 / 60);
    EXPECT_TRUE(host_.logged("OS: from the host \xe2\x9c\x93"));
    EXPECT_TRUE(host_.logged("new player: player-7"));
    EXPECT_TRUE(host_.logged("DC: 3"));
}

TEST_F(EmbedCallbackTest, AHostFunctionMayAnswerAtOnceAndTheAnswerWaitsForTheNextStep) {
    create();
    bool tried = false;
    int delivered = HALMA_NUVI_OK;
    // The menu's analytics call answers with a log line at once.
    host_.duringCall = [&] {
        // The recorded call reads as method, JNI signature and argument, so this matches the
        // menu's own screen report and not another call that mentions SceneMenu.
        if (!tried && host_.calls.back().find("logScreen (Ljava/lang/String;)V SceneMenu") !=
                          std::string::npos) {
            // Set before the nested call, so a host call made from within it would find the hook
            // already used.
            tried = true;
            const HalmaNuviValue log[] = {text("answered inside")};
            delivered = halma_nuvi_callback(game_, NEARBY, "nativeLog", log, 1);
        }
    };
    ASSERT_TRUE(reachScreen("SceneMenu", 10));
    // delivered starts as OK, so this check is what proves that the nested callback was really
    // sent.
    ASSERT_TRUE(tried);
    EXPECT_EQ(delivered, HALMA_NUVI_OK);
    advance(1.0 / 60);
    EXPECT_TRUE(host_.logged("OS: answered inside"));
}

// Each row breaks one rule of an otherwise plausible call. The expected arguments are none for
// onServiceStarted, one integer for onDisconnected and one text for nativeLog.
TEST_F(EmbedCallbackTest, UnknownCallbacksAndWrongArgumentsAreRefused) {
    create();
    const HalmaNuviValue oneText[] = {text("x")};
    const HalmaNuviValue oneNumber[] = {number(1)};
    const HalmaNuviValue nullText[] = {text(nullptr)};
    // The byte 0xff occurs nowhere in valid UTF-8, so the text is malformed whatever precedes it.
    const HalmaNuviValue badText[] = {text("a\xff")};
    const HalmaNuviValue aFloat[] = {{HALMA_NUVI_FLOAT, 0, 1.5f, nullptr}};
    struct Case {
        const char* what;
        const char* classPath;
        const char* method;
        const HalmaNuviValue* args;
        int count;
    };
    const Case cases[] = {
        {"an unknown method", NEARBY, "onSomethingElse", nullptr, 0},
        {"a method of another class", CHARTBOOST, "onServiceStarted", nullptr, 0},
        {"no class", nullptr, "onServiceStarted", nullptr, 0},
        {"a missing argument", NEARBY, "onDisconnected", nullptr, 0},
        {"an argument too many", NEARBY, "onServiceStarted", oneNumber, 1},
        {"a text for a number", NEARBY, "onDisconnected", oneText, 1},
        {"a null text", NEARBY, "nativeLog", nullText, 1},
        {"text that is not UTF-8", NEARBY, "nativeLog", badText, 1},
        {"a float", NEARBY, "onDisconnected", aFloat, 1},
        {"a negative count", NEARBY, "onServiceStarted", nullptr, -1},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(halma_nuvi_callback(game_, test.classPath, test.method, test.args, test.count),
                  HALMA_NUVI_ERROR_ARGUMENT)
            << test.what;
        EXPECT_STRNE(halma_nuvi_last_error(), "") << test.what;
    }

    // The queue is bounded; the next step empties it.
    int accepted = 0;
    // The loop ends on the first refusal, so it relies on the queue having a bound. Reaching the
    // exact limit also shows that the ten refused calls above took no place in the queue.
    while (halma_nuvi_callback(game_, NEARBY, "onServiceStarted", nullptr, 0) == HALMA_NUVI_OK) {
        ++accepted;
    }
    EXPECT_EQ(accepted, HALMA_NUVI_MAX_PENDING_CALLBACKS);
    advance(1.0 / 60);
    EXPECT_EQ(halma_nuvi_callback(game_, NEARBY, "onServiceStarted", nullptr, 0), HALMA_NUVI_OK);
}

TEST_F(EmbedCallbackTest, ALogFloodNeverTakesThePlaceOfACallbackThatChangesTheGame) {
    create();
    ASSERT_TRUE(reachScreen("SceneMenu", 10));
    // The counters are compared as differences from this reading, so refusals from before the
    // flood do not matter.
    HalmaNuviRefusedCallbacks before{};
    ASSERT_EQ(halma_nuvi_refused_callbacks(game_, &before), HALMA_NUVI_OK);
    ASSERT_EQ(halma_nuvi_callback(game_, CHARTBOOST, "onInterstitialShown", nullptr, 0),
              HALMA_NUVI_OK);
    advance(1.0 / 60);
    ASSERT_FALSE(status().running);

    // The nearby component logs faster than the game steps: its lines fill their own budget.
    const HalmaNuviValue line[] = {text("scanning")};
    int logged = 0;
    while (halma_nuvi_callback(game_, NEARBY, "nativeLog", line, 1) == HALMA_NUVI_OK) ++logged;
    EXPECT_EQ(logged, HALMA_NUVI_MAX_PENDING_LOG_CALLBACKS);
    // Read directly after the refused call that ended the loop, as a later call may replace the
    // message.
    EXPECT_NE(std::string(halma_nuvi_last_error()).find("log lines"), std::string::npos)
        << halma_nuvi_last_error();
    // Nine more refusals, with the one that ended the loop, make the ten expected in onlyLogging
    // below.
    for (int i = 0; i < 9; ++i) halma_nuvi_callback(game_, NEARBY, "nativeLog", line, 1);
    EXPECT_EQ(halma_nuvi_callback(game_, CHARTBOOST, "onInterstitialDismissed", nullptr, 0),
              HALMA_NUVI_OK)
        << "the ad's end is never crowded out by log lines";
    HalmaNuviRefusedCallbacks after{};
    ASSERT_EQ(halma_nuvi_refused_callbacks(game_, &after), HALMA_NUVI_OK);
    EXPECT_EQ(after.onlyLogging, before.onlyLogging + 10);
    // The dismissal was sent while the log budget was full and must not appear among the refusals.
    EXPECT_EQ(after.changingState, before.changingState);
    advance(1.0 / 60);
    EXPECT_TRUE(status().running) << "the game is not left paused";

    // A full queue of callbacks the game acts on refuses more, and counts them too.
    while (halma_nuvi_callback(game_, NEARBY, "onServiceStarted", nullptr, 0) == HALMA_NUVI_OK) {
    }
    ASSERT_EQ(halma_nuvi_refused_callbacks(game_, &after), HALMA_NUVI_OK);
    // The loop above stops at its first refusal, so the counter rises by exactly one.
    EXPECT_EQ(after.changingState, before.changingState + 1);
    EXPECT_EQ(halma_nuvi_refused_callbacks(game_, nullptr), HALMA_NUVI_ERROR_ARGUMENT);
}

}  // namespace
}  // namespace embedtest
