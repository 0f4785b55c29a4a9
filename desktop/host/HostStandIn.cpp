/*
 * Answers the game's static calls with handlers that read a setting, change a little state, show a
 * toast or write a log line. What has to call back into the game is queued in pending_ by
 * answerNextFrame() and delivered by frame(). After the answers, frame() moves the toasts' clock,
 * builds the overlay from the current state and passes it on only when it differs from the last
 * one shown. The login button closes the circle: the game's call places it, frame() draws it, and
 * touched() logs out and queues the callback.
 */
#include "desktop/host/HostStandIn.h"

#include <pwd.h>
#include <unistd.h>

#include <cstring>
#include <string_view>

#include "desktop/host/DesktopHostSettings.h"
#include "engine/Log.h"
#include "host/HostClasses.h"

namespace desktop {

namespace {

using engine::JValue;
using Args = std::vector<JValue>;

constexpr float TOAST_FONT_SIZE = 22.0f;
constexpr float TOAST_PADDING = 16.0f;
// The box's lower edge above the screen's: clear of the menus' bottom toolbar (its top at 118),
// whose buttons stay in sight and in reach while a toast shows.
constexpr float TOAST_BOTTOM = 130.0f;
// One line when it fits in 60 % of the width, else wrapped to that width.
constexpr float TOAST_WRAP = 0.6f;
constexpr float TOAST_CORNER_RADIUS = 12.0f;
constexpr uint8_t TOAST_FILL[4] = {40, 40, 40, 225};
constexpr float LOGOUT_WIDTH = 150.0f;
constexpr float LOGOUT_HEIGHT = 44.0f;
constexpr float LOGOUT_FONT_SIZE = 20.0f;
constexpr float LOGOUT_CORNER_RADIUS = 6.0f;
constexpr uint8_t LOGOUT_FILL[4] = {59, 89, 152, 255};
constexpr uint8_t WHITE[4] = {255, 255, 255, 255};
constexpr const char* LOGOUT_TEXT = "Log out";

// The Facebook and Google-services callbacks the stand-in answers with.
constexpr const char* LOGIN_SUCCESS = "onLoginSuccess";
constexpr const char* LOGOUT = "onLogout";
constexpr const char* LOCATION_ACCESS_RESULT = "onRequestLocationAccessResult";
constexpr const char* ENABLE_LOCATION_RESULT = "onRequestEnableLocationResult";

// An argument that is missing or of another type reads as an empty string, so a handler needs no
// checks of its own.
std::string text(const Args& args, std::size_t index) {
    if (index >= args.size()) return "";
    const auto* value = std::get_if<std::string>(&args[index]);
    return value ? *value : "";
}

// Gives 0 for an argument that is missing or is not an int32_t.
int32_t number(const Args& args, std::size_t index) {
    if (index >= args.size()) return 0;
    const auto* value = std::get_if<int32_t>(&args[index]);
    return value ? *value : 0;
}

// Both arrays are taken by reference, so sizeof is the full four bytes and not the size of a
// pointer.
void paint(uint8_t (&to)[4], const uint8_t (&from)[4]) {
    std::memcpy(to, from, sizeof to);
}

// Texts are compared by content, because the remembered item points at a copy in shownTexts_ and
// its pointer differs even when nothing changed. A field added to the overlay items has to be
// compared here too, or a change in it alone is not shown. Both texts must be non-null.
bool sameItem(const HalmaNuviOverlayItem& a, const HalmaNuviOverlayItem& b) {
    return a.id == b.id && std::strcmp(a.text, b.text) == 0 && a.anchor == b.anchor && a.x == b.x &&
           a.y == b.y && a.width == b.width && a.height == b.height && a.padding == b.padding &&
           a.wrap == b.wrap && a.fontSize == b.fontSize && a.cornerRadius == b.cornerRadius &&
           std::memcmp(a.fill, b.fill, 4) == 0 && std::memcmp(a.ink, b.ink, 4) == 0 &&
           a.takesTouch == b.takesTouch;
}

}  // namespace

HostStandIn::HostStandIn(engine::UrlOpener& opener, HostSettingsStore& settings)
    : opener_(opener), settings_(settings) {}

void HostStandIn::install(engine::StaticCallRegistry& registry) {
    registerGeneral(registry);
    registerAds(registry);
    registerAnalytics(registry);
    registerFacebook(registry);
    registerGoogleServices(registry);
}

void HostStandIn::openSetting(const char* key, const char* fallback) {
    const std::string address = settings_.getString(key, fallback);
    // The log names the setting's key, not the address that was tried.
    if (!opener_.open(address)) engine::log("host: could not open %s", key);
}

void HostStandIn::registerGeneral(engine::StaticCallRegistry& registry) {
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
    registry.add(GENERAL, "showToast", "(Ljava/lang/String;I)V",
                 [this](const Args& args) -> JValue {
                     toasts_.show(text(args, 0), number(args, 1));
                     return {};
                 });
    registry.add(GENERAL, "hasInternetAccess", "()Z", [this](const Args&) -> JValue {
        // Read on each call, so a changed setting counts at once; when it is not stored the answer
        // is yes.
        return settings_.getBool(HostSettings::INTERNET, true);
    });
}

void HostStandIn::registerAds(engine::StaticCallRegistry& registry) {
    // No ad networks on the desktop: the game asks, nothing shows, every query says no.
    using namespace HostClasses;
    const auto isAd = [](const char* classPath) {
        // Wrapped in string_view to compare the characters; comparing the plain pointers would
        // only tell whether they are the same address.
        for (const char* adClass :
             {CROSS_PROMOTION, INTERSTITIAL_VIDEO, INTERSTITIAL_ON_LEAVE, BANNER, TRIGGERED_ADS})
            if (std::string_view(classPath) == adClass) return true;
        return false;
    };
    // Handlers come from the METHODS table, so an ad method listed there under one of these
    // classes is answered without a line of its own.
    for (const HostMethod& ad : METHODS) {
        if (!isAd(ad.classPath)) continue;
        // Only the exact signature "()Z" counts as a query: it answers false, while a "()V" method
        // returns an empty value.
        const bool query = std::string_view(ad.signature) == "()Z";
        // An owned copy, as the handler uses the name long after this loop has ended.
        const std::string method = ad.method;
        // The menu asks twice a second: the first answer of each kind is logged, not every one.
        auto logged = std::make_shared<bool>(false);
        // The flag is shared by pointer, so copies of the handler agree on it and it can change
        // inside a lambda that is not mutable. Each method has its own flag.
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

void HostStandIn::registerAnalytics(engine::StaticCallRegistry& registry) {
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

void HostStandIn::registerFacebook(engine::StaticCallRegistry& registry) {
    using namespace HostClasses;
    registry.add(FACEBOOK, "getLoginStatus", "()Z",
                 [this](const Args&) -> JValue { return loggedIn_; });
    registry.add(FACEBOOK, "login", "()V", [this](const Args&) -> JValue {
        // The state changes only when the answer is delivered, so getLoginStatus still says false
        // for the rest of the step that called login. It is set before deliver(), so the game
        // finds the login and the name in place when it handles the callback.
        answerNextFrame([this](GameCallbacks& game) {
            loggedIn_ = true;
            firstName_ = localFirstName();
            engine::log("facebook: logged in as %s", firstName_.c_str());
            game.deliver(FACEBOOK, LOGIN_SUCCESS, {});
        });
        return {};
    });
    // The name is given only while logged in; otherwise the string is empty.
    registry.add(FACEBOOK, "getFirstName", "()Ljava/lang/String;",
                 [this](const Args&) -> JValue { return loggedIn_ ? firstName_ : std::string(); });
    registry.add(FACEBOOK, "share", "(Ljava/lang/String;Ljava/lang/String;)V",
                 [this](const Args& args) -> JValue {
                     // Only the first argument is shown: "Chess" gives the toast Shared "Chess".
                     toasts_.show("Shared \"" + text(args, 0) + "\"", 0);
                     return {};
                 });
    // Only notes the place. The next frame() draws the button, and a later call with another
    // position moves it, because the items then compare as different.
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

void HostStandIn::registerGoogleServices(engine::StaticCallRegistry& registry) {
    using namespace HostClasses;
    registry.add(GOOGLE_SERVICES, "isGMSAvailable", "()Z", [this](const Args&) -> JValue {
        return settings_.getBool(HostSettings::GMS_AVAILABLE, true);
    });
    registry.add(GOOGLE_SERVICES, "requestEnableGMS", "()V", [](const Args&) -> JValue {
        // No answer comes back to the game for this one.
        engine::log("gms: the desktop has nothing to install");
        return {};
    });
    registry.add(GOOGLE_SERVICES, "isLocationAccessPermitted", "()Z",
                 [this](const Args&) -> JValue {
                     return settings_.getBool(HostSettings::LOCATION_PERMITTED, true);
                 });
    registry.add(GOOGLE_SERVICES, "isLocationEnabled", "()Z", [this](const Args&) -> JValue {
        return settings_.getBool(HostSettings::LOCATION_ENABLED, true);
    });
    // A request is granted unless the tester switched grants off; either way the game hears the
    // answer, which repeats the action that asked.
    const auto request = [this](const char* permission, const char* result) {
        // Builds a handler for one permission and its callback. Only the pointers are captured, so
        // both names must be constants that live as long as the registry.
        return [this, permission, result](const Args&) -> JValue {
            answerNextFrame([this, permission, result](GameCallbacks& game) {
                // Read when the answer is due, not when the game asked.
                const bool granted =
                    settings_.getBool(HostSettings::LOCATION_REQUESTS_GRANTED, true);
                // Stored before the callback, so the game finds the permission given when it
                // repeats its action. For example, with the location switched off and grants on,
                // the setting becomes true and the callback carries true. A refusal leaves the
                // stored permission as it was.
                if (granted) settings_.setBool(permission, true);
                game.deliver(GOOGLE_SERVICES, result, {granted});
            });
            return {};
        };
    };
    registry.add(GOOGLE_SERVICES, "requestLocationAccess", "()V",
                 request(HostSettings::LOCATION_PERMITTED, LOCATION_ACCESS_RESULT));
    registry.add(GOOGLE_SERVICES, "requestEnableLocation", "()V",
                 request(HostSettings::LOCATION_ENABLED, ENABLE_LOCATION_RESULT));
}

void HostStandIn::answerNextFrame(Answer answer) {
    // Answers are delivered in the order they were queued.
    pending_.push_back(std::move(answer));
}

void HostStandIn::frame(double dt, GameCallbacks& game, HostOverlay& overlay) {
    // An answer may ask for another; that one waits for the next frame.
    std::vector<Answer> due = std::move(pending_);
    // A moved-from vector holds nothing certain, so it is emptied before answers can add to it.
    pending_.clear();
    for (Answer& answer : due) answer(game);
    // The answers have run by now and the clock moves before the items are built, so both already
    // show in this frame's overlay.
    toasts_.advance(dt);

    const std::vector<HalmaNuviOverlayItem> items = overlayItems(overlay.scale());
    // Different sizes settle it without comparing items, which also keeps the index below within
    // shownItems_.
    bool same = everShown_ && items.size() == shownItems_.size();
    for (std::size_t i = 0; same && i < items.size(); ++i)
        same = sameItem(items[i], shownItems_[i]);
    // An empty list is skipped only before the first show. Later it must go through: when the last
    // toast ends, one shown item against none is a change, and the empty list takes the box off
    // the screen.
    if (same || (!everShown_ && items.empty())) return;
    overlay.show(items);
    everShown_ = true;
    // Kept with copies of their text: the toast's text goes with its toast.
    shownTexts_.clear();
    for (const HalmaNuviOverlayItem& item : items) shownTexts_.emplace_back(item.text);
    shownItems_ = items;
    // The pointers are set only once shownTexts_ is complete. While it grows its strings may move,
    // and the characters of a short string move with it.
    for (std::size_t i = 0; i < shownItems_.size(); ++i)
        shownItems_[i].text = shownTexts_[i].c_str();
}

// Touches on other items, or after the button was hidden, do nothing. Unlike login, the state
// changes at once and only the callback waits for frame(). The button stays until the game hides
// it.
void HostStandIn::touched(int32_t id) {
    if (id != LOGOUT_ITEM || !loginButtonShown_) return;
    loggedIn_ = false;
    firstName_.clear();
    engine::log("facebook: logged out");
    answerNextFrame([](GameCallbacks& game) { game.deliver(HostClasses::FACEBOOK, LOGOUT, {}); });
}

// The items borrow their text: the button's is a constant, the toast's belongs to the queue and is
// valid only while that toast is. A caller that keeps items must copy the text, as frame() does.
std::vector<HalmaNuviOverlayItem> HostStandIn::overlayItems(float scale) const {
    std::vector<HalmaNuviOverlayItem> items;
    if (loginButtonShown_) {
        // The game passes pixels from the screen's centre, downwards; the button is centred there.
        const float pixels = scale > 0.0f ? scale : 1.0f;
        HalmaNuviOverlayItem button{};
        button.id = LOGOUT_ITEM;
        button.text = LOGOUT_TEXT;
        button.anchor = HALMA_NUVI_ANCHOR_CENTRE;
        // Pixels become design units and y changes sign, as the overlay counts upwards. At scale
        // 2, the game's (100, 60) becomes (50, -30). A scale of zero or less counts as 1, which
        // avoids dividing by zero.
        button.x = static_cast<float>(loginButtonX_) / pixels;
        button.y = -static_cast<float>(loginButtonY_) / pixels;
        button.width = LOGOUT_WIDTH;
        button.height = LOGOUT_HEIGHT;
        button.fontSize = LOGOUT_FONT_SIZE;
        button.cornerRadius = LOGOUT_CORNER_RADIUS;
        paint(button.fill, LOGOUT_FILL);
        paint(button.ink, WHITE);
        button.takesTouch = 1;
        items.push_back(button);
    }
    if (const std::string* toast = toasts_.current()) {
        // Has no width or height of its own; padding and wrap are given instead. takesTouch stays
        // 0, so unlike the button the box asks for no touches.
        HalmaNuviOverlayItem box{};
        box.id = TOAST_ITEM;
        box.text = toast->c_str();
        box.anchor = HALMA_NUVI_ANCHOR_BOTTOM;
        box.y = TOAST_BOTTOM;
        box.padding = TOAST_PADDING;
        box.wrap = TOAST_WRAP;
        box.fontSize = TOAST_FONT_SIZE;
        box.cornerRadius = TOAST_CORNER_RADIUS;
        paint(box.fill, TOAST_FILL);
        paint(box.ink, WHITE);
        items.push_back(box);
    }
    return items;
}

std::string HostStandIn::localFirstName() const {
    const std::string chosen = settings_.getString(HostSettings::FACEBOOK_FIRST_NAME, "");
    if (!chosen.empty()) return chosen;
    if (const passwd* account = getpwuid(getuid())) {
        std::string gecos = account->pw_gecos ? account->pw_gecos : "";
        // The full name ends at the first comma and the first name at the first space: "Anna
        // Example,Room 5" becomes "Anna Example" and then "Anna". Without a comma or a space,
        // find() gives npos and substr() keeps the whole text.
        gecos = gecos.substr(0, gecos.find(','));
        gecos = gecos.substr(0, gecos.find(' '));
        // Empty when the account has no full name or it starts with a space; the login name is
        // tried next.
        if (!gecos.empty()) return gecos;
        if (account->pw_name && account->pw_name[0] != '\0') return account->pw_name;
    }
    // Reached when the user has no account entry, or one with neither name.
    return "Player";
}

}  // namespace desktop
