package halma.jvmtest;

import static halma.jvmtest.ExpectedCall.call;
import static halma.jvmtest.ExpectedCallback.callback;

import java.util.ArrayList;
import java.util.List;

// The general services, ads and analytics, Facebook and Google services, exactly as the host
// classes must offer them.
public final class HostServicesTable implements CallTable {
    static final String CROSS = "com/brelolab/library/ChartboostWrapper";
    static final String VIDEO = "com/brelolab/library/VmaxInterstitialVideoWrapper";
    static final String LEAVE = "com/brelolab/library/VmaxInterstitialWrapper";
    static final String BANNER = "com/brelolab/library/AdMobBannerWrapper";
    static final String SECOND = "com/brelolab/library/AdMobInterstitialAdsWrapper";
    static final String TRIGGERED = "com/brelolab/library/AdMobTriggeredAdsWrapper";
    static final String ANALYTICS = "com/brelolab/library/FirebaseWrapper";
    static final String GENERAL = "com/brelolab/wrapper/VarozuvuVezazuv";
    static final String FACEBOOK = "com/brelolab/library/FacebookWrapper";
    static final String GMS = "com/brelolab/library/BreloGMSWrapper";
    static final String S = "Ljava/lang/String;";

    @Override
    public List<ExpectedCall> calls() {
        return List.of(
                call("showInterstitial", CROSS, "showCrossInterstitial", "()V"),
                call("showInterstitialVideo", VIDEO, "showInterstitialVideo", "()V"),
                call("isInterstitialVideoAvailable", VIDEO, "isInterstitialVideoAvailable", "()Z")
                        .answering(true),
                call("showCloseAdsMust", LEAVE, "showInterstitialMust", "()V"),
                call("showBannerAdmob", BANNER, "showBanner", "()V"),
                call("hideBannerAdmob", BANNER, "hideBanner", "()V"),
                call("isTriggeredAdsReady", TRIGGERED, "isTriggeredAdsReady", "()Z")
                        .answering(true),
                call("showTriggeredAds", TRIGGERED, "showTriggeredAds", "()V"),
                call("logEvent", ANALYTICS, "logScreen", "(" + S + ")V")
                        .args(List.of("SceneMenu"), List.of("SceneMenu")),
                call("logAction", ANALYTICS, "logEvent", "(" + S + S + ")V")
                        .args(List.of("Button", "ShareFB"), List.of("Button", "ShareFB")),
                call("showRate", GENERAL, "showRate", "()V"),
                call("showMore", GENERAL, "showMore", "()V"),
                call("showMail", GENERAL, "showMail", "()V"),
                call("displayToast", GENERAL, "showToast", "(" + S + "I)V")
                        .args(List.of("Kamar penuh \u00e9 \ud83d\ude00", "2000"),
                                List.of("Kamar penuh \u00e9 \ud83d\ude00", 2000)),
                call("isInternetAvailable", GENERAL, "hasInternetAccess", "()Z").answering(true),
                call("getLoginStatus", FACEBOOK, "getLoginStatus", "()Z").answering(true),
                call("login", FACEBOOK, "login", "()V"),
                call("getFBFirstName", FACEBOOK, "getFirstName", "()" + S)
                        .answering("Dewi \u00e9 \ud83d\ude00"),
                call("shareCurrentApp", FACEBOOK, "share", "(" + S + S + ")V")
                        .args(List.of("Halma Nuvi", "https://example.org/share.png"),
                                List.of("Halma Nuvi", "https://example.org/share.png")),
                // The library's pixel scale is 2 here: (0, -250) reaches the host as (0, 500).
                call("BreloFacebook::FBshowLoginButton", FACEBOOK, "showLoginButton", "(II)V")
                        .args(List.of("0", "-250"), List.of(0, 500)),
                // The game's own way to the login, which must not meet the C library's "login".
                call("BreloFacebook::FBlogin", FACEBOOK, "login", "()V"),
                call("BreloFacebook::FBhideLoginButton", FACEBOOK, "hideLoginButton", "()V"),
                call("BreloGMS::isGMSAvailable", GMS, "isGMSAvailable", "()Z").answering(true),
                call("BreloGMS::requestEnableGMS", GMS, "requestEnableGMS", "()V"),
                call("BreloGMS::isLocationAccessPermitted", GMS, "isLocationAccessPermitted",
                        "()Z").answering(true),
                call("BreloGMS::requestLocationAccess", GMS, "requestLocationAccess", "()V"),
                call("BreloGMS::isLocationEnabled", GMS, "isLocationEnabled", "()Z")
                        .answering(true),
                call("BreloGMS::requestEnableLocation", GMS, "requestEnableLocation", "()V"));
    }

    @Override
    public List<ExpectedCallback> callbacks() {
        List<ExpectedCallback> all = new ArrayList<>();
        for (String network : List.of(SECOND, CROSS, LEAVE)) {
            // No music plays in the check, so only the effects pause.
            all.add(callback(network, "onInterstitialShown", "pauseEffects")
                    .leavingFrameLoop(false));
            all.add(callback(network, "onInterstitialDismissed", "resumeEffects,resumeMusic")
                    .leavingFrameLoop(true));
        }
        all.add(callback(GENERAL, "onBannerAdsFailedToLoad", "").leavingBanner(false));
        all.add(callback(GENERAL, "onBannerAdsLoaded", "").leavingBanner(true));
        all.add(callback(FACEBOOK, "onLoginSuccess", "onFBConnected"));
        all.add(callback(FACEBOOK, "onLogout", "")
                .callingHost(new Recorder.Call(FACEBOOK, "hideLoginButton", List.of())));
        all.add(callback(FACEBOOK, "onLoginFailed", ""));
        all.add(callback(FACEBOOK, "onShareSuccess", ""));
        all.add(callback(FACEBOOK, "onShareCancel", ""));
        all.add(callback(GMS, "onRequestLocationAccessResult", "callCreate").withBoolean(true, 1, 0));
        all.add(callback(GMS, "onRequestLocationAccessResult", "callJoin").withBoolean(false, 2, 0));
        all.add(callback(GMS, "onRequestEnableLocationResult", "callJoin").withBoolean(true, 2, 0));
        all.add(callback(GMS, "onRequestEnableLocationResult", "").withBoolean(false, 0, 0));
        return all;
    }
}
