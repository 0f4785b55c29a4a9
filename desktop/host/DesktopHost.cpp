/*
 * Answers the game's calls to its phone host with local behaviour. install() fills a registry with
 * lambdas, one for each class, method and signature, and hooks this object into the director as
 * overlay and touch filter. Many of the lambdas capture this and change the login state, the
 * button position or the toast queue, which draw() and touchBegan() then work from. Answers that
 * come later are queued by answerNextFrame() and run by update(), which calls back into the game.
 * The lambdas stay in the registry after uninstall(), so the host must outlive the calls made
 * through it.
 */
#include "desktop/host/DesktopHost.h"

#include <pwd.h>
#include <unistd.h>

#include <cmath>
#include <memory>
#include <string_view>

#include "desktop/host/DesktopHostSettings.h"
#include "embed/SettingsNotices.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/RoundedBox.h"
#include "engine/Settings.h"
#include "host/BreloFacebook.h"
#include "host/BreloGMSListener.h"
#include "host/HostClasses.h"

namespace desktop {

namespace {

using engine::JValue;
using Args = std::vector<JValue>;

constexpr const char* FONT = "fonts/comicbd.ttf";
constexpr float TOAST_FONT_SIZE = 22.0f;
constexpr float TOAST_PADDING = 16.0f;
// The box's lower edge above the screen's: clear of the menus' bottom toolbar (its top at 118),
// whose buttons stay in sight and in reach while a toast shows.
constexpr float TOAST_BOTTOM = 130.0f;
// The alpha of 225 out of 255 lets a little of the game show through the box.
constexpr engine::Color4B TOAST_COLOR{40, 40, 40, 225};
constexpr float CORNER_RADIUS = 12.0f;
// loginButtonRect() builds on this size for both drawing and hit testing, so the two cannot drift
// apart.
constexpr engine::Size LOGOUT_SIZE{150.0f, 44.0f};
constexpr engine::Color4B LOGOUT_COLOR{59, 89, 152, 255};

// A key that was never stored reads as true, so a switch is off only when the settings say so.
bool setting(const char* key) {
    return engine::Settings::shared().getBool(key, true);
}

// A missing argument or one of another type gives an empty string; std::get would throw on the
// wrong type.
std::string text(const Args& args, std::size_t index) {
    if (index >= args.size()) return "";
    const auto* value = std::get_if<std::string>(&args[index]);
    return value ? *value : "";
}

// Same rule as text(): missing or not an int32_t gives 0.
int32_t number(const Args& args, std::size_t index) {
    if (index >= args.size()) return 0;
    const auto* value = std::get_if<int32_t>(&args[index]);
    return value ? *value : 0;
}

// Tolerates a label that could not be made. The identity transform means that `centre` is taken
// directly in the overlay's coordinates.
void drawLabel(engine::Renderer& renderer, engine::Label* label, const engine::Vec2& centre) {
    if (label == nullptr) return;
    label->setPosition(centre);
    label->visit(renderer, engine::Transform::identity(), 255, engine::Color3B::white());
}

}  // namespace

// The opener may be null; openSetting() then logs that the address could not be opened.
DesktopHost::DesktopHost(std::shared_ptr<engine::UrlOpener> opener) : opener_(std::move(opener)) {}

DesktopHost::~DesktopHost() {
    // The director, its touch filter and the settings listener all refer to this object, so they
    // must let go of it before it is gone.
    uninstall();
}

void DesktopHost::install(engine::StaticCallRegistry& registry, engine::Director& director) {
    registerGeneral(registry);
    registerAds(registry);
    registerAnalytics(registry);
    registerFacebook(registry);
    registerGoogleServices(registry);
    // Also marks the host as installed: uninstall() does nothing while this is null.
    director_ = &director;
    director.setOverlay(this);
    director.getEventDispatcher().setTouchFilter(
        [this](const engine::Vec2& location) { return touchBegan(location); });
    // The player hears of a settings file that was set aside, and of writes that fail, once.
    engine::Settings& settings = engine::Settings::shared();
    // Opening the settings happened before this host could listen, so its outcome is fetched from
    // the report, while later write failures arrive through the listener.
    const std::string notice = embed::settingsFileNotice(settings.openReport());
    if (!notice.empty()) toasts_.show(notice, 1);
    settings.setWriteFailedListener([this] { toasts_.show(embed::TOAST_SETTINGS_NOT_SAVED, 1); });
}

void DesktopHost::uninstall() {
    // Makes a second call harmless, such as the destructor's after an explicit uninstall().
    if (director_ == nullptr) return;
    // If another overlay has taken over the director, it keeps its place and the touch filter
    // stays as it is.
    if (director_->getOverlay() == this) {
        director_->setOverlay(nullptr);
        director_->getEventDispatcher().setTouchFilter(nullptr);
    }
    engine::Settings::shared().setWriteFailedListener(nullptr);
    director_ = nullptr;
}

void DesktopHost::openSetting(const char* key, const char* fallback) {
    const std::string address = engine::Settings::shared().getString(key, fallback);
    // The log names the settings key, not the address.
    if (!opener_ || !opener_->open(address)) engine::log("host: could not open %s", key);
}

void DesktopHost::registerGeneral(engine::StaticCallRegistry& registry) {
    using namespace HostClasses;
    registry.add(GENERAL, "showRate", "()V", [this](const Args&) -> JValue {
        openSetting(HostSettings::RATE_URL, HostSettings::RATE_URL_DEFAULT);
        return {};
    });
    registry.add(GENERAL, "showMore", "()V", [this](const Args&) -> JValue {
        openSetting(HostSettings::MORE_GAMES_URL, HostSettings::MORE_GAMES_URL_DEFAULT);
        return {};
    });
    registry.add(GENERAL, "showMail", "()V", [this](const Args&) -> JValue {
        openSetting(HostSettings::MAIL_URL, HostSettings::MAIL_URL_DEFAULT);
        return {};
    });
    // The signature is in JNI notation: a String and an int go in and nothing comes out, hence
    // text at index 0 and number at index 1. Methods ending in V return an empty JValue.
    registry.add(GENERAL, "showToast", "(Ljava/lang/String;I)V",
                 [this](const Args& args) -> JValue {
                     toasts_.show(text(args, 0), number(args, 1));
                     return {};
                 });
    // The setting is read at each call, so a changed switch shows in the next answer.
    registry.add(GENERAL, "hasInternetAccess", "()Z",
                 [](const Args&) -> JValue { return setting(HostSettings::INTERNET); });
}

void DesktopHost::registerAds(engine::StaticCallRegistry& registry) {
    // No ad networks on the desktop: the game asks, nothing shows, every query says no.
    using namespace HostClasses;
    // Compares the characters through string_view, since equal C strings need not share an
    // address.
    const auto isAd = [](const char* classPath) {
        for (const char* adClass :
             {CROSS_PROMOTION, INTERSTITIAL_VIDEO, INTERSTITIAL_ON_LEAVE, BANNER, TRIGGERED_ADS})
            if (std::string_view(classPath) == adClass) return true;
        return false;
    };
    // Takes the ad methods from the shared METHODS table, so a method added there for one of these
    // classes is answered without a change here.
    for (const HostMethod& ad : METHODS) {
        if (!isAd(ad.classPath)) continue;
        // "()Z" takes nothing and returns a boolean. Those methods answer false, the others return
        // an empty value.
        const bool query = std::string(ad.signature) == "()Z";
        const std::string method = ad.method;
        // The menu asks twice a second: the first answer of each kind is logged, not every one.
        auto logged = std::make_shared<bool>(false);
        // The flag is shared because a lambda's captures are const inside it and the registry may
        // copy the function; all copies then log once between them.
        registry.add(ad.classPath, ad.method, ad.signature,
                     [query, method, logged](const Args&) -> JValue {
                         if (!*logged) {
                             engine::log("ads: none on the desktop (%s)", method.c_str());
                             *logged = true;
                         }
                         if (query) return false;
                         return {};
                     });
    }
}

void DesktopHost::registerAnalytics(engine::StaticCallRegistry& registry) {
    using namespace HostClasses;
    registry.add(ANALYTICS, "logScreen", "(Ljava/lang/String;)V", [](const Args& args) -> JValue {
        engine::log("analytics: screen %s", text(args, 0).c_str());
        return {};
    });
    registry.add(ANALYTICS, "logEvent", "(Ljava/lang/String;Ljava/lang/String;)V",
                 [](const Args& args) -> JValue {
                     engine::log("analytics: %s %s", text(args, 0).c_str(), text(args, 1).c_str());
                     return {};
                 });
}

void DesktopHost::registerFacebook(engine::StaticCallRegistry& registry) {
    using namespace HostClasses;
    registry.add(FACEBOOK, "getLoginStatus", "()Z",
                 [this](const Args&) -> JValue { return loggedIn_; });
    // Returns before the login has happened: getLoginStatus still answers false for the rest of
    // this frame.
    registry.add(FACEBOOK, "login", "()V", [this](const Args&) -> JValue {
        answerNextFrame([this] {
            // Flag and name are set before the callback, so a game that asks for them from inside
            // it gets the new values.
            loggedIn_ = true;
            firstName_ = localFirstName();
            engine::log("facebook: logged in as %s", firstName_.c_str());
            BreloFacebook::FBonConnected();  // the host's onLoginSuccess
        });
        return {};
    });
    registry.add(FACEBOOK, "getFirstName", "()Ljava/lang/String;",
                 [this](const Args&) -> JValue { return loggedIn_ ? firstName_ : std::string(); });
    // Only the first string is shown; the second is ignored.
    registry.add(FACEBOOK, "share", "(Ljava/lang/String;Ljava/lang/String;)V",
                 [this](const Args& args) -> JValue {
                     toasts_.show("Shared \"" + text(args, 0) + "\"", 0);
                     return {};
                 });
    // Keeps the raw pixels. loginButtonRect() converts them at every draw and touch, so the button
    // follows a change of the visible size or scale.
    registry.add(FACEBOOK, "showLoginButton", "(II)V", [this](const Args& args) -> JValue {
        loginButtonShown_ = true;
        loginButtonX_ = number(args, 0);
        loginButtonY_ = number(args, 1);
        return {};
    });
    registry.add(FACEBOOK, "hideLoginButton", "()V", [this](const Args&) -> JValue {
        loginButtonShown_ = false;
        return {};
    });
}

void DesktopHost::registerGoogleServices(engine::StaticCallRegistry& registry) {
    using namespace HostClasses;
    registry.add(GOOGLE_SERVICES, "isGMSAvailable", "()Z",
                 [](const Args&) -> JValue { return setting(HostSettings::GMS_AVAILABLE); });
    registry.add(GOOGLE_SERVICES, "requestEnableGMS", "()V", [](const Args&) -> JValue {
        // No answer comes back to the game for this one.
        engine::log("gms: the desktop has nothing to install");
        return {};
    });
    registry.add(GOOGLE_SERVICES, "isLocationAccessPermitted", "()Z",
                 [](const Args&) -> JValue { return setting(HostSettings::LOCATION_PERMITTED); });
    registry.add(GOOGLE_SERVICES, "isLocationEnabled", "()Z",
                 [](const Args&) -> JValue { return setting(HostSettings::LOCATION_ENABLED); });
    // Whether to grant is read when the answer runs, not when the request is made. A grant is
    // stored before the callback, so isLocationAccessPermitted already says yes inside it; a
    // refusal leaves the stored value alone.
    registry.add(GOOGLE_SERVICES, "requestLocationAccess", "()V", [this](const Args&) -> JValue {
        answerNextFrame([] {
            const bool granted = setting(HostSettings::LOCATION_REQUESTS_GRANTED);
            if (granted) engine::Settings::shared().setBool(HostSettings::LOCATION_PERMITTED, true);
            BreloGMSListener::onRequestLocationAccessResult(granted);
        });
        return {};
    });
    // Works like requestLocationAccess, but for the LOCATION_ENABLED switch; the same grant
    // setting decides both.
    registry.add(GOOGLE_SERVICES, "requestEnableLocation", "()V", [this](const Args&) -> JValue {
        answerNextFrame([] {
            const bool enabled = setting(HostSettings::LOCATION_REQUESTS_GRANTED);
            if (enabled) engine::Settings::shared().setBool(HostSettings::LOCATION_ENABLED, true);
            BreloGMSListener::onRequestEnableLocationResult(enabled);
        });
        return {};
    });
}

// The stamp is the current frame number; update() runs only answers with an older stamp.
void DesktopHost::answerNextFrame(std::function<void()> answer) {
    pending_.push_back({frame_, std::move(answer)});
}

// A request made in frame 7 is stamped 7 and runs when the next update raises frame_ to 8. One
// queued by an answer during that update is stamped 8 and waits for frame 9.
void DesktopHost::update(double dt) {
    ++frame_;
    std::vector<Pending> due;
    std::vector<Pending> later;
    for (Pending& p : pending_) (p.frame < frame_ ? due : later).push_back(std::move(p));
    // Must be done before the answers run: an answer may call answerNextFrame(), which adds to
    // pending_ and would upset a loop over it or be lost in a later assignment.
    pending_ = std::move(later);
    for (Pending& p : due) p.answer();
    toasts_.advance(dt);
}

std::string DesktopHost::localFirstName() {
    const std::string chosen =
        engine::Settings::shared().getString(HostSettings::FACEBOOK_FIRST_NAME, "");
    if (!chosen.empty()) return chosen;
    // getpwuid returns null when the user has no account entry; the name is then "Player".
    if (const passwd* account = getpwuid(getuid())) {
        std::string gecos = account->pw_gecos ? account->pw_gecos : "";
        // The field holds comma-separated parts with the full name first: "Jane Doe,Room 5"
        // becomes "Jane Doe" here and "Jane" in the next step. Where there is no comma or space,
        // find gives npos and substr keeps the whole text.
        gecos = gecos.substr(0, gecos.find(','));
        gecos = gecos.substr(0, gecos.find(' '));
        if (!gecos.empty()) return gecos;
        if (account->pw_name && account->pw_name[0] != '\0') return account->pw_name;
    }
    return "Player";
}

// Usable before install() too, when the shared director stands in.
engine::Rect DesktopHost::loginButtonRect() const {
    // The game passes pixels from the screen's centre, downwards; the button is centred there.
    const engine::Director& director = director_ ? *director_ : engine::Director::shared();
    const engine::Size& visible = director.getVisibleSize();
    const float scale = director.getLetterbox().scaleX;
    // With a visible size of 800 x 480, a scale of 2 and a position of (100, 150), the centre is
    // (400 + 50, 240 - 75) = (450, 165) and the rectangle starts at (375, 143). The y term is
    // subtracted because the game counts downwards and design units go up.
    const float cx = visible.width * 0.5f + loginButtonX_ / scale;
    const float cy = visible.height * 0.5f - loginButtonY_ / scale;
    return {cx - LOGOUT_SIZE.width * 0.5f, cy - LOGOUT_SIZE.height * 0.5f, LOGOUT_SIZE.width,
            LOGOUT_SIZE.height};
}

// Returning true keeps the touch from the scene below. The login state is cleared before the game
// is told. loginButtonShown_ is not changed here; only the registered show and hide calls set it.
bool DesktopHost::touchBegan(const engine::Vec2& location) {
    if (!loginButtonShown_ || !loginButtonRect().containsPoint(location)) return false;
    loggedIn_ = false;
    firstName_.clear();
    engine::log("facebook: logged out");
    BreloFacebook::FBhideLoginButton();  // the host's onLogout
    return true;
}

// The toast is drawn after the button and so lies over it. Its part returns early when there is no
// toast, so anything to be drawn regardless belongs before it.
void DesktopHost::draw(engine::Renderer& renderer, const engine::Size& visibleSize) {
    if (loginButtonShown_) {
        const engine::Rect box = loginButtonRect();
        engine::fillRoundedRect(renderer, box, CORNER_RADIUS * 0.5f, LOGOUT_COLOR);
        // The text never changes, so the label is made on first use and kept; if that fails, the
        // next frame tries again.
        if (!logoutLabel_) logoutLabel_ = engine::Label::createWithTTF("Log out", FONT, 20.0f);
        drawLabel(renderer, logoutLabel_.get(),
                  {box.origin.x + box.size.width * 0.5f, box.origin.y + box.size.height * 0.5f});
    }
    const std::string* toast = toasts_.current();
    if (toast == nullptr) return;
    // Compares the text so that a label is built once for a toast, not in every frame it shows.
    if (!toastLabel_ || toastLabelText_ != *toast) {
        toastLabelText_ = *toast;
        // One line when it fits in 60 % of the width, else wrapped to that width.
        toastLabel_ = engine::Label::createWithTTF(*toast, FONT, TOAST_FONT_SIZE);
        const float widest = visibleSize.width * 0.6f;
        if (toastLabel_ && toastLabel_->getContentSize().width > widest) {
            toastLabel_->setDimensions(widest, 0.0f);
            toastLabel_->setHorizontalAlignment(engine::TextHAlignment::CENTER);
        }
    }
    // Stands in when the label could not be made, so that a box still appears: 200 + 2 * 16 = 232
    // wide and 22 + 2 * 16 = 54 high, with its centre at 130 + 27 = 157.
    engine::Size textSize{200.0f, TOAST_FONT_SIZE};
    if (toastLabel_) textSize = toastLabel_->getContentSize();
    const engine::Rect box{visibleSize.width * 0.5f - textSize.width * 0.5f - TOAST_PADDING,
                           TOAST_BOTTOM, textSize.width + 2 * TOAST_PADDING,
                           textSize.height + 2 * TOAST_PADDING};
    engine::fillRoundedRect(renderer, box, CORNER_RADIUS, TOAST_COLOR);
    drawLabel(renderer, toastLabel_.get(),
              {visibleSize.width * 0.5f, TOAST_BOTTOM + box.size.height * 0.5f});
}

}  // namespace desktop
