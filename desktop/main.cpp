// halma: the game on the desktop. See desktop/driver/HalmaOptions.h for the command line and
// desktop/driver/Script.h for driver scripts.
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "desktop/HalmaApp.h"
#include "desktop/TestScene.h"

#ifdef HALMA_WITH_APP
#include "app/AppDelegate.h"
#include "engine/Director.h"
#include "frame/ScreenRegistry.h"
#endif
#ifdef HALMA_WITH_DESKTOP_HOST
#include "desktop/host/DesktopHostRegistration.h"
#endif
#ifdef HALMA_WITH_SCREENS
#include "desktop/driver/DirectorTarget.h"
#include "embed/Autoplay.h"
#include "embed/OnlineWaitSettings.h"
#include "embed/ScreenQueries.h"
#include "engine/Settings.h"
#include "screens/ScreenFactories.h"
#endif
#if defined(HALMA_WITH_NEARBY) && defined(HALMA_WITH_DESKTOP_HOST)
#include "desktop/nearby-glue/NearbyGlue.h"
#endif
#if defined(HALMA_WITH_NEARBY) && defined(HALMA_WITH_DESKTOP_HOST) && defined(HALMA_WITH_BROKER)
#include "desktop/nearby-mqtt/BrokerNearbyComponent.h"
#include "desktop/nearby-mqtt/BrokerProfile.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#endif

namespace {

#if defined(HALMA_WITH_NEARBY) && defined(HALMA_WITH_DESKTOP_HOST)
// The nearby component for the whole run; stopped when the run is over.
std::unique_ptr<desktop::NearbyGlue> nearby;

desktop::NearbySettings nearbySettings(const desktop::HalmaOptions& options) {
    desktop::NearbySettings settings;
    settings.discoveryPort = options.nearbyPort;
    settings.targets = options.nearbyTargets;
    return settings;
}

// The nearby host: over the broker of the command line or the profile when there is one, else
// the LAN. The broker component's notices become toasts.
std::unique_ptr<desktop::NearbyGlue> nearbyGlue(const desktop::HalmaOptions& options,
                                                desktop::InstalledHost& host) {
#ifdef HALMA_WITH_BROKER
    desktop::BrokerSettings broker;
    std::string problem;
    if (desktop::chooseBroker(options.nearbyBroker, engine::Settings::shared(), broker, problem)) {
        desktop::DesktopHost* shown = host.host.get();
        broker.notice = [shown](const std::string& text) { shown->toasts().show(text, 1); };
        engine::log("nearby: rooms through the broker %s", broker.broker.text().c_str());
        return std::make_unique<desktop::NearbyGlue>(
            std::make_unique<desktop::BrokerNearbyComponent>(std::move(broker)), host.registry,
            engine::Director::shared());
    }
    if (!problem.empty()) engine::log("nearby: %s; rooms on the LAN", problem.c_str());
#endif
    return std::make_unique<desktop::NearbyGlue>(nearbySettings(options), host.registry,
                                                 engine::Director::shared());
}
#endif

// The application's hooks into the engine: the game's start sequence and its background and
// foreground rule. A build without the application layer shows the test scene.
desktop::AppHooks applicationHooks([[maybe_unused]] const desktop::HalmaOptions& options) {
    desktop::AppHooks hooks;
#ifdef HALMA_WITH_APP
    static AppDelegate application;  // the window is made before start-up: no createView
    hooks.start = [&options] {
#ifdef HALMA_WITH_DESKTOP_HOST
        // The host's services answer before the first scene asks for them.
        static desktop::InstalledHost host;
        host = desktop::installDesktopHost(engine::Director::shared());
#ifdef HALMA_WITH_NEARBY
        // In the same registry, before start-up hands it the game's service identity.
        nearby = nearbyGlue(options, host);
#endif
#endif
#ifdef HALMA_WITH_SCREENS
        registerGameScreens();
        embed::applyOnlineWaitSettings(engine::Settings::shared());
#endif
        if (!application.applicationDidFinishLaunching()) return false;
        if (!ScreenRegistry::has(AppDelegate::FIRST_SCREEN)) {
            // The first screen is not in this build yet: the test scene stands in for it.
            engine::Director::shared().replaceScene(desktop::TestScene::scene());
        }
        return true;
    };
#ifdef HALMA_WITH_SCREENS
    // The shown screen's board: the one DirectorTarget passes.
    hooks.boardText = [](engine::Node*) { return embed::boardReport().value_or(std::string()); };
    if (options.autoplay) {
        // Made on the first frame: the driver's view of the game exists only once it runs.
        hooks.everyFrame = [autoplay = std::shared_ptr<embed::Autoplay>()](
                               double dt, desktop::DirectorTarget& game) mutable {
            if (!autoplay) {
                autoplay = std::make_shared<embed::Autoplay>(
                    [&game](const engine::Vec2& point) { game.tap(point.x, point.y); });
                autoplay->setOn(true);
            }
            autoplay->frame(dt);
        };
    }
#endif
    hooks.didEnterBackground = [] { application.applicationDidEnterBackground(); };
    hooks.willEnterForeground = [] { application.applicationWillEnterForeground(); };
    hooks.closeRequested = [] { return application.applicationCloseRequested(); };
#else
    hooks.start = desktop::runTestScene;
#endif
    return hooks;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const desktop::ParsedOptions parsed = desktop::parseHalmaOptions(args);
    if (!parsed.ok()) {
        std::cerr << "halma: " << parsed.error << "\n" << desktop::halmaUsage();
        return 2;
    }
    const int status = desktop::runHalma(parsed.options, applicationHooks(parsed.options));
#if defined(HALMA_WITH_NEARBY) && defined(HALMA_WITH_DESKTOP_HOST)
    nearby.reset();
#endif
    return status;
}
