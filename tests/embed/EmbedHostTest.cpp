// The game played through its C interface alone, as a phone's host or the desktop's drives it.
#include <algorithm>
#include <set>

#include "EmbedFixture.h"

namespace embedtest {
namespace {

using EmbedHostTest = EmbedFixture;

// Screen positions (design units, origin bottom-left) on the 1366 x 768 screen.
constexpr float PLAY_X = 683, PLAY_Y = 288;          // the menu's play button
constexpr float NEW_GAME_X = 448, NEW_GAME_Y = 407;  // New game on the play-mode choice
constexpr float SEAT0_X = 683, SEAT0_Y = 663;        // star point 0 on the player selection
constexpr float SEAT3_X = 683, SEAT3_Y = 106;        // star point 3
constexpr float START_X = 683, START_Y = 384;        // the selection's play button
constexpr float SETTINGS_X = 525, SETTINGS_Y = 64;   // the menu's settings button
constexpr float MUSIC_X = 769, MUSIC_Y = 383;        // the settings dialog's music switch

constexpr int32_t RESULT_DIALOG = 3;  // the offline play scene's result dialog

TEST_F(EmbedHostTest, TwoComputerSeatsPlayAGameFromTheSplashToTheResultByTouches) {
    create();
    advance(1.0 / 60);
    EXPECT_STREQ(status().screen, "SceneSplash");
    ASSERT_TRUE(reachScreen("SceneMenu", 10)) << screen();
    advance(1.0);
    tap(PLAY_X, PLAY_Y);
    ASSERT_TRUE(reachScreen("DialogPlaySelects", 3)) << screen();
    advance(1.0);
    tap(NEW_GAME_X, NEW_GAME_Y);
    ASSERT_TRUE(reachScreen("ScenePlayerSelects", 3)) << screen();
    advance(1.0);
    // One tap makes a seat the computer's.
    tap(SEAT0_X, SEAT0_Y);
    advance(0.6);
    tap(SEAT3_X, SEAT3_Y);
    advance(0.6);
    tap(START_X, START_Y);
    ASSERT_TRUE(reachScreen("ScenePlayOff", 3)) << screen();
    EXPECT_TRUE(
        advanceUntil([](const HalmaNuviStatus& s) { return s.dialog == RESULT_DIALOG; }, 3600))
        << "the game did not end within an hour of game time";

    // Every screen told the host's analytics about itself through the static-call function.
    for (const char* name :
         {"SceneSplash", "SceneMenu", "DialogPlaySelects", "ScenePlayerSelects", "ScenePlayOff"}) {
        EXPECT_TRUE(host_.called(std::string("com/brelolab/library/FirebaseWrapper.logScreen "
                                             "(Ljava/lang/String;)V ") +
                                 name))
            << name;
    }
}

TEST_F(EmbedHostTest, AFrameShowsTheMenuAndTheSameFrameDrawsTheSamePixels) {
    create();
    ASSERT_TRUE(reachScreen("SceneMenu", 10));
    advance(1.0);
    const std::vector<uint8_t> first = frame();
    const std::vector<uint8_t> again = frame();
    EXPECT_EQ(first, again) << "drawing does not tick the game";

    // Opaque everywhere, and a picture rather than a fill: many colours.
    std::set<uint32_t> colours;
    for (size_t i = 0; i < first.size(); i += 4) {
        ASSERT_EQ(first[i + 3], 255) << "pixel " << i / 4;
        colours.insert(first[i] << 16 | first[i + 1] << 8 | first[i + 2]);
    }
    EXPECT_GT(colours.size(), 500u);

    // Rows land `stride` bytes apart and the bytes between them are left alone.
    const int stride = WIDTH * 4 + 16;
    std::vector<uint8_t> padded(static_cast<size_t>(stride) * HEIGHT, 0xAB);
    ASSERT_EQ(halma_nuvi_render(game_, padded.data(), WIDTH, HEIGHT, stride), HALMA_NUVI_OK);
    for (int y : {0, HEIGHT / 2, HEIGHT - 1}) {
        EXPECT_TRUE(std::equal(first.begin() + y * WIDTH * 4, first.begin() + (y + 1) * WIDTH * 4,
                               padded.begin() + y * stride))
            << "row " << y;
        EXPECT_EQ(padded[y * stride + WIDTH * 4], 0xAB) << "row " << y;
    }

    // A resized surface takes frames of its own size only.
    ASSERT_EQ(halma_nuvi_resize(game_, 683, 384), HALMA_NUVI_OK);
    std::vector<uint8_t> small(683u * 384u * 4u);
    EXPECT_EQ(halma_nuvi_render(game_, padded.data(), WIDTH, HEIGHT, WIDTH * 4),
              HALMA_NUVI_ERROR_ARGUMENT);
    ASSERT_EQ(halma_nuvi_render(game_, small.data(), 683, 384, 683 * 4), HALMA_NUVI_OK);
    // The same picture at half the size: the centre pixel matches the big frame's.
    const size_t bigCentre = (static_cast<size_t>(HEIGHT / 2) * WIDTH + WIDTH / 2) * 4;
    const size_t smallCentre = (192u * 683u + 341u) * 4;
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(small[smallCentre + c], first[bigCentre + c], 40) << "channel " << c;
    }
}

TEST_F(EmbedHostTest, ASurfaceOfAnotherShapeShowsTheSameAreaWithBarsAndTouchesFollowIt) {
    create();
    ASSERT_TRUE(reachScreen("SceneMenu", 10));
    advance(1.0);
    const std::vector<uint8_t> wide = frame();
    // Twice as tall as the game's shape: the 1366 x 768 area fills the width, with bars of 384
    // pixels above and below.
    constexpr int TALL = HEIGHT * 2;
    ASSERT_EQ(halma_nuvi_resize(game_, WIDTH, TALL), HALMA_NUVI_OK);
    std::vector<uint8_t> tall(static_cast<size_t>(WIDTH) * TALL * 4, 0x55);
    ASSERT_EQ(halma_nuvi_render(game_, tall.data(), WIDTH, TALL, WIDTH * 4), HALMA_NUVI_OK);
    auto at = [](const std::vector<uint8_t>& pixels, int x, int y) {
        const size_t i = (static_cast<size_t>(y) * WIDTH + x) * 4;
        return std::vector<int>{pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    };
    EXPECT_EQ(at(tall, 10, 10), (std::vector<int>{0, 0, 0, 255})) << "the bar above";
    EXPECT_EQ(at(tall, WIDTH - 10, TALL - 10), (std::vector<int>{0, 0, 0, 255})) << "the bar below";
    // The picture sits between the bars, pixel for pixel the wide frame's: the sky's corner.
    EXPECT_EQ(at(tall, 30, HEIGHT / 2 + 30), at(wide, 30, 30));

    // A tap on the play button where it is drawn now opens the play modes.
    tap(PLAY_X, PLAY_Y - HEIGHT / 2);
    EXPECT_TRUE(reachScreen("DialogPlaySelects", 3)) << screen();
}

TEST_F(EmbedHostTest, TheFirstFingerIsFollowedAndTheBackKeyClosesTheDialog) {
    create();
    ASSERT_TRUE(reachScreen("SceneMenu", 10));
    advance(1.0);
    // A second finger that comes and goes while the first is down is not seen.
    ASSERT_EQ(halma_nuvi_touch(game_, HALMA_NUVI_TOUCH_BEGAN, 10, SETTINGS_X, HEIGHT - SETTINGS_Y),
              HALMA_NUVI_OK);
    ASSERT_EQ(halma_nuvi_touch(game_, HALMA_NUVI_TOUCH_BEGAN, 11, PLAY_X, HEIGHT - PLAY_Y),
              HALMA_NUVI_OK);
    ASSERT_EQ(halma_nuvi_touch(game_, HALMA_NUVI_TOUCH_ENDED, 11, PLAY_X, HEIGHT - PLAY_Y),
              HALMA_NUVI_OK);
    ASSERT_EQ(halma_nuvi_touch(game_, HALMA_NUVI_TOUCH_ENDED, 10, SETTINGS_X, HEIGHT - SETTINGS_Y),
              HALMA_NUVI_OK);
    advance(1.2);
    EXPECT_STREQ(status().screen, "SceneMenu") << "the play button's finger was ignored";
    EXPECT_NE(status().dialog, 0) << "the settings dialog is up";

    ASSERT_EQ(halma_nuvi_back(game_), HALMA_NUVI_OK);
    advance(1.0);
    EXPECT_EQ(status().dialog, 0);

    // A cancelled finger presses nothing, and the next finger is followed again.
    ASSERT_EQ(halma_nuvi_touch(game_, HALMA_NUVI_TOUCH_BEGAN, 12, PLAY_X, HEIGHT - PLAY_Y),
              HALMA_NUVI_OK);
    ASSERT_EQ(halma_nuvi_touch(game_, HALMA_NUVI_TOUCH_CANCELLED, 12, 0, 0), HALMA_NUVI_OK);
    advance(1.5);
    EXPECT_STREQ(status().screen, "SceneMenu");
    tap(PLAY_X, PLAY_Y, 13);
    EXPECT_TRUE(reachScreen("DialogPlaySelects", 3));
}

TEST_F(EmbedHostTest, TheBackgroundStopsTheFrameLoopAndTheMusicAndKeepsTheSettings) {
    create();
    ASSERT_TRUE(reachScreen("SceneMenu", 10));
    advance(0.5);
    HalmaNuviStatus before = status();
    ASSERT_TRUE(before.musicPlaying);
    ASSERT_FALSE(before.musicPaused);
    host_.sounds.clear();

    ASSERT_EQ(halma_nuvi_background(game_), HALMA_NUVI_OK);
    ASSERT_EQ(halma_nuvi_background(game_), HALMA_NUVI_OK);  // said twice: one pause
    HalmaNuviStatus away = status();
    EXPECT_FALSE(away.running);
    EXPECT_TRUE(away.musicPaused);
    EXPECT_TRUE(away.effectsPaused);
    advance(2.0);
    EXPECT_EQ(status().gameTime, away.gameTime) << "no game time passes in the background";

    ASSERT_EQ(halma_nuvi_foreground(game_), HALMA_NUVI_OK);
    HalmaNuviStatus back = status();
    EXPECT_TRUE(back.running);
    EXPECT_TRUE(back.musicPlaying);
    EXPECT_FALSE(back.musicPaused);
    EXPECT_FALSE(back.effectsPaused);
    EXPECT_EQ(host_.sounds, (std::vector<std::string>{"pauseEffects", "pauseMusic", "resumeEffects",
                                                      "resumeMusic"}));
    advance(0.5);
    EXPECT_GT(status().gameTime, away.gameTime);
}

TEST_F(EmbedHostTest, MusicSwitchedOffStaysOffAcrossTheBackgroundAndANewGame) {
    create();
    ASSERT_TRUE(reachScreen("SceneMenu", 10));
    advance(1.0);
    tap(SETTINGS_X, SETTINGS_Y);
    advance(1.2);
    tap(MUSIC_X, MUSIC_Y);
    advance(0.5);
    ASSERT_FALSE(status().musicPlaying) << "the switch stopped the music";
    ASSERT_EQ(halma_nuvi_back(game_), HALMA_NUVI_OK);
    advance(1.0);

    ASSERT_EQ(halma_nuvi_background(game_), HALMA_NUVI_OK);
    ASSERT_EQ(halma_nuvi_foreground(game_), HALMA_NUVI_OK);
    advance(0.5);
    EXPECT_FALSE(status().musicPlaying) << "coming back does not start music the player stopped";

    ASSERT_EQ(halma_nuvi_destroy(game_), HALMA_NUVI_OK);
    game_ = nullptr;
    ASSERT_TRUE(std::filesystem::exists(profile_ / "settings.ini"));
    create();
    ASSERT_TRUE(reachScreen("SceneMenu", 10));
    advance(1.0);
    EXPECT_FALSE(status().musicPlaying) << "the switch was kept in the profile";
}

TEST_F(EmbedHostTest, BackTwiceOnTheMenuEndsTheGameAndTheStepSaysSo) {
    create();
    ASSERT_TRUE(reachScreen("SceneMenu", 10));
    advance(1.0);
    ASSERT_EQ(halma_nuvi_back(game_), HALMA_NUVI_OK);
    advance(0.5);
    ASSERT_EQ(halma_nuvi_back(game_), HALMA_NUVI_OK);
    int result = HALMA_NUVI_OK;
    for (int i = 0; i < 60 && result == HALMA_NUVI_OK; ++i)
        result = halma_nuvi_step(game_, 1.0 / 60);
    EXPECT_EQ(result, HALMA_NUVI_ENDED);
    EXPECT_TRUE(status().ended);
    EXPECT_FALSE(status().musicPlaying) << "the game's exit ends the sound";
    EXPECT_EQ(halma_nuvi_step(game_, 1.0 / 60), HALMA_NUVI_ENDED) << "and stays ended";
}

}  // namespace
}  // namespace embedtest
