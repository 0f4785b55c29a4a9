#include "app/NearbyIdentity.h"

#include "engine/StaticCall.h"

namespace NearbyIdentity {

void configure() {
    engine::StaticCall::callVoid(NEARBY_CLASS, "setAppId", {std::string(SERVICE_ID)});
    engine::StaticCall::callVoid(NEARBY_CLASS, "setAppName", {std::string(SERVICE_NAME)});
    engine::StaticCall::callVoid(NEARBY_CLASS, "setMaxClient", {MAX_CLIENTS});
}

}  // namespace NearbyIdentity
