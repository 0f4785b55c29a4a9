// The online waits a test shortens through the host's settings, as a game reads them at start.
#include <gtest/gtest.h>

#include <functional>

#include "embed/OnlineWaitSettings.h"
#include "engine/Settings.h"
#include "screens/ScenePlayOn.h"

namespace {

// Runs a table of stored settings through applyOnlineWaitSettings and compares the limits it
// leaves in ScenePlayOn::waitLimits, a static that outlives each case. A case passes through in a
// fixed order: the limits are seeded, its lambda fills a fresh Settings, the settings are applied,
// and both fields are checked.
TEST(OnlineWaitSettingsTest, ValuesInRangeShortenTheWaitsAndOthersKeepTheGamesOwn) {
    using embed::ONLINE_WAIT_MISSES_KEY;
    using embed::ONLINE_WAIT_SECONDS_KEY;
    struct Case {
        const char* what;
        std::function<void(engine::Settings&)> store;
        double seconds;
        int32_t misses;
    };
    // Read from the game's own constants, so the fallback cases still hold when those change.
    const double SECONDS = ScenePlayOn::WAIT_LIMIT;
    const int32_t MISSES = ScenePlayOn::MAX_WAIT_MISSES;
    const Case cases[] = {
        {"none stored", [](engine::Settings&) {}, SECONDS, MISSES},
        {"both shortened",
         [](engine::Settings& s) {
             s.setFloat(ONLINE_WAIT_SECONDS_KEY, 1.5f);
             s.setInt(ONLINE_WAIT_MISSES_KEY, 2);
         },
         1.5, 2},
        {"the shortest of each",
         [](engine::Settings& s) {
             s.setFloat(ONLINE_WAIT_SECONDS_KEY, 0.5f);
             s.setInt(ONLINE_WAIT_MISSES_KEY, 1);
         },
         0.5, 1},
        {"too short to tell a slow frame from a miss",
         [](engine::Settings& s) {
             // Each value sits just under the shortest accepted one, 0.5 seconds and 1 miss, so
             // both fall back.
             s.setFloat(ONLINE_WAIT_SECONDS_KEY, 0.4f);
             s.setInt(ONLINE_WAIT_MISSES_KEY, 0);
         },
         SECONDS, MISSES},
        {"longer than the game's own",
         [&](engine::Settings& s) {
             s.setFloat(ONLINE_WAIT_SECONDS_KEY, SECONDS + 1);
             s.setInt(ONLINE_WAIT_MISSES_KEY, MISSES + 1);
         },
         SECONDS, MISSES},
        {"text where a number belongs",
         [](engine::Settings& s) {
             s.setString(ONLINE_WAIT_SECONDS_KEY, "soon");
             s.setString(ONLINE_WAIT_MISSES_KEY, "many");
         },
         SECONDS, MISSES},
    };
    for (const Case& test : cases) {
        // What an earlier game of the process used must not carry over.
        ScenePlayOn::waitLimits = {0.75, 3};
        engine::Settings settings;
        test.store(settings);
        embed::applyOnlineWaitSettings(settings);
        // Exact comparison of a stored float with a double works because 1.5 and 0.5 have exact
        // binary forms. A failed check names its case and the loop goes on.
        EXPECT_EQ(ScenePlayOn::waitLimits.missSeconds, test.seconds) << test.what;
        EXPECT_EQ(ScenePlayOn::waitLimits.maxMisses, test.misses) << test.what;
    }
}

}  // namespace
