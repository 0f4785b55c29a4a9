#pragma once
// The desktop's services for a host of the game library (halma): the phone's Java host classes
// stood in for (HostStandIn), the nearby component that serves rooms (the LAN, or a broker), the
// opener of addresses, the toasts and the "Log out" button drawn over the game, and the
// settings notices. They reach the game only through embed/halma_nuvi.h.
//
// The host loop calls, on the game's thread:
//   fillHost(host)        before halma_nuvi_create (the game's start-up already calls the host)
//   started(game)         right after it
//   frame(game, dt)       once a frame, before halma_nuvi_step(game, dt)
//   stopping(game)        right before halma_nuvi_destroy
#include <optional>
#include <string>

#include "desktop/host/HostStandIn.h"
#include "desktop/host/LibraryPorts.h"
#include "desktop/host/RegistryCalls.h"
#include "desktop/host/UrlLauncher.h"
#include "desktop/nearby-glue/CallbackNearbyEvents.h"
#include "desktop/nearby-glue/NearbyService.h"
#include "desktop/nearby-mqtt/BrokerOptions.h"
#include "desktop/nearby/NearbySettings.h"
#include "embed/halma_nuvi.h"
#include "engine/StaticCall.h"

namespace desktop {

// From the command line.
struct DesktopServicesOptions {
    NearbySettings nearby;             // --nearby-port, --nearby-targets
    std::optional<BrokerList> broker;  // --nearby-broker
};

class DesktopServices {
  public:
    explicit DesktopServices(DesktopServicesOptions options);
    // Stops the nearby component.
    ~DesktopServices();
    DesktopServices(const DesktopServices&) = delete;
    DesktopServices& operator=(const DesktopServices&) = delete;

    // Fills the host table's callStatic and openUrl, with user = this; the caller joins it with
    // its own functions (log, keyboard, sound) in a JoinedHost.
    void fillHost(HalmaNuviHost& host);

    // Reads the host's settings through the game, chooses the LAN or the broker, connects the
    // nearby component (handing it the identity the game's start-up gave), and shows the
    // settings notices as toasts.
    void started(HalmaNuvi* game);
    // Why the stored settings cannot be played with (the host then ends with this line), or
    // empty; known once started() returned.
    const std::string& startProblem() const { return startProblem_; }
    // Nearby events and the answers due go to the game (they run at the start of the coming
    // step), finished openers are collected, the toasts' clock moves, the overlay is set when
    // it changed, new settings notices become toasts, and changed settings are stored.
    void frame(HalmaNuvi* game, double dt);
    // The nearby component stops (rooms end for their peers); nothing reaches the game after.
    void stopping(HalmaNuvi* game);

    HostStandIn& standIn() { return standIn_; }
    NearbyTransport* nearby() { return nearby_.component(); }

  private:
    static int callStatic(void* user, const char* classPath, const char* method,
                          const char* signature, const HalmaNuviValue* args, int argCount,
                          HalmaNuviValue* result);
    static int openUrl(void* user, const char* url);
    std::unique_ptr<NearbyTransport> chooseNearby();
    void attach(HalmaNuvi* game);

    DesktopServicesOptions options_;
    HalmaNuvi* game_ = nullptr;
    std::string startProblem_;
    engine::StaticCallRegistry registry_;
    RegistryCalls calls_{registry_};
    UrlLauncher launcher_;
    LibrarySettings settings_;
    LibraryCallbacks callbacks_;
    HostStandIn standIn_{launcher_, settings_};
    LibraryOverlay overlay_{[this](int32_t id) { standIn_.touched(id); }};
    CallbackNearbyEvents nearbyEvents_{callbacks_};
    NearbyService nearby_{registry_};  // last: stopped before what its events reach
};

}  // namespace desktop
