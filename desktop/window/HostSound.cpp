#include "desktop/window/HostSound.h"

#include "engine/Log.h"
#include "engine/ResourcePath.h"
#include "engine/sdl/SdlMixer.h"

namespace desktop {

namespace {
HostSound& self(void* user) {
    return *static_cast<HostSound*>(user);
}
}  // namespace

HostSound::HostSound(std::filesystem::path resourceDir)
    : resourceDir_(std::move(resourceDir)), mixer_(engine::SdlMixer::open()) {
    if (!mixer_) engine::log("sound: no audio device, playing without sound");
}

HostSound::~HostSound() = default;

std::filesystem::path HostSound::fileOf(const char* name) const {
    return name ? engine::resourcePath(resourceDir_, name) : std::filesystem::path();
}

bool HostSound::isEffectPlaying(int32_t id) const {
    return mixer_ && mixer_->isEffectPlaying(id);
}

bool HostSound::isMusicPlaying() const {
    return mixer_ && mixer_->isMusicPlaying();
}

void HostSound::fillHost(HalmaNuviHost& host) {
    host.user = this;
    host.playMusic = [](void* user, const char* path, int loop) {
        HostSound& sound = self(user);
        if (sound.mixer_) sound.mixer_->playMusic(sound.fileOf(path), path ? path : "", loop != 0);
    };
    host.stopMusic = [](void* user) {
        if (self(user).mixer_) self(user).mixer_->stopMusic();
    };
    host.pauseMusic = [](void* user) {
        if (self(user).mixer_) self(user).mixer_->pauseMusic();
    };
    host.resumeMusic = [](void* user) {
        if (self(user).mixer_) self(user).mixer_->resumeMusic();
    };
    host.playEffect = [](void* user, const char* path, int loop, float /*pitch*/, float pan,
                         float gain) -> int32_t {
        HostSound& sound = self(user);
        if (!sound.mixer_) return -1;
        return sound.mixer_->playEffect(sound.fileOf(path), path ? path : "", loop != 0, pan, gain);
    };
    host.pauseAllEffects = [](void* user) {
        if (self(user).mixer_) self(user).mixer_->pauseAllEffects();
    };
    host.resumeAllEffects = [](void* user) {
        if (self(user).mixer_) self(user).mixer_->resumeAllEffects();
    };
    host.stopAllEffects = [](void* user) {
        if (self(user).mixer_) self(user).mixer_->stopAllEffects();
    };
}

}  // namespace desktop
