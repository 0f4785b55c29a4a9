#pragma once
// The nearby component's events as the game's nearby callbacks, delivered by name under the
// nearby class with their arguments in the same order, as the phone's host calls the JNI
// callbacks.
#include "desktop/host/GamePorts.h"
#include "desktop/nearby/NearbyEvents.h"

namespace desktop {

class CallbackNearbyEvents : public NearbyEvents {
  public:
    // `game` is not owned and outlives the sink.
    explicit CallbackNearbyEvents(GameCallbacks& game) : game_(game) {}
    void onServiceStarted() override;
    void onServiceFailed(int code) override;
    void onStartRoomResult(bool ok) override;
    void onStartDiscoveryResult(bool ok) override;
    void onConnectingResult(bool ok) override;
    void onAcceptingClient(const std::string& player) override;
    void onMessageReceived(const std::string& senderId, const std::string& message) override;
    void onDisconnected(int index) override;
    void nativeLog(const std::string& text) override;

  private:
    GameCallbacks& game_;
};

}  // namespace desktop
