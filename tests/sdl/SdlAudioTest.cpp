/*
 * Plays generated WAV files through the SDL audio player on SDL's dummy device. The fixture writes
 * two short tones to a temporary directory and makes it the resource root, so the sfx paths of the
 * tests resolve there. The tests take a player from open() through music, effects and end(), ask
 * it for files it cannot play, and name a driver that does not exist to see what createSdlAudio
 * falls back to. The resource root and SDL_AUDIODRIVER belong to the whole process, so whatever a
 * test changes has to be put back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "ServiceTestSupport.h"
#include "engine/FileUtils.h"
#include "engine/HeadlessAudio.h"
#include "engine/SilentAudio.h"
#include "engine/sdl/SdlAudio.h"

namespace {

// A short mono 16-bit WAV of a quiet tone; the mixer reads WAV for both music and effects.
void writeWav(const std::filesystem::path& path) {
    const uint32_t rate = 22050;
    // A quarter of a second: 5512 samples, or 11024 bytes.
    const uint32_t samples = rate / 4;
    // Both write the host's byte order, which is the one WAV uses on a little-endian machine.
    auto put32 = [](std::ofstream& out, uint32_t v) { out.write(reinterpret_cast<char*>(&v), 4); };
    auto put16 = [](std::ofstream& out, uint16_t v) { out.write(reinterpret_cast<char*>(&v), 2); };
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    // The size counts what follows this field: 4 bytes of "WAVE", 24 of the format chunk and 8 of
    // the data chunk's header make 36, and the samples bring it to 11060.
    put32(out, 36 + samples * 2);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, rate);
    put32(out, rate * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, samples * 2);
    // A sawtooth that repeats every 50 samples, so 441 Hz, and peaks at 1960 of a possible 32767.
    for (uint32_t i = 0; i < samples; ++i) put16(out, static_cast<uint16_t>((i % 50) * 40));
}

class SdlAudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(dir.path() / "sfx");
        writeWav(dir.path() / "sfx" / "touch.wav");
        writeWav(dir.path() / "sfx" / "theme.wav");
        engine::FileUtils::setResourceRoot(dir.path());
    }
    void TearDown() override { engine::FileUtils::setResourceRoot("."); }
    enginetest::TempDir dir;
};

TEST_F(SdlAudioTest, playsMusicAndEffectsOnTheDummyDevice) {
    auto audio = engine::SdlAudio::open();
    ASSERT_TRUE(audio) << "SDL_AUDIODRIVER=dummy should always open";

    audio->playBackgroundMusic("sfx/theme.wav", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->pauseBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());  // paused still counts as playing
    audio->resumeBackgroundMusic();
    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());

    const int32_t once = audio->playEffect("sfx/touch.wav", false, 1, 0, 1);
    // The looped effect carries the checks on pausing and stopping, because the one played once
    // could end by itself in between.
    const int32_t looped = audio->playEffect("sfx/touch.wav", true, 1, -0.5f, 0.5f);
    EXPECT_GT(once, 0);
    EXPECT_GT(looped, once);
    EXPECT_TRUE(audio->isEffectPlaying(looped));
    audio->pauseAllEffects();
    EXPECT_TRUE(audio->isEffectPlaying(looped));  // paused, not stopped
    audio->resumeAllEffects();
    audio->stopAllEffects();
    EXPECT_FALSE(audio->isEffectPlaying(looped));

    audio->end();
    // After end() the player stays callable but plays nothing: effects answer -1 and music does
    // not start.
    EXPECT_EQ(audio->playEffect("sfx/touch.wav", false, 1, 0, 1), -1);
    audio->playBackgroundMusic("sfx/theme.wav", true);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
}

TEST_F(SdlAudioTest, missingFilesPlayNothingAndSayWhich) {
    auto audio = engine::SdlAudio::open();
    ASSERT_TRUE(audio);
    // The capture has to exist before the failing calls, or their messages would be missed.
    enginetest::LogCapture log;
    EXPECT_EQ(audio->playEffect("sfx/nothing.ogg", false, 1, 0, 1), -1);
    EXPECT_EQ(audio->playEffect("../outside.wav", false, 1, 0, 1), -1);
    audio->playBackgroundMusic("sfx/nothing.ogg", true);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_TRUE(log.contains("sfx/nothing.ogg"));
}

TEST_F(SdlAudioTest, withoutADeviceTheGameGetsASilentPlayer) {
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    // The value is copied before setenv, which may invalidate the pointer from getenv. Afterwards
    // the pointer only tells whether the variable was set at all, so an unset one is removed again
    // and not left empty.
    const std::string saved = previous ? previous : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    auto player = engine::createSdlAudio();
    if (previous) {
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    } else {
        unsetenv("SDL_AUDIODRIVER");
    }
    // Silent, and keeping no record of its calls: it plays for as long as the game runs.
    ASSERT_TRUE(std::dynamic_pointer_cast<engine::SilentAudio>(player));
    EXPECT_FALSE(std::dynamic_pointer_cast<engine::HeadlessAudio>(player));
    player->playBackgroundMusic("sfx/theme.wav", true);
    EXPECT_TRUE(player->isBackgroundMusicPlaying());  // the silent player keeps the state
}

}  // namespace
