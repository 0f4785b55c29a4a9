// The host's sound functions on SDL's dummy audio driver, and without any device.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "desktop/window/HostSound.h"
#include "engine/Log.h"

namespace {

// A short mono 16-bit WAV; the mixer reads WAV for both music and effects.
void writeWav(const std::filesystem::path& path) {
    // Integer division gives 5512 samples, a quarter of a second, so the sample data takes 11024
    // bytes.
    const uint32_t rate = 22050, samples = rate / 4;
    // The integers go out in the machine's own byte order, which matches WAV's little-endian
    // fields on a little-endian machine.
    auto put32 = [](std::ofstream& out, uint32_t v) { out.write(reinterpret_cast<char*>(&v), 4); };
    auto put16 = [](std::ofstream& out, uint16_t v) { out.write(reinterpret_cast<char*>(&v), 2); };
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36, plus the samples gives 11060.
    put32(out, 36 + samples * 2);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);
    put16(out, 1);
    put32(out, rate);
    put32(out, rate * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, samples * 2);
    // A ramp from 0 to 1960 that starts again every 50 samples, so the clip is a 441 Hz tone and
    // not silence.
    for (uint32_t i = 0; i < samples; ++i) put16(out, static_cast<uint16_t>((i % 50) * 40));
}

class HostSoundTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(dir / "content" / "sfx");
        writeWav(dir / "content" / "sfx" / "touch.wav");
        // A playable file beside the content folder: a refusal to play it comes from where it
        // lies, not from a missing file.
        writeWav(dir / "outside.wav");
        // The sink captures this fixture, so TearDown has to put the previous one back before the
        // fixture is gone.
        previousSink = engine::setLogSink([this](const std::string& line) { log.push_back(line); });
    }
    void TearDown() override {
        engine::setLogSink(previousSink);
        std::filesystem::remove_all(dir);
    }
    // The process id keeps test processes running at the same time out of each other's folders.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("hostsound-" + std::to_string(getpid()));
    std::vector<std::string> log;
    engine::LogSink previousSink;
};

TEST_F(HostSoundTest, theGamesSoundsPlayByResourceNameAndNeverFromOutside) {
    desktop::HostSound sound(dir / "content");
    ASSERT_TRUE(sound.audible());
    HalmaNuviHost host{};
    sound.fillHost(host);
    EXPECT_EQ(host.user, &sound);

    host.playMusic(host.user, "sfx/touch.wav", 1);
    EXPECT_TRUE(sound.isMusicPlaying());
    host.pauseMusic(host.user);
    EXPECT_TRUE(sound.isMusicPlaying());  // paused still counts as playing
    host.stopMusic(host.user);
    EXPECT_FALSE(sound.isMusicPlaying());

    // Looped, because the quarter-second clip could otherwise end by itself before the checks
    // below.
    const int32_t looped = host.playEffect(host.user, "sfx/touch.wav", 1, 1, -0.5f, 0.5f);
    EXPECT_GT(looped, 0);
    EXPECT_TRUE(sound.isEffectPlaying(looped));
    host.pauseAllEffects(host.user);
    EXPECT_TRUE(sound.isEffectPlaying(looped));
    host.resumeAllEffects(host.user);
    host.stopAllEffects(host.user);
    EXPECT_FALSE(sound.isEffectPlaying(looped));

    for (const char* name :
         std::vector<const char*>{"sfx/missing.wav", "../outside.wav", "", nullptr}) {
        SCOPED_TRACE(name ? name : "null");
        EXPECT_EQ(host.playEffect(host.user, name, 0, 1, 0, 1), -1);
    }
    // An absolute path needs its own check: std::filesystem's / operator drops the left side when
    // the right side is absolute.
    const std::string outside = (dir / "outside.wav").string();
    EXPECT_EQ(host.playEffect(host.user, outside.c_str(), 0, 1, 0, 1), -1);
}

TEST_F(HostSoundTest, withoutASoundCardNothingPlaysAndTheLogSaysSoOnce) {
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    // Copied, since the setenv below may invalidate the pointer getenv returned.
    const std::string saved = previous ? previous : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        desktop::HostSound sound(dir / "content");
        // The driver name matters only while the sound is constructed, so the environment is put
        // back at once for the tests that follow.
        if (previous) {
            setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
        } else {
            unsetenv("SDL_AUDIODRIVER");
        }
        EXPECT_FALSE(sound.audible());
        HalmaNuviHost host{};
        sound.fillHost(host);
        host.playMusic(host.user, "sfx/touch.wav", 1);
        EXPECT_EQ(host.playEffect(host.user, "sfx/touch.wav", 0, 1, 0, 1), -1);
        host.stopAllEffects(host.user);
    }
    // Counted after the sound is destroyed, so one line has to cover construction, both refused
    // plays, the stop and the destructor.
    int saying = 0;
    for (const std::string& line : log) saying += line.find("without sound") != std::string::npos;
    EXPECT_EQ(saying, 1);
}

}  // namespace
