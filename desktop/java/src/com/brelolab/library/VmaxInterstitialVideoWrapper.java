package com.brelolab.library;

import halma.host.JavaHost;

// Video ads: none are ever available.
public final class VmaxInterstitialVideoWrapper {
    private VmaxInterstitialVideoWrapper() {}

    public static boolean isInterstitialVideoAvailable() {
        JavaHost.current().trace("VmaxInterstitialVideoWrapper.isInterstitialVideoAvailable");
        return false;
    }

    public static void showInterstitialVideo() {
        JavaHost.current().trace("VmaxInterstitialVideoWrapper.showInterstitialVideo");
    }
}
