package com.brelolab.library;

import halma.jvmtest.Recorder;

// Stand-in for the host class: records each call the game makes and answers what the test set.
public final class VmaxInterstitialWrapper {
    private static final String CLASS = "com/brelolab/library/VmaxInterstitialWrapper";

    public static void showInterstitialMust() {
        Recorder.record(CLASS, "showInterstitialMust");
    }

    // Callbacks into the game.
    public static native void onInterstitialShown();
    public static native void onInterstitialDismissed();
}
