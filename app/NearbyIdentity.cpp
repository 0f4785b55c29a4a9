/*
 * Passes the game's fixed service id, name and client limit to NearbyVar.
 */
#include "app/NearbyIdentity.h"

#include "nearby/NearbyVar.h"

namespace NearbyIdentity {

void configure() {
    NearbyVar::jniSetAppId(SERVICE_ID);
    NearbyVar::jniSetAppName(SERVICE_NAME);
    NearbyVar::jniSetMaxClient(MAX_CLIENTS);
}

}  // namespace NearbyIdentity
