package com.brelolab.library;

import halma.host.JavaHost;

// Ads the menu triggers: never ready.
public final class AdMobTriggeredAdsWrapper {
    private AdMobTriggeredAdsWrapper() {}

    public static boolean isTriggeredAdsReady() {
        JavaHost.current().trace("AdMobTriggeredAdsWrapper.isTriggeredAdsReady");
        return false;
    }

    public static void showTriggeredAds() {
        JavaHost.current().trace("AdMobTriggeredAdsWrapper.showTriggeredAds");
    }
}
