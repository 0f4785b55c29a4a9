package com.brelolab.wrapper;

import halma.jvmtest.Recorder;

// Stand-in for the host class: records each call the game makes and answers what the test set.
public final class VarozuvuVezazuv {
    private static final String CLASS = "com/brelolab/wrapper/VarozuvuVezazuv";

    public static void showRate() {
        Recorder.record(CLASS, "showRate");
    }

    public static void showMore() {
        Recorder.record(CLASS, "showMore");
    }

    public static void showMail() {
        Recorder.record(CLASS, "showMail");
    }

    public static void showToast(String text, int duration) {
        Recorder.record(CLASS, "showToast", text, duration);
    }

    public static boolean hasInternetAccess() {
        Recorder.record(CLASS, "hasInternetAccess");
        return Recorder.answerBoolean();
    }

    // Callbacks into the game.
    public static native void onBannerAdsLoaded();
    public static native void onBannerAdsFailedToLoad();
}
