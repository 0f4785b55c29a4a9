#pragma once
// Puts the desktop host in place for the halma executable: the host's classes in one registry
// the game calls through (the nearby component registers into the same one), addresses opened
// with the system's opener, the overlay on the director.
#include <memory>

#include "desktop/host/DesktopHost.h"
#include "engine/StaticCall.h"

namespace desktop {

struct InstalledHost {
    std::shared_ptr<engine::StaticCallRegistry> registry;
    std::unique_ptr<DesktopHost> host;
};

// Installs the registry as the static-call host and engine::OpenUrl's service.
InstalledHost installDesktopHost(engine::Director& director);

}  // namespace desktop
