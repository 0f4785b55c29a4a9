/*
 * Plays one piece of music and a pool of cached effects through SDL_mixer's global state, which
 * open() sets up and the destructor tears down. Music is a single loaded piece with started and
 * paused flags kept beside it. An effect goes from file to cached chunk to a free channel, and the
 * channel remembers the id handed out, which is how isEffectPlaying() finds it again.
 */
#include "engine/sdl/SdlMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "engine/Log.h"

namespace engine {

std::unique_ptr<SdlMixer> SdlMixer::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("sound: no audio subsystem: %s", SDL_GetError());
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log("sound: no audio device: %s", Mix_GetError());
        Mix_Quit();
        // The audio subsystem stays initialised: quitting it waits for SDL's ALSA hot-plug
        // thread, up to a tenth of a second that would delay the game's first frame. It ends
        // with the process.
        return nullptr;
    }
    Mix_AllocateChannels(CHANNEL_COUNT);
    return std::unique_ptr<SdlMixer>(new SdlMixer());
}

SdlMixer::~SdlMixer() {
    // Channels must stop before their chunks are freed, and both chunks and music are freed while
    // the device is still open.
    Mix_HaltChannel(-1);
    freeMusic();
    for (auto& [file, chunk] : chunks_) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixer::freeMusic() {
    if (music_) {
        Mix_HaltMusic();
        Mix_FreeMusic(music_);
        music_ = nullptr;
    }
    // Forgetting the file as well means a load that fails afterwards leaves nothing that looks
    // loaded, so the next playMusic() tries again.
    musicFile_.clear();
    musicStarted_ = false;
    musicPaused_ = false;
}

void SdlMixer::playMusic(const std::filesystem::path& file, const std::string& name, bool loop) {
    if (file != musicFile_ || !music_) {
        freeMusic();
        std::error_code error;
        if (file.empty() || !std::filesystem::is_regular_file(file, error)) {
            log("sound: no music file %s", name.c_str());
            return;
        }
        music_ = Mix_LoadMUS(file.c_str());
        if (!music_) {
            log("sound: cannot load music %s: %s", name.c_str(), Mix_GetError());
            return;
        }
        musicFile_ = file;
    }
    // SDL_mixer counts -1 as endless; 0 plays music once, as it does for effects in playEffect().
    if (Mix_PlayMusic(music_, loop ? -1 : 0) != 0) {
        log("sound: cannot play music %s: %s", name.c_str(), Mix_GetError());
        musicStarted_ = false;
        return;
    }
    musicStarted_ = true;
    musicPaused_ = false;
}

void SdlMixer::stopMusic() {
    // The piece stays loaded, so playing the same file again skips the disk.
    Mix_HaltMusic();
    musicStarted_ = false;
    musicPaused_ = false;
}

void SdlMixer::pauseMusic() {
    // Without this guard a pause with no music started would set musicPaused_, and the flags would
    // disagree.
    if (!musicStarted_) return;
    Mix_PauseMusic();
    musicPaused_ = true;
}

void SdlMixer::resumeMusic() {
    if (!musicStarted_) return;
    Mix_ResumeMusic();
    musicPaused_ = false;
}

bool SdlMixer::isMusicPlaying() const {
    if (!musicStarted_) return false;
    return musicPaused_ || Mix_PlayingMusic() != 0;
}

// The returned chunk belongs to chunks_ and lives until the destructor. Failures are not cached,
// so a missing file is looked for again on each call.
Mix_Chunk* SdlMixer::chunkFor(const std::filesystem::path& file, const std::string& name) {
    auto found = chunks_.find(file);
    if (found != chunks_.end()) return found->second;
    std::error_code error;
    if (file.empty() || !std::filesystem::is_regular_file(file, error)) {
        log("sound: no effect file %s", name.c_str());
        return nullptr;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    if (!chunk) {
        log("sound: cannot load effect %s: %s", name.c_str(), Mix_GetError());
        return nullptr;
    }
    chunks_[file] = chunk;
    return chunk;
}

int32_t SdlMixer::playEffect(const std::filesystem::path& file, const std::string& name, bool loop,
                             float pan, float gain) {
    Mix_Chunk* chunk = chunkFor(file, name);
    if (!chunk) return -1;
    // Channel -1 asks for the first free one; when all are busy the call fails and no playing
    // effect is cut off.
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= CHANNEL_COUNT) {
        log("sound: no free channel for %s", name.c_str());
        return -1;
    }
    Mix_Volume(channel, static_cast<int>(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    const float p = std::clamp(pan, -1.0f, 1.0f);
    // The nearer side stays at full level and only the other fades: pan 0.5 gives right 255 (382.5
    // capped) and left 127, while pan 0 gives 255 on both.
    const auto right = static_cast<Uint8>(std::min(255.0f, 255.0f * (1.0f + p)));
    const auto left = static_cast<Uint8>(std::min(255.0f, 255.0f * (1.0f - p)));
    Mix_SetPanning(channel, left, right);
    const int32_t id = nextId_++;
    // Overwrites the id of the effect that used this channel before, so that older id now reads as
    // not playing.
    channelIds_[channel] = id;
    return id;
}

void SdlMixer::preloadEffect(const std::filesystem::path& file, const std::string& name) {
    chunkFor(file, name);
}

void SdlMixer::pauseAllEffects() {
    Mix_Pause(-1);
}

void SdlMixer::resumeAllEffects() {
    Mix_Resume(-1);
}

void SdlMixer::stopAllEffects() {
    Mix_HaltChannel(-1);
}

bool SdlMixer::isEffectPlaying(int32_t id) const {
    if (id < 0) return false;
    for (int channel = 0; channel < CHANNEL_COUNT; ++channel) {
        // Ids stay in the table after an effect ends, so the mixer is asked too. A paused channel
        // still counts as playing.
        if (channelIds_[channel] == id) return Mix_Playing(channel) != 0;
    }
    return false;
}

}  // namespace engine
