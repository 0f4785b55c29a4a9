package com.brelolab.library;

import halma.jvmtest.Recorder;

// Stand-in for the host class: records each call the game makes and answers what the test set.
public final class BreloGMSWrapper {
    private static final String CLASS = "com/brelolab/library/BreloGMSWrapper";

    public static boolean isGMSAvailable() {
        Recorder.record(CLASS, "isGMSAvailable");
        return Recorder.answerBoolean();
    }

    public static void requestEnableGMS() {
        Recorder.record(CLASS, "requestEnableGMS");
    }

    public static boolean isLocationAccessPermitted() {
        Recorder.record(CLASS, "isLocationAccessPermitted");
        return Recorder.answerBoolean();
    }

    public static void requestLocationAccess() {
        Recorder.record(CLASS, "requestLocationAccess");
    }

    public static boolean isLocationEnabled() {
        Recorder.record(CLASS, "isLocationEnabled");
        return Recorder.answerBoolean();
    }

    public static void requestEnableLocation() {
        Recorder.record(CLASS, "requestEnableLocation");
    }

    // Callbacks into the game.
    public static native void onRequestLocationAccessResult(boolean granted);
    public static native void onRequestEnableLocationResult(boolean enabled);
}
