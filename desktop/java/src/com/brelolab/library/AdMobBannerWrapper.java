package com.brelolab.library;

import halma.host.JavaHost;

// Banner ads: none are shown.
public final class AdMobBannerWrapper {
    private AdMobBannerWrapper() {}

    public static void showBanner() {
        JavaHost.current().trace("AdMobBannerWrapper.showBanner");
    }

    public static void hideBanner() {
        JavaHost.current().trace("AdMobBannerWrapper.hideBanner");
    }
}
