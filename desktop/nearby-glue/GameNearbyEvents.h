#pragma once
// The sink through which the desktop's nearby component reports to the game: every event goes
// to the game's plain callback of the same name (nearby/NearbyCallbacks.h), with its arguments
// in the same order, as the phone's host calls the JNI callbacks.
#include <string>

#include "desktop/nearby/NearbyEvents.h"

namespace desktop {

class GameNearbyEvents : public NearbyEvents {
  public:
    void onServiceStarted() override;
    void onServiceFailed(int code) override;
    void onStartRoomResult(bool ok) override;
    void onStartDiscoveryResult(bool ok) override;
    void onConnectingResult(bool ok) override;
    void onAcceptingClient(const std::string& player) override;
    void onMessageReceived(const std::string& senderId, const std::string& message) override;
    void onDisconnected(int index) override;
    void nativeLog(const std::string& text) override;
};

}  // namespace desktop
