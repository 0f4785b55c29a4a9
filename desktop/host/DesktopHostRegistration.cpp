/*
 * Builds the link opener, the call registry and the host, and connects them to the director and
 * the engine's services.
 */
#include "desktop/host/DesktopHostRegistration.h"

#include "desktop/host/UrlLauncher.h"
#include "engine/OpenUrl.h"

namespace {
constexpr const char* TOAST_NO_OPENER = "Could not open the link";
}  // namespace

namespace desktop {

InstalledHost installDesktopHost(engine::Director& director) {
    InstalledHost installed;
    installed.registry = std::make_shared<engine::StaticCallRegistry>();
    auto launcher = std::make_shared<UrlLauncher>();
    engine::OpenUrl::setService(launcher);
    installed.host = std::make_unique<DesktopHost>(launcher);
    installed.host->install(*installed.registry, director);
    // Finished openers are collected every frame; one that opened nothing is told on screen.
    launcher->onFailed = [toasts = &installed.host->toasts()](const std::string&) {
        toasts->show(TOAST_NO_OPENER, 1);
    };
    director.addFrameHook([launcher] { launcher->reap(); });
    // Set last, when the registry is already filled.
    engine::StaticCall::setHost(installed.registry);
    return installed;
}

}  // namespace desktop
