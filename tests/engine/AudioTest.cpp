/*
 * Exercises the audio and URL services through their swappable back ends: a test installs an
 * object with a static setter, drives it through the abstract interface, then reads what happened
 * from the concrete object it still holds. The installed object is shared by the whole process, so
 * each test finishes by passing nullptr, which puts a default back in place. The calls build on
 * one another within a test, so their order matters.
 */
#include <gtest/gtest.h>

#include "engine/Audio.h"
#include "engine/HeadlessAudio.h"
#include "engine/OpenUrl.h"
#include "engine/SilentAudio.h"

namespace {

using engine::HeadlessAudio;

TEST(HeadlessAudio, recordsCallsAndKeepsThePlayerState) {
    auto audio = std::make_shared<HeadlessAudio>();
    engine::Audio::setPlayer(audio);
    engine::AudioPlayer& player = engine::Audio::player();

    EXPECT_FALSE(player.isBackgroundMusicPlaying());
    player.playBackgroundMusic("sfx/theme.ogg", true);
    EXPECT_TRUE(player.isBackgroundMusicPlaying());
    player.pauseBackgroundMusic();
    EXPECT_TRUE(audio->musicPaused());
    // A pause is a state of its own: paused music still counts as playing, and stopping or ending
    // the player is what clears that.
    EXPECT_TRUE(player.isBackgroundMusicPlaying());
    player.resumeBackgroundMusic();
    EXPECT_FALSE(audio->musicPaused());

    const int32_t first = player.playEffect("sfx/touch.ogg", false, 1, 0, 1);
    const int32_t looped = player.playEffect("sfx/lompat.ogg", true, 1, 0, 1);
    EXPECT_GT(first, 0);
    EXPECT_NE(first, looped);
    // Looping effects are remembered by id until stopped; the one-shot effect leaves no entry.
    EXPECT_EQ(audio->loopingEffects(), std::set<int32_t>{looped});
    player.pauseAllEffects();
    EXPECT_TRUE(audio->effectsPaused());
    player.stopAllEffects();
    EXPECT_TRUE(audio->loopingEffects().empty());
    player.stopBackgroundMusic();
    EXPECT_FALSE(player.isBackgroundMusicPlaying());
    EXPECT_EQ(audio->music(), "sfx/theme.ogg");  // stopped, still loaded

    player.end();
    // After end() the player refuses work: effects give -1 instead of a positive id, and music
    // does not start.
    EXPECT_EQ(player.playEffect("sfx/touch.ogg", false, 1, 0, 1), -1);
    player.playBackgroundMusic("sfx/theme.ogg", true);
    EXPECT_FALSE(player.isBackgroundMusicPlaying());

    // Refused calls are recorded too: two effects before end() and one after it make 3.
    EXPECT_EQ(audio->callsOf("playEffect").size(), 3u);
    EXPECT_EQ(audio->calls().front(),
              (HeadlessAudio::Call{"playMusic", "sfx/theme.ogg", true, -1}));
    engine::Audio::setPlayer(nullptr);
    EXPECT_NE(&engine::Audio::player(), audio.get());
}

TEST(Audio, theDefaultPlayerKeepsTheStateAndNoRecordOfItsCalls) {
    // The player of headless runs and of every process no backend set up: it may hear a host's
    // ad callbacks for as long as the game runs.
    engine::Audio::setPlayer(nullptr);
    engine::AudioPlayer& player = engine::Audio::player();
    // The pointer form of dynamic_cast gives null on a mismatch, so these two lines tell the
    // silent player from the recording one.
    EXPECT_TRUE(dynamic_cast<engine::SilentAudio*>(&player));
    EXPECT_FALSE(dynamic_cast<HeadlessAudio*>(&player));
    player.playBackgroundMusic("sfx/theme.ogg", true);
    player.pauseBackgroundMusic();
    EXPECT_TRUE(player.isBackgroundMusicPlaying());
    EXPECT_TRUE(dynamic_cast<engine::SilentAudio&>(player).musicPaused());
    engine::Audio::setPlayer(nullptr);
}

TEST(OpenUrl, defaultServiceRecordsAddresses) {
    auto recorder = std::make_shared<engine::RecordingUrlOpener>();
    engine::OpenUrl::setService(recorder);
    EXPECT_TRUE(engine::OpenUrl::open("https://example.org/studio"));
    EXPECT_EQ(recorder->opened, std::vector<std::string>{"https://example.org/studio"});
    engine::OpenUrl::setService(nullptr);
    // Comparing addresses shows that the default is a different object from the recorder.
    EXPECT_NE(&engine::OpenUrl::service(), recorder.get());
}

}  // namespace
