#pragma once
// The identity under which the game's rooms are advertised and found, handed to the host's
// nearby-connections component once at start-up, before the first scene.
#include <cstdint>

namespace NearbyIdentity {

inline constexpr const char* SERVICE_ID = "com.pindoworks.quorrel.service";
inline constexpr const char* SERVICE_NAME = "Halma Nuvi";
// A room holds its master and at most five clients: six players.
inline constexpr int32_t MAX_CLIENTS = 5;

// Hands the three values to the host through NearbyVar::jniSetAppId, jniSetAppName and
// jniSetMaxClient.
void configure();

}  // namespace NearbyIdentity
