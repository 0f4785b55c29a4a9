#pragma once
// The desktop's stand-in for the phone's Java host classes, all but the nearby component, for a
// host of the game library: it answers the game's static calls from a registry and reaches the
// game only through the ports of GamePorts.h.
//
//   toasts        drawn over the game as a rounded box near the bottom, and logged
//   analytics     the debug log only; nothing leaves the machine
//   ads           none: every query answers false and nothing is shown
//   rate, more games, mail   the system's opener with the address from the settings
//   Facebook      a local stand-in: login succeeds on the next frame with the first name from a
//                 setting or the account; share shows a toast; the login button is a small
//                 "Log out" button drawn over the game
//   Google services, location permission and setting   yes, each switchable off by a setting
//
// Static calls arrive on the game's thread from inside a step, where the game takes no calls:
// what the phone would answer later is kept and handed to the game by frame(), before the next
// step, which runs it at its start.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "desktop/host/GamePorts.h"
#include "desktop/host/ToastQueue.h"
#include "engine/OpenUrl.h"
#include "engine/StaticCall.h"

namespace desktop {

class HostStandIn {
  public:
    // The overlay items' ids.
    static constexpr int32_t TOAST_ITEM = 1;
    static constexpr int32_t LOGOUT_ITEM = 2;

    // Neither is owned; both outlive the stand-in.
    HostStandIn(engine::UrlOpener& opener, HostSettingsStore& settings);

    // Registers every host method but the nearby class's.
    void install(engine::StaticCallRegistry& registry);

    // Once a frame, before the game's step: the answers kept since the last frame go to the
    // game, the toasts' clock moves by dt, and the overlay is shown again when it changed.
    void frame(double dt, GameCallbacks& game, HostOverlay& overlay);
    // A touch began on one of the overlay's items.
    void touched(int32_t id);

    // What is drawn now; `scale` is the surface's pixels per design unit.
    std::vector<HalmaNuviOverlayItem> overlayItems(float scale) const;

    ToastQueue& toasts() { return toasts_; }
    bool isLoggedIn() const { return loggedIn_; }
    const std::string& firstName() const { return firstName_; }
    bool isLoginButtonShown() const { return loginButtonShown_; }

    // The name the stand-in logs in with: the setting, else the account's full name's first
    // word, else the login name.
    std::string localFirstName() const;

  private:
    using Answer = std::function<void(GameCallbacks&)>;
    void registerGeneral(engine::StaticCallRegistry& registry);
    void registerAds(engine::StaticCallRegistry& registry);
    void registerAnalytics(engine::StaticCallRegistry& registry);
    void registerFacebook(engine::StaticCallRegistry& registry);
    void registerGoogleServices(engine::StaticCallRegistry& registry);
    void answerNextFrame(Answer answer);
    void openSetting(const char* key, const char* fallback);

    engine::UrlOpener& opener_;
    HostSettingsStore& settings_;
    ToastQueue toasts_;
    std::vector<Answer> pending_;

    bool loggedIn_ = false;
    std::string firstName_;
    bool loginButtonShown_ = false;
    int32_t loginButtonX_ = 0;  // surface pixels from the centre, downwards, as the game passes
    int32_t loginButtonY_ = 0;

    // What the overlay last showed, to show it again only when it changes.
    std::vector<HalmaNuviOverlayItem> shownItems_;
    std::vector<std::string> shownTexts_;
    bool everShown_ = false;
};

}  // namespace desktop
