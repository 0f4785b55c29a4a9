/*
 * Passes each question or request to the host as one static call without arguments. The questions
 * return their answer at once; the requests return nothing, so a caller cannot go on as if they
 * had been granted.
 */
#include "host/BreloGMS.h"

#include "engine/StaticCall.h"
#include "host/HostClasses.h"

using engine::StaticCall;

// The method name is plain text, so a misspelling still compiles; it has to match its row in
// HostClasses::METHODS.
bool BreloGMS::isGMSAvailable() {
    return StaticCall::callBool(HostClasses::GOOGLE_SERVICES, "isGMSAvailable");
}

void BreloGMS::requestEnableGMS() {
    StaticCall::callVoid(HostClasses::GOOGLE_SERVICES, "requestEnableGMS");
}

bool BreloGMS::isLocationAccessPermitted() {
    return StaticCall::callBool(HostClasses::GOOGLE_SERVICES, "isLocationAccessPermitted");
}

void BreloGMS::requestLocationAccess() {
    StaticCall::callVoid(HostClasses::GOOGLE_SERVICES, "requestLocationAccess");
}

bool BreloGMS::isLocationEnabled() {
    return StaticCall::callBool(HostClasses::GOOGLE_SERVICES, "isLocationEnabled");
}

void BreloGMS::requestEnableLocation() {
    StaticCall::callVoid(HostClasses::GOOGLE_SERVICES, "requestEnableLocation");
}
