#pragma once
// The ports of GamePorts.h over the running game library (embed/halma_nuvi.h). Each is attached
// to the game after halma_nuvi_create and detached before halma_nuvi_destroy; while detached,
// deliveries and overlays are dropped (and logged) and settings answer their fallbacks.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "desktop/host/GamePorts.h"

namespace desktop {

class LibraryCallbacks : public GameCallbacks {
  public:
    void attach(HalmaNuvi* game) { game_ = game; }
    void deliver(const char* classPath, const char* method,
                 const std::vector<engine::JValue>& args) override;

  private:
    HalmaNuvi* game_ = nullptr;
};

// The host's settings are read once, at attach: the game takes no calls from inside its own
// step, where the host's static calls ask for them. Writes are kept and stored by flush(), which
// the host calls between steps.
class LibrarySettings : public HostSettingsStore {
  public:
    struct Key {
        const char* name;
        HalmaNuviType type;  // BOOLEAN or STRING
    };
    explicit LibrarySettings(std::vector<Key> keys) : keys_(std::move(keys)) {}

    void attach(HalmaNuvi* game);
    void flush();

    bool getBool(const std::string& key, bool fallback) const override;
    std::string getString(const std::string& key, const std::string& fallback) const override;
    void setBool(const std::string& key, bool value) override;

  private:
    std::vector<Key> keys_;
    HalmaNuvi* game_ = nullptr;
    std::map<std::string, engine::JValue> values_;
    std::map<std::string, bool> unsaved_;
};

class LibraryOverlay : public HostOverlay {
  public:
    // `touched` hears the id of an item a touch began on (from inside the game's touch call).
    explicit LibraryOverlay(std::function<void(int32_t id)> touched)
        : touched_(std::move(touched)) {}
    void attach(HalmaNuvi* game) { game_ = game; }
    float scale() const override;
    void show(const std::vector<HalmaNuviOverlayItem>& items) override;

  private:
    static void onTouched(void* user, int32_t id);
    std::function<void(int32_t)> touched_;
    HalmaNuvi* game_ = nullptr;
};

// The game's settings notices (a damaged settings file set aside, a write that failed), oldest
// first, each handed to `show` once.
void takeSettingsNotices(HalmaNuvi* game, const std::function<void(const std::string&)>& show);

}  // namespace desktop
