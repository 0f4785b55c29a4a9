package halma.jvmembed;

import halma.host.JavaHost;
import halma.host.LanNearby;
import java.util.List;

// Every exported call of the game library with what it must do in the Java host.
final class ExportedCalls {
    private ExportedCalls() {}

    static final String TOAST = "Zug gewählt: ünïcödé ✓";

    static List<ExportedCall> all() {
        JavaHost host = JavaHost.current();
        return List.of(
                ExportedCall.of("showInterstitial", "ChartboostWrapper.showCrossInterstitial"),
                ExportedCall.of("showInterstitialVideo",
                        "VmaxInterstitialVideoWrapper.showInterstitialVideo"),
                ExportedCall.answering("isInterstitialVideoAvailable", () -> "false",
                        "VmaxInterstitialVideoWrapper.isInterstitialVideoAvailable"),
                ExportedCall.of("showCloseAdsMust", "VmaxInterstitialWrapper.showInterstitialMust"),
                ExportedCall.of("showBannerAdmob", "AdMobBannerWrapper.showBanner"),
                ExportedCall.of("hideBannerAdmob", "AdMobBannerWrapper.hideBanner"),
                ExportedCall.answering("isTriggeredAdsReady", () -> "false",
                        "AdMobTriggeredAdsWrapper.isTriggeredAdsReady"),
                ExportedCall.of("showTriggeredAds", "AdMobTriggeredAdsWrapper.showTriggeredAds"),
                ExportedCall.of("logEvent", "FirebaseWrapper.logScreen CheckScreen",
                        "CheckScreen"),
                ExportedCall.of("logAction", "FirebaseWrapper.logEvent Button Rate", "Button",
                        "Rate"),
                ExportedCall.of("showRate", "VarozuvuVezazuv.showRate"),
                ExportedCall.of("showMore", "VarozuvuVezazuv.showMore"),
                ExportedCall.of("showMail", "VarozuvuVezazuv.showMail"),
                ExportedCall.of("displayToast", "VarozuvuVezazuv.showToast " + TOAST + " 1",
                        TOAST, "1"),
                ExportedCall.answering("isInternetAvailable", () -> "true",
                        "VarozuvuVezazuv.hasInternetAccess"),
                ExportedCall.answering("getLoginStatus", () -> String.valueOf(host.isLoggedIn()),
                        "FacebookWrapper.getLoginStatus"),
                ExportedCall.of("login", "FacebookWrapper.login"),
                ExportedCall.answering("getFBFirstName",
                        () -> host.isLoggedIn() ? JavaHost.accountFirstName() : "",
                        "FacebookWrapper.getFirstName"),
                ExportedCall.of("shareCurrentApp",
                        "FacebookWrapper.share Halma Nuvi https://www.example.com/share.png",
                        "Halma Nuvi", "https://www.example.com/share.png"),
                ExportedCall.of("setAppId", "ZividezaRoruvi.setAppId check.service",
                        "check.service"),
                ExportedCall.of("setAppName", "ZividezaRoruvi.setAppName Check", "Check"),
                ExportedCall.of("setMaxClient", "ZividezaRoruvi.setMaxClient 5", "5"),
                ExportedCall.of("connectGoogleApiClient", "ZividezaRoruvi.connectGoogleApiClient"),
                ExportedCall.answering("isGoogleApiClientAvailable",
                        () -> String.valueOf(LanNearby.isGoogleApiClientAvailable()),
                        "ZividezaRoruvi.isGoogleApiClientAvailable"),
                ExportedCall.of("resetServerState", "ZividezaRoruvi.resetServerState"),
                ExportedCall.of("startRoomDiscovery", "ZividezaRoruvi.startRoomDiscovery"),
                ExportedCall.answering("getRoomCount", () -> String.valueOf(LanNearby.getRoomCount()),
                        "ZividezaRoruvi.getRoomCount"),
                ExportedCall.answering("getRoomIdByIndex", () -> LanNearby.getRoomIdByIndex(0),
                        "ZividezaRoruvi.getRoomIdByIndex 0", "0"),
                ExportedCall.answering("getRoomNameByIndex",
                        () -> LanNearby.getRoomNameByIndex(0),
                        "ZividezaRoruvi.getRoomNameByIndex 0", "0"),
                ExportedCall.of("stopRoomDiscovery", "ZividezaRoruvi.stopRoomDiscovery"),
                ExportedCall.of("joinRoom", "ZividezaRoruvi.joinRoom no-such-room",
                        "no-such-room"),
                ExportedCall.of("createRoom", "ZividezaRoruvi.createRoom Check Room",
                        "Check Room"),
                ExportedCall.of("setRoomStarted", "ZividezaRoruvi.setRoomStarted true", "true"),
                ExportedCall.of("acceptClientComplete", "ZividezaRoruvi.acceptClientComplete"),
                ExportedCall.of("sendMessage", "ZividezaRoruvi.sendMessage 501:4:87;",
                        "501:4:87;"),
                ExportedCall.of("sendMessageWithTarget",
                        "ZividezaRoruvi.sendMessageWithTarget 501:4:87; endpoint-1", "501:4:87;",
                        "endpoint-1"),
                ExportedCall.of("relayMessage", "ZividezaRoruvi.relayMessage 501:4:87; endpoint-2",
                        "501:4:87;", "endpoint-2"),
                ExportedCall.of("removeClient", "ZividezaRoruvi.removeClient endpoint-1",
                        "endpoint-1"),
                ExportedCall.of("setGameEnded", "ZividezaRoruvi.setGameEnded false", "false"),
                ExportedCall.of("closeRoom", "ZividezaRoruvi.closeRoom"),
                ExportedCall.of("leaveRoom", "ZividezaRoruvi.leaveRoom"),
                ExportedCall.of("reconnectGoogleApiClient",
                        "ZividezaRoruvi.reconnectGoogleApiClient"),
                ExportedCall.of("disconnectGoogleApiClient",
                        "ZividezaRoruvi.disconnectGoogleApiClient"));
    }
}
