package com.brelolab.library;

import halma.jvmtest.Recorder;

// Stand-in for the host class: records each call the game makes and answers what the test set.
public final class ChartboostWrapper {
    private static final String CLASS = "com/brelolab/library/ChartboostWrapper";

    public static void showCrossInterstitial() {
        Recorder.record(CLASS, "showCrossInterstitial");
    }

    // Callbacks into the game.
    public static native void onInterstitialShown();
    public static native void onInterstitialDismissed();
}
