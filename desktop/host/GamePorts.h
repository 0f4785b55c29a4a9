#pragma once
// How the desktop's host services reach the game: its callbacks by name, the host's stored
// settings and the notices drawn over it. DesktopServices gives the real ones, over the game
// library (LibraryPorts.h); tests give a recording sink, a map and a recording overlay.
#include <string>
#include <vector>

#include "embed/halma_nuvi.h"
#include "engine/StaticCall.h"

namespace desktop {

// One of the game's JNI callbacks, as a phone's Java part calls it ("com/brelolab/wrapper/
// ZividezaRoruvi", "onMessageReceived", its parameters in order: bool, int or string). The game
// runs it at the start of its next step.
class GameCallbacks {
  public:
    virtual ~GameCallbacks() = default;
    virtual void deliver(const char* classPath, const char* method,
                         const std::vector<engine::JValue>& args) = 0;
};

// The host's own settings ("desktop.*"), kept in the game's settings file.
class HostSettingsStore {
  public:
    virtual ~HostSettingsStore() = default;
    virtual bool getBool(const std::string& key, bool fallback) const = 0;
    virtual std::string getString(const std::string& key,
                                  const std::string& fallback = "") const = 0;
    virtual void setBool(const std::string& key, bool value) = 0;
};

// What the host draws over the game. The items' text pointers are only read during show().
class HostOverlay {
  public:
    virtual ~HostOverlay() = default;
    // Surface pixels per design unit (the game passes some positions in pixels).
    virtual float scale() const = 0;
    // Replaces what is drawn; the caller only calls it when the items changed.
    virtual void show(const std::vector<HalmaNuviOverlayItem>& items) = 0;
};

}  // namespace desktop
