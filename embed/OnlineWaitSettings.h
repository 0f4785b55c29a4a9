#pragma once
// The online game's liveness waits, shortened through the host's settings for tests of frozen
// devices ("desktop.online_wait_seconds", "desktop.online_wait_misses"); a player never needs
// them. Applied when a game starts, from the profile it opened: a value that is missing or out
// of range keeps the game's own, whatever an earlier game in the process used.
namespace engine {
class Settings;
}

namespace embed {

constexpr const char* ONLINE_WAIT_SECONDS_KEY = "desktop.online_wait_seconds";
constexpr const char* ONLINE_WAIT_MISSES_KEY = "desktop.online_wait_misses";
// Shorter waits would count a slow frame as a miss.
constexpr float MIN_ONLINE_WAIT_SECONDS = 0.5f;

void applyOnlineWaitSettings(const engine::Settings& settings);

}  // namespace embed
