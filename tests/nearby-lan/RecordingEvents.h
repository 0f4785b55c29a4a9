#pragma once
// A nearby events sink that writes every callback down as one line ("CONNECTING 1",
// "MESSAGE SERVER 502:1;", "DISCONNECTED 2"), and a poll loop with a deadline.
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "desktop/nearby/NearbyComponent.h"

class RecordingEvents : public desktop::NearbyEvents {
  public:
    void onServiceStarted() override { lines.push_back("SERVICE_STARTED"); }
    void onServiceFailed(int code) override {
        lines.push_back("SERVICE_FAILED " + std::to_string(code));
    }
    void onStartRoomResult(bool ok) override {
        lines.push_back(ok ? "START_ROOM 1" : "START_ROOM 0");
    }
    void onStartDiscoveryResult(bool ok) override {
        lines.push_back(ok ? "DISCOVERY 1" : "DISCOVERY 0");
    }
    void onConnectingResult(bool ok) override {
        lines.push_back(ok ? "CONNECTING 1" : "CONNECTING 0");
    }
    void onAcceptingClient(const std::string& player) override {
        lines.push_back("ACCEPTING " + player);
    }
    void onMessageReceived(const std::string& sender, const std::string& message) override {
        lines.push_back("MESSAGE " + sender + " " + message);
    }
    void onDisconnected(int index) override {
        lines.push_back("DISCONNECTED " + std::to_string(index));
    }
    void nativeLog(const std::string& text) override { logs.push_back(text); }

    bool has(const std::string& line) const {
        for (const std::string& seen : lines) {
            if (seen == line) return true;
        }
        return false;
    }

    std::vector<std::string> lines;
    std::vector<std::string> logs;
};

// Polls the components until `done` holds or the deadline passes; answers `done()`.
inline bool pollUntil(std::vector<desktop::NearbyComponent*> components,
                      const std::function<bool()>& done,
                      std::chrono::milliseconds deadline = std::chrono::milliseconds(3000)) {
    auto until = std::chrono::steady_clock::now() + deadline;
    while (true) {
        for (auto* component : components) component->poll();
        if (done()) return true;
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// Settings for tests: short periods, a room master on a free port, and probes only ever to
// loopback (to `discoveryPort`, or to a port nobody serves), never broadcast.
inline desktop::NearbySettings loopbackSettings(uint16_t discoveryPort = 0) {
    desktop::NearbySettings settings;
    settings.discoveryPort = discoveryPort;
    settings.targets = {{"127.0.0.1", discoveryPort != 0 ? discoveryPort : uint16_t{9}}};
    settings.heartbeatInterval = std::chrono::milliseconds(100);
    settings.peerTimeout = std::chrono::milliseconds(600);
    settings.probeInterval = std::chrono::milliseconds(100);
    settings.connectTimeout = std::chrono::milliseconds(1500);
    return settings;
}
