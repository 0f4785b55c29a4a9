// The sound switches, file naming, the spoken fallback and the themes.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "app/GlobalVar.h"
#include "engine/HeadlessAudio.h"
#include "engine/Random.h"
#include "engine/Settings.h"
#include "frame/BreloAudio.h"
#include "tests/engine-visual/VisualFixtures.h"

namespace {

using Call = engine::HeadlessAudio::Call;

// Runs the sound code against a recording player and a temporary resource folder. The player, the
// settings and the language are global, so they are put back after each test.
class Sound : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Audio::setPlayer(audio);
        engine::Settings::shared().reset();
        visualtest::writeText(root.path() / "sfx" / "touch.ogg", "ogg");
        // There is deliberately no sfx/hello.ogg beside it: asking for "sfx/hello" has to go
        // through the voice folder.
        visualtest::writeText(root.path() / "sfx" / "voices_id" / "hello.ogg", "ogg");
    }
    void TearDown() override {
        engine::Audio::setPlayer(nullptr);
        engine::Settings::shared().reset();
        // SetUp does not set the language, and the table test leaves it at 2, for which hello has
        // no voice. Without this line a later test that expects the spoken hello could fail.
        GlobalVar::language = 1;
    }
    // Keeps only the effect calls, so music starts and stops do not disturb a comparison of paths.
    std::vector<std::string> effectPaths() const {
        std::vector<std::string> paths;
        for (const Call& call : audio->callsOf("playEffect")) paths.push_back(call.path);
        return paths;
    }

    visualtest::ResourceRoot root;
    std::shared_ptr<engine::HeadlessAudio> audio = std::make_shared<engine::HeadlessAudio>();
};

TEST_F(Sound, switchesAreOnWhenAbsentAndStoredUnderTheirKeys) {
    EXPECT_TRUE(BreloAudio::isMusicEnabled());
    EXPECT_TRUE(BreloAudio::isEffectEnabled());
    BreloAudio::setMusicEnabled(false);
    BreloAudio::setEffectEnabled(false);
    // The default passed here is true, so a key that was never written would read as true. Getting
    // false proves that the setter stored the value under this name.
    EXPECT_FALSE(engine::Settings::shared().getBool("MUSIC", true));
    EXPECT_FALSE(engine::Settings::shared().getBool("EFFECT", true));
    EXPECT_FALSE(BreloAudio::isMusicEnabled());
    EXPECT_FALSE(BreloAudio::isEffectEnabled());
}

// One row of the effect table. When plays is false the path is not looked at.
struct EffectCase {
    const char* name;
    bool effectsOn;
    int language;
    bool plays;
    const char* path;  // what the engine is asked to play
};

TEST_F(Sound, effectsAppendTheExtensionAndFallBackToTheVoiceFolder) {
    const EffectCase cases[] = {
        {"sfx/touch", true, 1, true, "sfx/touch.ogg"},
        {"sfx/touch", false, 1, false, ""},
        // No sfx/hello.ogg: the spoken variant sfx/voices_id/hello.ogg plays.
        {"sfx/hello", true, 1, true, "sfx/voices_id/hello.ogg"},
        {"sfx/hello", true, 0, true, "sfx/voices_id/hello.ogg"},
        {"sfx/hello", false, 1, false, ""},
        // Neither file exists.
        {"sfx/missing", true, 1, false, ""},
        // A language without a voice folder.
        {"sfx/hello", true, 2, false, ""},
    };
    for (const EffectCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " language " + std::to_string(c.language));
        // The player is shared by all rows, so the calls of the row before must go first.
        audio->clearCalls();
        BreloAudio::setEffectEnabled(c.effectsOn);
        GlobalVar::language = c.language;
        enginetest::LogCapture log;
        const int32_t id = BreloAudio::playEffect(c.name, false);
        if (c.plays) {
            EXPECT_GT(id, 0);
            EXPECT_EQ(effectPaths(), std::vector<std::string>{c.path});
        } else {
            EXPECT_EQ(id, -1);
            // A refused effect must not reach the player at all: the -1 is decided before any
            // playback is tried.
            EXPECT_TRUE(audio->calls().empty());
        }
    }
}

TEST_F(Sound, aMissingVoiceIsLogged) {
    enginetest::LogCapture log;
    EXPECT_EQ(BreloAudio::playEffect("sfx/missing", false), -1);
    EXPECT_TRUE(log.contains("path/format salah"));
}

TEST_F(Sound, voiceVariantsPlayOnceEvenWhenALoopWasAsked) {
    BreloAudio::playEffect("sfx/hello", true);
    ASSERT_EQ(audio->callsOf("playEffect").size(), 1u);
    // The caller asked for a loop, but the fallback passes false on. A looping voice line would
    // repeat until something stopped it.
    EXPECT_FALSE(audio->callsOf("playEffect")[0].loop);
    EXPECT_TRUE(audio->loopingEffects().empty());
}

TEST_F(Sound, mainThemeStartsOnceAndOnlyWithMusicOn) {
    BreloAudio::playMainTheme();
    // The second call finds the theme already playing and must not start it again from the
    // beginning.
    BreloAudio::playMainTheme();
    ASSERT_EQ(audio->callsOf("playMusic").size(), 1u);
    EXPECT_EQ(audio->callsOf("playMusic")[0], (Call{"playMusic", "sfx/theme.ogg", true, -1}));

    // The music has to be stopped first. Otherwise the next call would stay silent because the
    // theme is already playing, and the check would say nothing about the switch.
    audio->stopBackgroundMusic();
    audio->clearCalls();
    BreloAudio::setMusicEnabled(false);
    BreloAudio::playMainTheme();
    EXPECT_TRUE(audio->callsOf("playMusic").empty());
}

TEST_F(Sound, gameThemeIsOneOfTheTwoAboutHalfTheTime) {
    // A fixed seed makes the 400 draws the same on each run, so the bounds below cannot fail by
    // chance from one run to the next.
    engine::Random::shared().seed(20240601);
    std::map<std::string, int> counts;
    for (int i = 0; i < 400; ++i) {
        // This clears the record, not the playback: the theme of the round before is still
        // playing, which is why a stop is expected from the second round on.
        audio->clearCalls();
        BreloAudio::playGameTheme(1, 2);
        const auto plays = audio->callsOf("playMusic");
        ASSERT_EQ(plays.size(), 1u);
        EXPECT_TRUE(plays[0].loop);
        ++counts[plays[0].path];
        // What played before is stopped first.
        if (i > 0) {
            EXPECT_EQ(audio->calls().front().op, "stopMusic");
        }
    }
    EXPECT_EQ(counts.size(), 2u);
    // An even choice gives about 200 each with a standard deviation of 10, so 160 lies four
    // deviations below. As the two counts add up to 400, neither can reach 240.
    EXPECT_GT(counts["sfx/gameplay1.ogg"], 160);
    EXPECT_GT(counts["sfx/gameplay2.ogg"], 160);

    audio->clearCalls();
    BreloAudio::setMusicEnabled(false);
    BreloAudio::playGameTheme(1, 2);
    // The last theme is still playing at this point, so an empty record also shows that the call
    // does not stop it when music is off.
    EXPECT_TRUE(audio->calls().empty());
}

TEST_F(Sound, musicButtonSwitchesOffStoppingAndOnStartingTheScreensTheme) {
    BreloAudio::playMainTheme();
    audio->clearCalls();

    BreloAudio::toggleMusic(BreloAudio::Theme::MAIN);
    EXPECT_FALSE(BreloAudio::isMusicEnabled());
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    // The press itself is heard even though it turns the music off, since effects have a switch of
    // their own.
    EXPECT_EQ(effectPaths(), std::vector<std::string>{"sfx/touch.ogg"});

    BreloAudio::toggleMusic(BreloAudio::Theme::MAIN);
    EXPECT_TRUE(BreloAudio::isMusicEnabled());
    EXPECT_EQ(audio->music(), "sfx/theme.ogg");

    BreloAudio::setMusicEnabled(false);
    // Either theme is accepted below; the seed only makes the choice repeatable. The main theme
    // from the step before would not pass, so the GAME argument has to take effect.
    engine::Random::shared().seed(7);
    BreloAudio::toggleMusic(BreloAudio::Theme::GAME);
    EXPECT_TRUE(audio->music() == "sfx/gameplay1.ogg" || audio->music() == "sfx/gameplay2.ogg");
}

TEST_F(Sound, effectsButtonClicksOnlyWhenTurnedOn) {
    BreloAudio::toggleEffect();
    EXPECT_FALSE(BreloAudio::isEffectEnabled());
    // Switching off leaves no click, so the path found after the second press comes from switching
    // on alone.
    EXPECT_TRUE(effectPaths().empty());
    BreloAudio::toggleEffect();
    EXPECT_TRUE(BreloAudio::isEffectEnabled());
    EXPECT_EQ(effectPaths(), std::vector<std::string>{"sfx/touch.ogg"});
}

}  // namespace
