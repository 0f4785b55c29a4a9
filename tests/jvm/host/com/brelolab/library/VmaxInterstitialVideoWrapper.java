package com.brelolab.library;

import halma.jvmtest.Recorder;

// Stand-in for the host class: records each call the game makes and answers what the test set.
public final class VmaxInterstitialVideoWrapper {
    private static final String CLASS = "com/brelolab/library/VmaxInterstitialVideoWrapper";

    public static void showInterstitialVideo() {
        Recorder.record(CLASS, "showInterstitialVideo");
    }

    public static boolean isInterstitialVideoAvailable() {
        Recorder.record(CLASS, "isInterstitialVideoAvailable");
        return Recorder.answerBoolean();
    }
}
