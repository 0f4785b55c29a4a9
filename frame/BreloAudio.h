#pragma once
// The game's only way to make sound, over the engine's audio player. It adds the player's two
// switches kept in the stored settings ("MUSIC", "EFFECT", both on when absent), the naming of
// sound files (names come without extension, ".ogg" is appended) and a spoken variant from the
// voice folder for an effect whose plain file is missing. It also chooses the background theme.
#include <cstdint>
#include <string>

class BreloAudio {
  public:
    BreloAudio() = delete;

    static constexpr const char* KEY_MUSIC = "MUSIC";
    static constexpr const char* KEY_EFFECT = "EFFECT";
    static constexpr const char* EXTENSION = ".ogg";
    static constexpr const char* VOICE_FOLDER_ID = "sfx/voices_id";
    static constexpr const char* MAIN_THEME = "sfx/theme";
    static constexpr const char* GAME_THEME_FORMAT = "sfx/gameplay%d";
    static constexpr const char* TOUCH = "sfx/touch";
    // Longest full path handed to the engine.
    static constexpr std::size_t MAX_PATH = 1023;

    // When true an effect whose file is missing is looked up in the voice folder.
    static bool _autoLanguage;

    // ---- Switches ----
    static bool isMusicEnabled();
    static void setMusicEnabled(bool enabled);
    static bool isEffectEnabled();
    static void setEffectEnabled(bool enabled);

    // ---- Music ----
    // Plays name + ".ogg" on the music channel whatever the switch (callers look at it).
    static void playBackgroundMusic(const std::string& name, bool loop);
    // The menu theme, unless music is off or something already plays (so it never restarts).
    static void playMainTheme();
    // With music on: stops what plays and starts one of "sfx/gameplay<first..last>" at random.
    static void playGameTheme(int32_t first, int32_t last);
    static void stopBackgroundMusic();
    static bool isBackgroundMusicPlaying();
    static void pauseBackgroundMusic();
    static void resumeBackgroundMusic();

    // ---- Effects ----
    // The effect's id, or -1 when nothing plays (effects off, or no file and no voice variant).
    static int32_t playEffect(const std::string& name, bool loop = false);
    // The voice-folder variant of an effect path ("sfx/touch.ogg" -> "sfx/voices_id/touch.ogg"),
    // played once; -1 and "path/format salah" in the log when it does not exist.
    static int32_t playVoice(const std::string& name);
    static void stopAllEffects();
    static void pauseAllEffects();
    static void resumeAllEffects();
    // Shuts the player down (the game is ending).
    static void end();

    // ---- Switch buttons (settings and pause dialogs) ----
    // Music button: click, then music off (stopping it) or on (starting the screen's theme).
    enum class Theme { MAIN, GAME };
    static void toggleMusic(Theme theme);
    // Effects button: the switch flips first, so the click is heard only when turned on.
    static void toggleEffect();

    // The voice folder for a language; empty for languages without one.
    static std::string voiceFolder(int32_t language);
};
