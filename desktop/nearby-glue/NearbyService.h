#pragma once
// The nearby class ("com/brelolab/wrapper/ZividezaRoruvi") in a host's registry, for the whole
// run: the game's start-up hands it its service identity (setAppId, setAppName, setMaxClient)
// before the host has chosen which component serves rooms (the LAN, or a broker from the
// settings the game keeps). The identity is kept until start() brings the component, which then
// answers every call; stop() ends it (rooms served or joined end for their peers) and leaves
// the identity handlers in place for a later start.
#include <memory>
#include <optional>
#include <string>

#include "desktop/nearby/NearbyTransport.h"
#include "engine/StaticCall.h"

namespace desktop {

class NearbyService {
  public:
    // Registers the identity handlers in `registry`, which must outlive the service.
    explicit NearbyService(engine::StaticCallRegistry& registry);
    ~NearbyService();
    NearbyService(const NearbyService&) = delete;
    NearbyService& operator=(const NearbyService&) = delete;

    // The component takes the identity heard so far and every call from now on; its service
    // client is connected as the phone's activity connects its own. `events` (not owned)
    // hears what poll() delivers.
    void start(std::unique_ptr<NearbyTransport> component, NearbyEvents* events);
    // Hands what arrived since the last poll to the events sink, on the caller's thread.
    void poll();
    void stop();

    // nullptr before start() and after stop().
    NearbyTransport* component() { return component_.get(); }

  private:
    void registerIdentity();

    engine::StaticCallRegistry& registry_;
    std::unique_ptr<NearbyTransport> component_;
    std::optional<std::string> appId_;
    std::optional<std::string> appName_;
    std::optional<int> maxClient_;
};

}  // namespace desktop
