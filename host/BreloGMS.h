#pragma once
// The host's Google services and location permission, asked by the readiness check before every
// room action. Each member is one static call on "com/brelolab/library/BreloGMSWrapper"; a
// missing host answers false.

class BreloGMS {
  public:
    static bool isGMSAvailable();
    // Asks the user to install, update or enable Google services; no answer comes back.
    static void requestEnableGMS();
    static bool isLocationAccessPermitted();
    // The answer arrives later through BreloGMSListener::onRequestLocationAccessResult.
    static void requestLocationAccess();
    static bool isLocationEnabled();
    // The answer arrives later through BreloGMSListener::onRequestEnableLocationResult.
    static void requestEnableLocation();
};
