#pragma once
// The command line of the halma executable.
//
//   halma [--profile DIR] [--windowed | --fullscreen] [--size WxH] [--seed N] [--headless]
//         [--real-time] [--speed F] [--script FILE] [--resources DIR]
//         [--nearby-targets HOST[:PORT],...] [--nearby-port PORT] [--nearby-broker
//         mqtt://HOST[:PORT][,...]]
//         [--autoplay] [--log-time] [--log-level info|debug] [--drawing auto|gpu|cpu]
//         [--show-fps] [--title TEXT] [--tile K/N] [--help] [--version]
//
// Every flag that takes a value accepts it as the next argument or after '=' (--size=800x600).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "desktop/nearby-mqtt/BrokerOptions.h"
#include "desktop/nearby/NearbyOptions.h"

namespace desktop {

struct HalmaOptions {
    std::string profileDir;  // empty: the settings' default folder
    bool fullscreen = false;
    int width = 1366;  // window size in pixels, also the headless surface size
    int height = 768;
    std::optional<uint32_t> seed;
    bool headless = false;
    // The computer player plays the turns a person would play on this device, by taps.
    bool autoplay = false;
    // Every log line starts with the wall-clock time, so that several devices' logs line up.
    bool logTime = false;
    // Headless frames wait for the wall clock (rooms with other processes).
    bool realTime = false;
    // Game seconds to a wall-clock second when paced (--speed sets it and implies --real-time).
    double speed = 1.0;
    std::string scriptPath;
    std::string resourceDir;  // empty: the build's resource folder
    // Where the nearby component looks for rooms; empty: broadcast on every network.
    std::vector<NearbyTarget> nearbyTargets;
    uint16_t nearbyPort = DEFAULT_DISCOVERY_PORT;  // UDP port on which rooms are found
    // TCP port of a room this device creates; none: nearbyPort + 1 (desktop/nearby/RoomListener.h)
    std::optional<uint16_t> nearbyRoomPort;
    // Rooms through this MQTT broker (or any node of the list) instead of the LAN; none: the
    // stored setting, else the LAN.
    std::optional<BrokerList> nearbyBroker;
    // How a window is drawn: "auto" measures at start-up (engine/sdl/SdlDisplay.h).
    std::string drawing = "auto";
    bool showFps = false;  // log the frame rate and CPU use every few seconds
    // "info" (what happens), "debug" (also every tick's line); empty: the profile's setting.
    std::string logLevel;
    std::string title = "Halma Nuvi";  // the window's title
    // The window is number tileIndex (1-based) of tileCount started together, placed beside
    // the others; tileCount 0: centred.
    int tileIndex = 0;
    int tileCount = 0;
    bool help = false;
    bool version = false;
};

struct ParsedOptions {
    HalmaOptions options;
    std::string error;  // empty when the command line was understood
    bool ok() const { return error.empty(); }
};

// args excludes the program name.
ParsedOptions parseHalmaOptions(const std::vector<std::string>& args);

// The text --help prints.
std::string halmaUsage();

}  // namespace desktop
