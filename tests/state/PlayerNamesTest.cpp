// The local player's stored name and the cleaning of typed names.
#include <string>

#include "tests/state/StateTestSupport.h"

// Checks how typed names are cleaned and how the chosen name is kept. Cleaning and saving are
// separate steps: saving does not clean, so a caller that wants a clean name must call cleanString
// first. Until a name is saved, both getters answer with the default.
class PlayerNamesTest : public StateTest {};

TEST_F(PlayerNamesTest, cleanStringReplacesEachProhibitedCharacterInPlace) {
    const std::pair<std::string, std::string> cases[] = {
        {"a b:c;d#e", "a_b_c_d_e"},
        {"tab\there", "tab_here"},
        {"line\nfeed", "line_feed"},
        {" :;#\t\n", "______"},
        {"Budi_07-x.y!", "Budi_07-x.y!"},  // nothing prohibited: unchanged
        {"", ""},
        {"\r", "\r"},  // only the six listed characters are replaced
    };
    // One underscore for each listed character, never merged or dropped, so the length stays the
    // same: six prohibited characters in a row give six underscores.
    for (const auto& [text, cleaned] : cases) {
        EXPECT_EQ(CustomVar::cleanString(text), cleaned) << ::testing::PrintToString(text);
    }
    EXPECT_EQ(CustomVar::jmlProhibitedChar, 6);
}

TEST_F(PlayerNamesTest, theSavedNameReplacesTheDefaultAtOnceAndSurvivesARestart) {
    EXPECT_FALSE(CustomVar::hasSavedOfflineName());
    EXPECT_EQ(CustomVar::getSavedOfflineName(), "your_name");
    EXPECT_EQ(CustomVar::getGPlayUsername(), "your_name");

    CustomVar::saveOfflineName("Budi 7");  // stored as given, not cleaned
    EXPECT_TRUE(CustomVar::hasSavedOfflineName());
    EXPECT_EQ(CustomVar::getSavedOfflineName(), "Budi 7");
    EXPECT_EQ(CustomVar::getGPlayUsername(), "Budi 7");

    // Written out before the store is opened again, so the checks below read what was stored. They
    // use the raw keys, because changing a key would lose the names players have already saved.
    ASSERT_TRUE(engine::Settings::shared().flush());
    reopenStore();
    EXPECT_TRUE(engine::Settings::shared().getBool("has_saved_offline_name"));
    EXPECT_EQ(engine::Settings::shared().getString("saved_offline_name"), "Budi 7");
}
