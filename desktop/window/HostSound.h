#pragma once
// The host's sound functions of the game library over SDL_mixer (engine/sdl/SdlMixer.h): the
// game names sounds by resource name ("sfx/touch.ogg"), found under the content folder; a name
// that leaves the folder plays nothing. A machine without a sound card plays nothing and says
// so once in the log; the game keeps its own sound state either way.
//
// The host table has one `user` for all its functions: a host that has other services too joins
// this table with theirs (desktop/host/JoinedHost.h).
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

    // Sets playMusic ... stopAllEffects, with user = this; the table must not outlive this.
    void fillHost(HalmaNuviHost& host);

    // The host table's sound functions. Names are resource names; null plays nothing. The mixer
    // cannot change pitch: effects play at their recorded pitch.
    void playMusic(const char* name, bool loop);
    void stopMusic();
    void pauseMusic();
    void resumeMusic();
    // The effect's id, or -1 when nothing plays.
    int32_t playEffect(const char* name, bool loop, float pan, float gain);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();

    // An audio device is open.
    bool audible() const { return mixer_ != nullptr; }
    bool isMusicPlaying() const;
    // True while the effect with that id still sounds (tests).
    bool isEffectPlaying(int32_t id) const;

  private:
    static HostSound& self(void* user) { return *static_cast<HostSound*>(user); }
    std::filesystem::path fileOf(const char* name) const;

    std::filesystem::path resourceDir_;
    std::unique_ptr<engine::SdlMixer> mixer_;
};

}  // namespace desktop
