/*
 * Connects the game's sound callbacks to an SDL mixer. The callbacks find their object through the
 * host's user pointer and forward to the methods below, which turn resource names into files. The
 * mixer is optional: without an audio device, commands do nothing and queries answer false.
 */
#include "desktop/window/HostSound.h"

#include "engine/Log.h"
#include "engine/ResourcePath.h"
#include "engine/sdl/SdlMixer.h"

namespace desktop {

HostSound::HostSound(std::filesystem::path resourceDir)
    : resourceDir_(std::move(resourceDir)), mixer_(engine::SdlMixer::open()) {
    if (!mixer_) engine::log("sound: no audio device, playing without sound");
}

HostSound::~HostSound() = default;

void HostSound::fillHost(HalmaNuviHost& host) {
    // The host keeps a bare pointer, so this object must stay at the same address for as long as
    // the callbacks may be called. The lambdas capture nothing because they must convert to C
    // function pointers.
    host.user = this;
    host.playMusic = [](void* user, const char* path, int loop) {
        self(user).playMusic(path, loop != 0);
    };
    host.stopMusic = [](void* user) { self(user).stopMusic(); };
    host.pauseMusic = [](void* user) { self(user).pauseMusic(); };
    host.resumeMusic = [](void* user) { self(user).resumeMusic(); };
    // Pitch is accepted but dropped, so effects play the same whatever value the game passes.
    host.playEffect = [](void* user, const char* path, int loop, float /*pitch*/, float pan,
                         float gain) { return self(user).playEffect(path, loop != 0, pan, gain); };
    host.pauseAllEffects = [](void* user) { self(user).pauseAllEffects(); };
    host.resumeAllEffects = [](void* user) { self(user).resumeAllEffects(); };
    host.stopAllEffects = [](void* user) { self(user).stopAllEffects(); };
}

std::filesystem::path HostSound::fileOf(const char* name) const {
    // A null name gives an empty path instead of reaching the resolver.
    return name ? engine::resourcePath(resourceDir_, name) : std::filesystem::path();
}

void HostSound::playMusic(const char* name, bool loop) {
    if (mixer_) mixer_->playMusic(fileOf(name), name ? name : "", loop);
}

void HostSound::stopMusic() {
    if (mixer_) mixer_->stopMusic();
}

void HostSound::pauseMusic() {
    if (mixer_) mixer_->pauseMusic();
}

void HostSound::resumeMusic() {
    if (mixer_) mixer_->resumeMusic();
}

int32_t HostSound::playEffect(const char* name, bool loop, float pan, float gain) {
    // Without a mixer there is no effect to identify, so the answer is -1.
    if (!mixer_) return -1;
    return mixer_->playEffect(fileOf(name), name ? name : "", loop, pan, gain);
}

void HostSound::pauseAllEffects() {
    if (mixer_) mixer_->pauseAllEffects();
}

void HostSound::resumeAllEffects() {
    if (mixer_) mixer_->resumeAllEffects();
}

void HostSound::stopAllEffects() {
    if (mixer_) mixer_->stopAllEffects();
}

bool HostSound::isMusicPlaying() const {
    // Stays false without a mixer, even right after playMusic.
    return mixer_ && mixer_->isMusicPlaying();
}

bool HostSound::isEffectPlaying(int32_t id) const {
    return mixer_ && mixer_->isEffectPlaying(id);
}

}  // namespace desktop
