#pragma once
// The host's sound functions of the game library over SDL_mixer (engine/sdl/SdlMixer.h): the
// game names sounds by resource name ("sfx/touch.ogg"), found under the content folder; a name
// that leaves the folder plays nothing. A machine without a sound card plays nothing and says
// so once in the log; the game keeps its own sound state either way.
//
// The host table has one `user` for all its functions. A host whose table serves only the sound
// calls fillHost(host) (user = this); one that shares the table with other services fills the
// sound functions with a function that finds the sound from that user:
//
//   static desktop::HostSound& soundOf(void* user) { return static_cast<App*>(user)->sound; }
//   desktop::HostSound::fillFunctions<&soundOf>(host);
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
    // Sets them with whatever user the table has; FIND turns it into the sound.
    template <HostSound& (*FIND)(void* user)>
    static void fillFunctions(HalmaNuviHost& host);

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

template <HostSound& (*FIND)(void* user)>
void HostSound::fillFunctions(HalmaNuviHost& host) {
    host.playMusic = [](void* user, const char* path, int loop) {
        FIND(user).playMusic(path, loop != 0);
    };
    host.stopMusic = [](void* user) { FIND(user).stopMusic(); };
    host.pauseMusic = [](void* user) { FIND(user).pauseMusic(); };
    host.resumeMusic = [](void* user) { FIND(user).resumeMusic(); };
    host.playEffect = [](void* user, const char* path, int loop, float /*pitch*/, float pan,
                         float gain) { return FIND(user).playEffect(path, loop != 0, pan, gain); };
    host.pauseAllEffects = [](void* user) { FIND(user).pauseAllEffects(); };
    host.resumeAllEffects = [](void* user) { FIND(user).resumeAllEffects(); };
    host.stopAllEffects = [](void* user) { FIND(user).stopAllEffects(); };
}

}  // namespace desktop
