#pragma once
// The page's services for the game library, the browser's counterpart of the desktop's
// DesktopServices: the phone's Java host classes stood in for by the desktop's HostStandIn
// (analytics to the console, no ads, local Facebook and Google-services stand-ins), links in a
// new tab, the toasts and the "Log out" button drawn over the game by the library, the settings
// notices as toasts, and rooms through a broker: the desktop's broker component with the page's
// link (PageBrokerLink.h), with the account of the profile's settings (the desktop's keys,
// desktop/nearby-mqtt/BrokerProfile.h). Without a broker the game hears that the nearby service
// is not there, as on a phone without it. They reach the game only through embed/halma_nuvi.h.
//
// The page's loop calls, on the game's thread:
//   fillHost(host)        before halma_nuvi_create
//   started(game)         right after it
//   frame(game, dt)       once a frame, before halma_nuvi_step(game, dt)
//   stopping(game)        right before halma_nuvi_destroy
#include <string>

#include "desktop/host/HostStandIn.h"
#include "desktop/host/LibraryPorts.h"
#include "desktop/host/RegistryCalls.h"
#include "desktop/nearby-glue/CallbackNearbyEvents.h"
#include "desktop/nearby-glue/NearbyService.h"
#include "desktop/nearby-mqtt/BrokerOptions.h"
#include "embed/halma_nuvi.h"
#include "engine/StaticCall.h"
#include "web/host/PageHost.h"

namespace web {

class WebServices {
  public:
    // `brokers`: the page's room servers (parsePageBrokers); empty: no rooms.
    explicit WebServices(std::string brokers);
    WebServices(const WebServices&) = delete;
    WebServices& operator=(const WebServices&) = delete;

    // Fills callStatic and openUrl, with user = this.
    void fillHost(HalmaNuviHost& host);
    void started(HalmaNuvi* game);
    void frame(HalmaNuvi* game, double dt);
    void stopping(HalmaNuvi* game);

    desktop::HostStandIn& standIn() { return standIn_; }

    // A room server is given but the profile holds no account for it: the page asks the player.
    bool needsAccount() const { return needsAccount_; }
    // Stores the account in the profile (the desktop's keys) and starts the rooms with it. False,
    // with the reason, for a user name the broker's topics cannot take.
    bool setAccount(const std::string& user, const std::string& password, std::string& error);

  private:
    static int callStatic(void* user, const char* classPath, const char* method,
                          const char* signature, const HalmaNuviValue* args, int argCount,
                          HalmaNuviValue* result);
    static int openUrl(void* user, const char* url);
    void attach(HalmaNuvi* game);
    void showNotices();
    void startRooms();

    HalmaNuvi* game_ = nullptr;
    engine::StaticCallRegistry registry_;
    desktop::RegistryCalls calls_{registry_};
    PageUrlOpener opener_;
    desktop::LibrarySettings settings_;
    desktop::LibraryCallbacks callbacks_;
    desktop::HostStandIn standIn_{opener_, settings_};
    desktop::LibraryOverlay overlay_{[this](int32_t id) { standIn_.touched(id); }};
    std::string brokers_;
    bool needsAccount_ = false;
    desktop::CallbackNearbyEvents nearbyEvents_{callbacks_};
    desktop::NearbyService nearby_{registry_};  // last: stopped before what its events reach
};

}  // namespace web
