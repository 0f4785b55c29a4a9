package com.brelolab.wrapper;

import halma.host.JavaHost;

// General services: rating, more games and mail open the desktop's browser or mail program with
// the addresses of the system properties halma.rateUrl, halma.moreGamesUrl and halma.mailUrl;
// toasts go to the toast board and the log; the internet check answers the property
// halma.internet (true unless "false").
public final class VarozuvuVezazuv {
    private VarozuvuVezazuv() {}

    public static void showRate() {
        JavaHost.current().trace("VarozuvuVezazuv.showRate");
        JavaHost.current().openUrl(
                System.getProperty("halma.rateUrl", "https://www.example.com/halma-nuvi/rate"));
    }

    public static void showMore() {
        JavaHost.current().trace("VarozuvuVezazuv.showMore");
        JavaHost.current().openUrl(
                System.getProperty("halma.moreGamesUrl", "https://www.example.com/games"));
    }

    public static void showMail() {
        JavaHost.current().trace("VarozuvuVezazuv.showMail");
        JavaHost.current().openUrl(System.getProperty("halma.mailUrl",
                "mailto:support@example.com?subject=Halma%20Nuvi"));
    }

    public static void showToast(String text, int duration) {
        JavaHost.current().trace("VarozuvuVezazuv.showToast " + text + " " + duration);
        JavaHost.current().log("toast: " + text);
        JavaHost.current().toasts().show(text, duration);
    }

    public static boolean hasInternetAccess() {
        JavaHost.current().trace("VarozuvuVezazuv.hasInternetAccess");
        return !"false".equals(System.getProperty("halma.internet"));
    }

    public static native void onBannerAdsLoaded();

    public static native void onBannerAdsFailedToLoad();
}
