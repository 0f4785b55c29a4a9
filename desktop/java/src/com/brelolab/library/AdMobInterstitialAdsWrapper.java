package com.brelolab.library;

// The second interstitial network: the game only hears from it, and this host shows no ads.
public final class AdMobInterstitialAdsWrapper {
    private AdMobInterstitialAdsWrapper() {}

    public static native void onInterstitialShown();

    public static native void onInterstitialDismissed();
}
