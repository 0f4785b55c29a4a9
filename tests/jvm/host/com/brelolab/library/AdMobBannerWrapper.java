package com.brelolab.library;

import halma.jvmtest.Recorder;

// Stand-in for the host class: records each call the game makes and answers what the test set.
public final class AdMobBannerWrapper {
    private static final String CLASS = "com/brelolab/library/AdMobBannerWrapper";

    public static void showBanner() {
        Recorder.record(CLASS, "showBanner");
    }

    public static void hideBanner() {
        Recorder.record(CLASS, "hideBanner");
    }
}
