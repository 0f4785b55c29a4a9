/*
 * Builds sound paths, checks the stored music and effect switches and hands the rest to the
 * engine's player. An effect goes through playEffect, which turns to playVoice when the plain file
 * is missing, and both give -1 if nothing is started. The theme methods and the effect methods
 * test the switches, but playBackgroundMusic does not, so code calling it directly must test
 * isMusicEnabled first.
 */
#include "frame/BreloAudio.h"

#include <cstdio>

#include "app/GlobalVar.h"
#include "engine/Audio.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Settings.h"

namespace {

constexpr float PITCH = 1.0f;
constexpr float PAN = 0.0f;
constexpr float GAIN = 1.0f;

engine::AudioPlayer& player() {
    return engine::Audio::player();
}

// Paths longer than the engine takes are cut, as a fixed buffer would.
std::string limited(std::string path) {
    // The cut is made after the extension is appended, so the limit holds for the full path.
    if (path.size() > BreloAudio::MAX_PATH) path.resize(BreloAudio::MAX_PATH);
    return path;
}

}  // namespace

bool BreloAudio::_autoLanguage = true;

bool BreloAudio::isMusicEnabled() {
    return engine::Settings::shared().getBool(KEY_MUSIC, true);
}

void BreloAudio::setMusicEnabled(bool enabled) {
    engine::Settings::shared().setBool(KEY_MUSIC, enabled);
}

bool BreloAudio::isEffectEnabled() {
    return engine::Settings::shared().getBool(KEY_EFFECT, true);
}

void BreloAudio::setEffectEnabled(bool enabled) {
    engine::Settings::shared().setBool(KEY_EFFECT, enabled);
}

void BreloAudio::playBackgroundMusic(const std::string& name, bool loop) {
    player().playBackgroundMusic(limited(name + EXTENSION), loop);
}

void BreloAudio::playMainTheme() {
    if (!isBackgroundMusicPlaying() && isMusicEnabled()) playBackgroundMusic(MAIN_THEME, true);
}

void BreloAudio::playGameTheme(int32_t first, int32_t last) {
    if (!isMusicEnabled()) return;
    // playMainTheme leaves running music alone, but here it is stopped first so that the game
    // theme replaces the menu theme.
    if (isBackgroundMusicPlaying()) stopBackgroundMusic();
    const int32_t n = engine::Random::shared().intInRange(first, last);
    char name[64];
    // snprintf never writes past the buffer. With n = 2 the name is "sfx/gameplay2", and
    // playBackgroundMusic adds the extension.
    std::snprintf(name, sizeof name, GAME_THEME_FORMAT, n);
    playBackgroundMusic(name, true);
}

void BreloAudio::stopBackgroundMusic() {
    player().stopBackgroundMusic();
}

bool BreloAudio::isBackgroundMusicPlaying() {
    return player().isBackgroundMusicPlaying();
}

void BreloAudio::pauseBackgroundMusic() {
    player().pauseBackgroundMusic();
}

void BreloAudio::resumeBackgroundMusic() {
    player().resumeBackgroundMusic();
}

int32_t BreloAudio::playEffect(const std::string& name, bool loop) {
    const std::string path = limited(name + EXTENSION);
    // The file test comes before the switch test, so a missing effect reaches playVoice, and may
    // be logged there, even with effects off. The path passed on already ends in ".ogg".
    if (_autoLanguage && !engine::FileUtils::isFileExist(path)) return playVoice(path);
    if (!isEffectEnabled()) return -1;
    return player().playEffect(path, loop, PITCH, PAN, GAIN);
}

std::string BreloAudio::voiceFolder(int32_t language) {
    if (language == 0 || language == 1) return VOICE_FOLDER_ID;
    return "";
}

int32_t BreloAudio::playVoice(const std::string& name) {
    const std::string folder = voiceFolder(GlobalVar::language);
    // "sfx/touch.ogg": the effect's folder goes (the slash stays), then the extension.
    std::string rest = name.size() > 3 ? name.substr(3) : std::string();
    // The extension is removed here because it is appended again below. For "sfx/touch.ogg" rest
    // is "/touch.ogg", 10 characters, and the first 6 are kept: "/touch". Names of three
    // characters or fewer leave rest empty.
    if (_autoLanguage && name.size() > 4 && name[name.size() - 4] == '.') {
        rest = rest.size() >= 4 ? rest.substr(0, rest.size() - 4) : std::string();
    }
    const std::string path = limited(folder + rest + EXTENSION);
    // A language without a voice folder fails here, before the path built from an empty folder can
    // be played.
    if (folder.empty() || !engine::FileUtils::isFileExist(path)) {
        engine::log("path/format salah");
        return -1;
    }
    if (!isEffectEnabled()) return -1;
    return player().playEffect(path, false, PITCH, PAN, GAIN);
}

void BreloAudio::stopAllEffects() {
    player().stopAllEffects();
}

void BreloAudio::pauseAllEffects() {
    player().pauseAllEffects();
}

void BreloAudio::resumeAllEffects() {
    player().resumeAllEffects();
}

void BreloAudio::end() {
    player().end();
}

void BreloAudio::toggleMusic(Theme theme) {
    // The click follows the effects switch, not the music switch changed below.
    playEffect(TOUCH);
    if (isMusicEnabled()) {
        setMusicEnabled(false);
        if (isBackgroundMusicPlaying()) stopBackgroundMusic();
        return;
    }
    // Must come before the theme starts, since both theme methods return without playing while the
    // switch is off.
    setMusicEnabled(true);
    if (theme == Theme::MAIN) {
        playMainTheme();
    } else {
        playGameTheme(1, 2);
    }
}

void BreloAudio::toggleEffect() {
    setEffectEnabled(!isEffectEnabled());
    playEffect(TOUCH);
}
