#pragma once
// The identity under which the game's rooms are advertised and found, handed to the host's
// nearby-connections component once at start-up, before the first scene.
#include <cstdint>

namespace NearbyIdentity {

inline constexpr const char* SERVICE_ID = "com.pindoworks.quorrel.service";
inline constexpr const char* SERVICE_NAME = "Halma Nuvi";
// A room holds its master and at most five clients: six players.
inline constexpr int32_t MAX_CLIENTS = 5;

// The host class of the nearby component and the three calls made here. Once the nearby layer
// brings NearbyVar::jniSetAppId, jniSetAppName and jniSetMaxClient, configure() calls those.
inline constexpr const char* NEARBY_CLASS = "com/brelolab/wrapper/ZividezaRoruvi";

void configure();

}  // namespace NearbyIdentity
