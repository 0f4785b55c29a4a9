#include "web/host/WebServices.h"

#include <string>
#include <vector>

#include "desktop/host/DesktopHostSettings.h"

namespace web {

namespace {

constexpr const char* TOAST_NO_OPENER = "Could not open the link";
constexpr int32_t LONG_TOAST = 1;

// The host's settings the stand-in reads (the same keys as the desktop's, in the profile the
// browser keeps).
std::vector<desktop::LibrarySettings::Key> hostKeys() {
    using namespace desktop::HostSettings;
    std::vector<desktop::LibrarySettings::Key> keys;
    for (const char* flag :
         {INTERNET, GMS_AVAILABLE, LOCATION_PERMITTED, LOCATION_ENABLED, LOCATION_REQUESTS_GRANTED})
        keys.push_back({flag, HALMA_NUVI_BOOLEAN});
    for (const char* text : {RATE_URL, MORE_GAMES_URL, MAIL_URL, FACEBOOK_FIRST_NAME})
        keys.push_back({text, HALMA_NUVI_STRING});
    return keys;
}

}  // namespace

WebServices::WebServices() : settings_(hostKeys()) {
    standIn_.install(registry_);
    // A blocked pop-up is told on screen.
    opener_.onFailed = [this](const std::string&) {
        standIn_.toasts().show(TOAST_NO_OPENER, LONG_TOAST);
    };
}

void WebServices::fillHost(HalmaNuviHost& host) {
    host.user = this;
    host.callStatic = &WebServices::callStatic;
    host.openUrl = &WebServices::openUrl;
}

int WebServices::callStatic(void* user, const char* classPath, const char* method,
                            const char* signature, const HalmaNuviValue* args, int argCount,
                            HalmaNuviValue* result) {
    return static_cast<WebServices*>(user)->calls_.call(classPath, method, signature, args,
                                                        argCount, result);
}

int WebServices::openUrl(void* user, const char* url) {
    return url != nullptr && static_cast<WebServices*>(user)->opener_.open(url) ? 1 : 0;
}

void WebServices::attach(HalmaNuvi* game) {
    game_ = game;
    settings_.attach(game);
    callbacks_.attach(game);
    overlay_.attach(game);
}

void WebServices::showNotices() {
    desktop::takeSettingsNotices(
        game_, [this](const std::string& text) { standIn_.toasts().show(text, LONG_TOAST); });
}

void WebServices::started(HalmaNuvi* game) {
    attach(game);
    showNotices();
}

void WebServices::frame(HalmaNuvi* game, double dt) {
    if (game != game_) attach(game);
    showNotices();
    standIn_.frame(dt, callbacks_, overlay_);
    settings_.flush();
}

void WebServices::stopping(HalmaNuvi*) {
    settings_.flush();
    attach(nullptr);
}

}  // namespace web
