#pragma once
// The page's services for the game library, the browser's counterpart of the desktop's
// DesktopServices: the phone's Java host classes stood in for by the desktop's HostStandIn
// (analytics to the console, no ads, local Facebook and Google-services stand-ins), links in a
// new tab, the toasts and the "Log out" button drawn over the game by the library, and the
// settings notices as toasts. They reach the game only through embed/halma_nuvi.h.
//
// The page's loop calls, on the game's thread:
//   fillHost(host)        before halma_nuvi_create
//   started(game)         right after it
//   frame(game, dt)       once a frame, before halma_nuvi_step(game, dt)
//   stopping(game)        right before halma_nuvi_destroy
#include "desktop/host/HostStandIn.h"
#include "desktop/host/LibraryPorts.h"
#include "desktop/host/RegistryCalls.h"
#include "embed/halma_nuvi.h"
#include "engine/StaticCall.h"
#include "web/host/PageHost.h"

namespace web {

class WebServices {
  public:
    WebServices();
    WebServices(const WebServices&) = delete;
    WebServices& operator=(const WebServices&) = delete;

    // Fills callStatic and openUrl, with user = this.
    void fillHost(HalmaNuviHost& host);
    void started(HalmaNuvi* game);
    void frame(HalmaNuvi* game, double dt);
    void stopping(HalmaNuvi* game);

    desktop::HostStandIn& standIn() { return standIn_; }

  private:
    static int callStatic(void* user, const char* classPath, const char* method,
                          const char* signature, const HalmaNuviValue* args, int argCount,
                          HalmaNuviValue* result);
    static int openUrl(void* user, const char* url);
    void attach(HalmaNuvi* game);
    void showNotices();

    HalmaNuvi* game_ = nullptr;
    engine::StaticCallRegistry registry_;
    desktop::RegistryCalls calls_{registry_};
    PageUrlOpener opener_;
    desktop::LibrarySettings settings_;
    desktop::LibraryCallbacks callbacks_;
    desktop::HostStandIn standIn_{opener_, settings_};
    desktop::LibraryOverlay overlay_{[this](int32_t id) { standIn_.touched(id); }};
};

}  // namespace web
