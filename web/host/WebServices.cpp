#include "web/host/WebServices.h"

#include <string>
#include <vector>

#include "desktop/host/DesktopHostSettings.h"
#include "desktop/nearby-mqtt/BrokerNearbyComponent.h"
#include "desktop/nearby-mqtt/BrokerProfile.h"
#include "engine/Log.h"
#include "web/host/PageBrokerLink.h"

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
    // startRooms() reads the broker profile through the same settings_, so its keys are listed
    // with the host's.
    for (const char* text : desktop::BrokerKeys::ALL) keys.push_back({text, HALMA_NUVI_STRING});
    return keys;
}

}  // namespace

WebServices::WebServices(std::string brokers)
    : settings_(hostKeys()), brokers_(std::move(brokers)) {
    standIn_.install(registry_);
    // A blocked pop-up is told on screen.
    opener_.onFailed = [this](const std::string&) {
        standIn_.toasts().show(TOAST_NO_OPENER, LONG_TOAST);
    };
}

void WebServices::fillHost(HalmaNuviHost& host) {
    // The host holds a plain pointer to this object, so it must stay alive as long as the game can
    // call back.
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
    startRooms();
}

void WebServices::startRooms() {
    // Cleared first, so a second run after setAccount() does not keep asking for an account.
    needsAccount_ = false;
    if (brokers_.empty()) return;
    desktop::BrokerSettings broker;
    std::string problem;
    if (!parsePageBrokers(brokers_, broker.brokers, problem) ||
        !desktop::readBrokerProfile(settings_, broker, problem)) {
        engine::log("nearby: %s; no rooms", problem.c_str());
        standIn_.toasts().show(problem, LONG_TOAST);
        return;
    }
    // A missing account is no error: no toast, only the flag that the page reads through
    // needsAccount().
    if (broker.credentials.user.empty()) {
        needsAccount_ = true;
        engine::log("nearby: no account for the room server yet");
        return;
    }
    broker.notice = [this](const std::string& text) { standIn_.toasts().show(text, LONG_TOAST); };
    // Logged here because broker is moved into the component below.
    engine::log("nearby: rooms through the broker %s", pageBrokerUrl(broker.brokers[0]).c_str());
    const desktop::BrokerLinkFactory makeLink = [](desktop::BrokerLinkSetup setup,
                                                   desktop::BrokerLink::Handlers handlers) {
        return std::unique_ptr<desktop::BrokerLink>(
            std::make_unique<PageBrokerLink>(std::move(setup), std::move(handlers)));
    };
    nearby_.start(std::make_unique<desktop::BrokerNearbyComponent>(std::move(broker), makeLink),
                  &nearbyEvents_);
}

bool WebServices::setAccount(const std::string& user, const std::string& password,
                             std::string& error) {
    if (game_ == nullptr) {
        error = "the game does not run";
        return false;
    }
    desktop::BrokerSettings check;
    // Lays the new name and password over the stored settings, so the whole profile is checked
    // before anything is written.
    const desktop::SettingLookup lookup = [&](const std::string& key, const std::string& fallback) {
        if (key == desktop::BrokerKeys::USER) return user;
        if (key == desktop::BrokerKeys::PASSWORD) return password;
        return settings_.getString(key, fallback);
    };
    // An empty name is refused here because startRooms() would take it for no account.
    if (user.empty() || !desktop::readBrokerProfile(lookup, check, error)) {
        if (error.empty()) error = "no user name";
        return false;
    }
    for (const auto& [key, text] : {std::pair{desktop::BrokerKeys::USER, &user},
                                    std::pair{desktop::BrokerKeys::PASSWORD, &password}}) {
        HalmaNuviValue value{};
        value.type = HALMA_NUVI_STRING;
        value.s = text->c_str();
        if (halma_nuvi_setting_set(game_, key, &value) != HALMA_NUVI_OK) {
            error = halma_nuvi_last_error();
            return false;
        }
    }
    // The old rooms end first. The account was written through the game, not through settings_, so
    // settings_ is attached again before startRooms() reads it.
    nearby_.stop();
    settings_.attach(game_);
    startRooms();
    // True means the account is stored; startRooms() reports its own problems by toast.
    return true;
}

void WebServices::frame(HalmaNuvi* game, double dt) {
    // A different game is attached here without restarting the rooms.
    if (game != game_) attach(game);
    nearby_.poll();
    showNotices();
    standIn_.frame(dt, callbacks_, overlay_);
    settings_.flush();
}

void WebServices::stopping(HalmaNuvi*) {
    // Rooms and settings finish while the game is still attached; after attach(nullptr),
    // setAccount() refuses with "the game does not run".
    nearby_.stop();
    settings_.flush();
    attach(nullptr);
}

}  // namespace web
