package com.brelolab.library;

import halma.host.JavaHost;

// Google services and the location permission and setting: all present, and every request is
// granted before the next frame.
public final class BreloGMSWrapper {
    private BreloGMSWrapper() {}

    public static boolean isGMSAvailable() {
        JavaHost.current().trace("BreloGMSWrapper.isGMSAvailable");
        return true;
    }

    public static void requestEnableGMS() {
        JavaHost.current().trace("BreloGMSWrapper.requestEnableGMS");
        JavaHost.current().log("Google services requested");
    }

    public static boolean isLocationAccessPermitted() {
        JavaHost.current().trace("BreloGMSWrapper.isLocationAccessPermitted");
        return true;
    }

    public static void requestLocationAccess() {
        JavaHost.current().trace("BreloGMSWrapper.requestLocationAccess");
        JavaHost.current().later(() -> onRequestLocationAccessResult(true));
    }

    public static boolean isLocationEnabled() {
        JavaHost.current().trace("BreloGMSWrapper.isLocationEnabled");
        return true;
    }

    public static void requestEnableLocation() {
        JavaHost.current().trace("BreloGMSWrapper.requestEnableLocation");
        JavaHost.current().later(() -> onRequestEnableLocationResult(true));
    }

    public static native void onRequestLocationAccessResult(boolean granted);

    public static native void onRequestEnableLocationResult(boolean enabled);
}
