package com.brelolab.library;

import halma.host.JavaHost;

// Interstitial ads: this host shows none. The callbacks are what an ad network would call when
// its ad covers the game and when it goes.
public final class VmaxInterstitialWrapper {
    private VmaxInterstitialWrapper() {}

    public static void showInterstitialMust() {
        JavaHost.current().trace("VmaxInterstitialWrapper.showInterstitialMust");
    }

    public static native void onInterstitialShown();

    public static native void onInterstitialDismissed();
}
