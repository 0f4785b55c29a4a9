/*
 * Answers the game library's host callbacks on the desktop and runs what goes with them: toasts,
 * links, settings and nearby rooms. fillHost hands the library this object's address and two
 * static functions, which lead back to the members. After that started attaches the game and
 * starts nearby, frame does the work of each tick, and stopping detaches again. The object must
 * stay at one address, because the host struct and several callbacks hold it.
 */
#include "desktop/host/DesktopServices.h"

#include <string>

#include "desktop/host/DesktopHostSettings.h"
#include "desktop/nearby/NearbyComponent.h"
#include "engine/Log.h"
#ifdef HALMA_WITH_BROKER
#include "desktop/nearby-mqtt/BrokerNearbyComponent.h"
#include "desktop/nearby-mqtt/BrokerProfile.h"
#include "desktop/nearby-mqtt/MosquittoLink.h"
#endif

namespace desktop {

namespace {

constexpr const char* TOAST_NO_OPENER = "Could not open the link";
constexpr int32_t LONG_TOAST = 1;

// Every setting of the host's, read once the game runs.
std::vector<LibrarySettings::Key> hostKeys() {
    // Switches are listed as booleans and the rest as strings; a new host setting has to be added
    // to the list of its type.
    std::vector<LibrarySettings::Key> keys;
    for (const char* flag :
         {HostSettings::INTERNET, HostSettings::GMS_AVAILABLE, HostSettings::LOCATION_PERMITTED,
          HostSettings::LOCATION_ENABLED, HostSettings::LOCATION_REQUESTS_GRANTED})
        keys.push_back({flag, HALMA_NUVI_BOOLEAN});
    for (const char* text : {HostSettings::RATE_URL, HostSettings::MORE_GAMES_URL,
                             HostSettings::MAIL_URL, HostSettings::FACEBOOK_FIRST_NAME})
        keys.push_back({text, HALMA_NUVI_STRING});
#ifdef HALMA_WITH_BROKER
    for (const char* text : BrokerKeys::ALL) keys.push_back({text, HALMA_NUVI_STRING});
#endif
    return keys;
}

}  // namespace

DesktopServices::DesktopServices(DesktopServicesOptions options)
    : options_(std::move(options)), settings_(hostKeys()) {
    standIn_.install(registry_);
    // One that opened nothing is told on screen.
    launcher_.onFailed = [this](const std::string&) {
        standIn_.toasts().show(TOAST_NO_OPENER, LONG_TOAST);
    };
}

DesktopServices::~DesktopServices() {
    nearby_.stop();
    // The callback captures this and uses the toasts, so it is cleared before the members are
    // destroyed.
    launcher_.onFailed = nullptr;
}

void DesktopServices::fillHost(HalmaNuviHost& host) {
    host.user = this;
    host.callStatic = &DesktopServices::callStatic;
    host.openUrl = &DesktopServices::openUrl;
}

int DesktopServices::callStatic(void* user, const char* classPath, const char* method,
                                const char* signature, const HalmaNuviValue* args, int argCount,
                                HalmaNuviValue* result) {
    return static_cast<DesktopServices*>(user)->calls_.call(classPath, method, signature, args,
                                                            argCount, result);
}

int DesktopServices::openUrl(void* user, const char* url) {
    // A null address is answered with 0 before the launcher sees it.
    return url != nullptr && static_cast<DesktopServices*>(user)->launcher_.open(url) ? 1 : 0;
}

// Keeps the three helpers on the same game as game_; null detaches them all.
void DesktopServices::attach(HalmaNuvi* game) {
    game_ = game;
    settings_.attach(game);
    callbacks_.attach(game);
    overlay_.attach(game);
}

void DesktopServices::started(HalmaNuvi* game) {
    // Must come first: the notices below need game_, and chooseNearby reads the attached settings.
    attach(game);
    takeSettingsNotices(
        game_, [this](const std::string& text) { standIn_.toasts().show(text, LONG_TOAST); });
    std::unique_ptr<NearbyTransport> nearby = chooseNearby();
    if (nearby) nearby_.start(std::move(nearby), &nearbyEvents_);
}

std::unique_ptr<NearbyTransport> DesktopServices::chooseNearby() {
#ifdef HALMA_WITH_BROKER
    // Over the broker of the command line or the settings when there is one, else the LAN. The
    // broker component's notices become toasts.
    BrokerSettings broker;
    std::string problem;
    // There are three outcomes: a usable broker gives rooms through it, a broker with a bad
    // profile gives null and so no rooms, and no broker falls through to the LAN, with a log line
    // if there was a problem.
    if (chooseBroker(options_.broker, settings_, broker, problem)) {
        if (!readBrokerProfile(settings_, broker, problem)) {
            // An account that could write as another device, say: no rooms with it at all.
            startProblem_ = problem;
            return nullptr;
        }
        broker.notice = [this](const std::string& text) {
            standIn_.toasts().show(text, LONG_TOAST);
        };
        engine::log("nearby: rooms through the broker %s", brokerListText(broker.brokers).c_str());
        return std::make_unique<BrokerNearbyComponent>(std::move(broker), makeMosquittoLink);
    }
    if (!problem.empty()) engine::log("nearby: %s; rooms on the LAN", problem.c_str());
#endif
    return std::make_unique<NearbyComponent>(options_.nearby);
}

void DesktopServices::frame(HalmaNuvi* game, double dt) {
    if (game != game_) attach(game);
    nearby_.poll();
    launcher_.reap();
    takeSettingsNotices(
        game_, [this](const std::string& text) { standIn_.toasts().show(text, LONG_TOAST); });
    // Runs after the steps that may raise toasts, so those are already queued for this frame.
    standIn_.frame(dt, callbacks_, overlay_);
    settings_.flush();
}

void DesktopServices::stopping(HalmaNuvi*) {
    // Nearby is stopped and the settings flushed while the game is still attached; detaching first
    // would leave the flush without a game. The destructor calls stop again, so a second stop must
    // stay harmless.
    nearby_.stop();
    settings_.flush();
    attach(nullptr);
}

}  // namespace desktop
