#pragma once
// The desktop's stand-in for the phone's Java host: answers every host class the game calls
// (host/HostClasses.h) but the nearby component, through the static-call facility.
//
//   toasts        drawn over the game as a rounded box near the bottom, and logged
//   analytics     the debug log only; nothing leaves the machine
//   ads           none: every query answers false and nothing is shown
//   rate, more games, mail   the system's opener with the address from the settings
//   Facebook      a local stand-in: login succeeds on the next frame with the first name from a
//                 setting or the account; share shows a toast; the login button is a small
//                 "Log out" button drawn here
//   Google services, location permission and setting   yes, each switchable off by a setting
//
// Everything runs on the engine's thread; answers the phone would give later arrive at the start
// of the next frame.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "desktop/host/ToastQueue.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/OpenUrl.h"
#include "engine/RefPtr.h"
#include "engine/StaticCall.h"

namespace desktop {

class DesktopHost : public engine::Director::Overlay {
  public:
    explicit DesktopHost(std::shared_ptr<engine::UrlOpener> opener);
    ~DesktopHost() override;

    // Registers every host method; draws over the director's scene and hears touches first.
    void install(engine::StaticCallRegistry& registry, engine::Director& director);
    // Leaves the director (the registry's classes stay until removed).
    void uninstall();

    ToastQueue& toasts() { return toasts_; }
    bool isLoggedIn() const { return loggedIn_; }
    const std::string& firstName() const { return firstName_; }
    bool isLoginButtonShown() const { return loginButtonShown_; }
    // The "Log out" button's rectangle in design units.
    engine::Rect loginButtonRect() const;

    void update(double dt) override;
    void draw(engine::Renderer& renderer, const engine::Size& visibleSize) override;

    // The name the stand-in logs in with: the setting, else the account's full name's first
    // word, else the login name.
    static std::string localFirstName();

  private:
    void registerGeneral(engine::StaticCallRegistry& registry);
    void registerAds(engine::StaticCallRegistry& registry);
    void registerAnalytics(engine::StaticCallRegistry& registry);
    void registerFacebook(engine::StaticCallRegistry& registry);
    void registerGoogleServices(engine::StaticCallRegistry& registry);
    // Runs `answer` at the start of the next frame, as the phone's host would answer later.
    void answerNextFrame(std::function<void()> answer);
    bool touchBegan(const engine::Vec2& location);
    void openSetting(const char* key, const char* fallback);

    std::shared_ptr<engine::UrlOpener> opener_;
    engine::Director* director_ = nullptr;
    ToastQueue toasts_;
    struct Pending {
        uint64_t frame;
        std::function<void()> answer;
    };
    std::vector<Pending> pending_;
    uint64_t frame_ = 0;

    bool loggedIn_ = false;
    std::string firstName_;
    bool loginButtonShown_ = false;
    int32_t loginButtonX_ = 0;  // screen pixels, as the game passes them
    int32_t loginButtonY_ = 0;

    // What is drawn, remade when its text changes.
    engine::RefPtr<engine::Label> toastLabel_;
    std::string toastLabelText_;
    engine::RefPtr<engine::Label> logoutLabel_;
};

}  // namespace desktop
