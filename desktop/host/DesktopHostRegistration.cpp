#include "desktop/host/DesktopHostRegistration.h"

#include "desktop/host/UrlLauncher.h"
#include "engine/OpenUrl.h"

namespace desktop {

InstalledHost installDesktopHost(engine::Director& director) {
    InstalledHost installed;
    installed.registry = std::make_shared<engine::StaticCallRegistry>();
    auto launcher = std::make_shared<UrlLauncher>();
    engine::OpenUrl::setService(launcher);
    installed.host = std::make_unique<DesktopHost>(launcher);
    installed.host->install(*installed.registry, director);
    engine::StaticCall::setHost(installed.registry);
    return installed;
}

}  // namespace desktop
