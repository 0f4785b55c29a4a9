#include "engine/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/SilentAudio.h"

namespace engine {

std::shared_ptr<SdlAudio> SdlAudio::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("SdlAudio: no audio subsystem: %s", SDL_GetError());
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log("SdlAudio: no audio device: %s", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(CHANNEL_COUNT);
    return std::shared_ptr<SdlAudio>(new SdlAudio());
}

SdlAudio::~SdlAudio() {
    end();
}

void SdlAudio::freeMusic() {
    if (music_) {
        Mix_HaltMusic();
        Mix_FreeMusic(music_);
        music_ = nullptr;
    }
    musicPath_.clear();
    musicStarted_ = false;
    musicPaused_ = false;
}

void SdlAudio::playBackgroundMusic(const std::string& path, bool loop) {
    if (ended_) return;
    if (path != musicPath_ || !music_) {
        freeMusic();
        const std::string full = FileUtils::fullPath(path).string();
        if (full.empty() || !FileUtils::isFileExist(path)) {
            log("SdlAudio: no music file %s", path.c_str());
            return;
        }
        music_ = Mix_LoadMUS(full.c_str());
        if (!music_) {
            log("SdlAudio: cannot load music %s: %s", path.c_str(), Mix_GetError());
            return;
        }
        musicPath_ = path;
    }
    if (Mix_PlayMusic(music_, loop ? -1 : 0) != 0) {
        log("SdlAudio: cannot play music %s: %s", path.c_str(), Mix_GetError());
        musicStarted_ = false;
        return;
    }
    musicStarted_ = true;
    musicPaused_ = false;
}

void SdlAudio::stopBackgroundMusic() {
    if (ended_) return;
    Mix_HaltMusic();
    musicStarted_ = false;
    musicPaused_ = false;
}

void SdlAudio::pauseBackgroundMusic() {
    if (ended_ || !musicStarted_) return;
    Mix_PauseMusic();
    musicPaused_ = true;
}

void SdlAudio::resumeBackgroundMusic() {
    if (ended_ || !musicStarted_) return;
    Mix_ResumeMusic();
    musicPaused_ = false;
}

bool SdlAudio::isBackgroundMusicPlaying() const {
    if (ended_ || !musicStarted_) return false;
    // A paused piece still counts as playing; a one-shot piece that ran out does not.
    return musicPaused_ || Mix_PlayingMusic() != 0;
}

Mix_Chunk* SdlAudio::chunkFor(const std::string& path) {
    auto found = chunks_.find(path);
    if (found != chunks_.end()) return found->second;
    const std::string full = FileUtils::fullPath(path).string();
    if (full.empty() || !FileUtils::isFileExist(path)) {
        log("SdlAudio: no effect file %s", path.c_str());
        return nullptr;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(full.c_str());
    if (!chunk) {
        log("SdlAudio: cannot load effect %s: %s", path.c_str(), Mix_GetError());
        return nullptr;
    }
    chunks_[path] = chunk;
    return chunk;
}

int32_t SdlAudio::playEffect(const std::string& path, bool loop, float /*pitch*/, float pan,
                             float gain) {
    // The mixer cannot change pitch; effects play at their recorded pitch.
    if (ended_) return -1;
    Mix_Chunk* chunk = chunkFor(path);
    if (!chunk) return -1;
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= CHANNEL_COUNT) {
        log("SdlAudio: no free channel for %s", path.c_str());
        return -1;
    }
    Mix_Volume(channel, static_cast<int>(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    // pan -1 is full left, 1 full right.
    const float p = std::clamp(pan, -1.0f, 1.0f);
    const auto right = static_cast<Uint8>(std::min(255.0f, 255.0f * (1.0f + p)));
    const auto left = static_cast<Uint8>(std::min(255.0f, 255.0f * (1.0f - p)));
    Mix_SetPanning(channel, left, right);
    const int32_t id = nextId_++;
    channelIds_[channel] = id;
    return id;
}

void SdlAudio::preloadEffect(const std::string& path) {
    if (!ended_) chunkFor(path);
}

void SdlAudio::pauseAllEffects() {
    if (!ended_) Mix_Pause(-1);
}

void SdlAudio::resumeAllEffects() {
    if (!ended_) Mix_Resume(-1);
}

void SdlAudio::stopAllEffects() {
    if (!ended_) Mix_HaltChannel(-1);
}

bool SdlAudio::isEffectPlaying(int32_t id) const {
    if (ended_ || id < 0) return false;
    for (int channel = 0; channel < CHANNEL_COUNT; ++channel) {
        if (channelIds_[channel] == id) return Mix_Playing(channel) != 0;
    }
    return false;
}

void SdlAudio::end() {
    if (ended_) return;
    Mix_HaltChannel(-1);
    freeMusic();
    for (auto& [path, chunk] : chunks_) Mix_FreeChunk(chunk);
    chunks_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ended_ = true;
}

std::shared_ptr<AudioPlayer> createSdlAudio() {
    if (std::shared_ptr<SdlAudio> audio = SdlAudio::open()) return audio;
    log("SdlAudio: playing without sound");
    return std::make_shared<SilentAudio>();
}

}  // namespace engine
