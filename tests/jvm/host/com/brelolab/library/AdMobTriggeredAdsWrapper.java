package com.brelolab.library;

import halma.jvmtest.Recorder;

// Stand-in for the host class: records each call the game makes and answers what the test set.
public final class AdMobTriggeredAdsWrapper {
    private static final String CLASS = "com/brelolab/library/AdMobTriggeredAdsWrapper";

    public static boolean isTriggeredAdsReady() {
        Recorder.record(CLASS, "isTriggeredAdsReady");
        return Recorder.answerBoolean();
    }

    public static void showTriggeredAds() {
        Recorder.record(CLASS, "showTriggeredAds");
    }
}
