#pragma once
// The host's sound functions of the game library over SDL_mixer (engine/sdl/SdlMixer.h): the
// game names sounds by resource name ("sfx/touch.ogg"), found under the content folder; a name
// that leaves the folder plays nothing. A machine without a sound card plays nothing and says
// so once in the log; the game keeps its own sound state either way.
#include <cstdint>
#include <filesystem>
#include <memory>

#include "embed/halma_nuvi.h"

namespace engine {
class SdlMixer;
}

namespace desktop {

class HostSound {
  public:
    // Opens the audio device.
    explicit HostSound(std::filesystem::path resourceDir);
    ~HostSound();
    HostSound(const HostSound&) = delete;
    HostSound& operator=(const HostSound&) = delete;

    // Sets playMusic ... stopAllEffects, with user = this; the host table must not outlive this.
    void fillHost(HalmaNuviHost& host);
    // An audio device is open.
    bool audible() const { return mixer_ != nullptr; }
    // True while the effect with that id still sounds (tests).
    bool isEffectPlaying(int32_t id) const;
    bool isMusicPlaying() const;

  private:
    std::filesystem::path fileOf(const char* name) const;

    std::filesystem::path resourceDir_;
    std::unique_ptr<engine::SdlMixer> mixer_;
};

}  // namespace desktop
