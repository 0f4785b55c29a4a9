// halma: the game on the desktop. See desktop/driver/HalmaOptions.h for the command line and
// desktop/driver/Script.h for driver scripts.
#include <iostream>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "desktop/HalmaApp.h"
#include "desktop/host/DesktopHostRegistration.h"

namespace {

// The application's hooks into the engine: the desktop host stands in for the phone's Java part,
// then the game's start sequence runs; the window's minimising is the phone's background.
desktop::AppHooks applicationHooks(AppDelegate& app, desktop::InstalledHost& host) {
    desktop::AppHooks hooks;
    hooks.start = [&app, &host] {
        host = desktop::installDesktopHost(engine::Director::shared());
        return app.applicationDidFinishLaunching();
    };
    hooks.didEnterBackground = [&app] { app.applicationDidEnterBackground(); };
    hooks.willEnterForeground = [&app] { app.applicationWillEnterForeground(); };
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
    AppDelegate app;
    desktop::InstalledHost host;
    const int status = desktop::runHalma(parsed.options, applicationHooks(app, host));
    engine::StaticCall::setHost(nullptr);
    return status;
}
