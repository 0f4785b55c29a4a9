package com.brelolab.library;

import halma.jvmtest.Recorder;

// Stand-in for the host class: records each call the game makes and answers what the test set.
public final class FirebaseWrapper {
    private static final String CLASS = "com/brelolab/library/FirebaseWrapper";

    public static void logScreen(String name) {
        Recorder.record(CLASS, "logScreen", name);
    }

    public static void logEvent(String category, String action) {
        Recorder.record(CLASS, "logEvent", category, action);
    }
}
