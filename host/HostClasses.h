/*
 * Gives the native side and the host one shared list of names. A class path, a method name and a
 * signature together identify one Java method. The calling code takes the class path from a
 * constant here but writes the method name itself, so renaming a method means changing both its
 * row in METHODS and the call.
 */
#pragma once
// The host application's Java classes the game calls, as their class loader names them, and
// every static method the game calls on them (a desktop host registers exactly these).
namespace HostClasses {

// Paths use slashes between packages, the form JNI expects when it looks up a class; dots would
// not be found. The constants are inline, so every file that includes this header shares one
// definition.
inline constexpr const char* CROSS_PROMOTION = "com/brelolab/library/ChartboostWrapper";
inline constexpr const char* INTERSTITIAL_VIDEO =
    "com/brelolab/library/VmaxInterstitialVideoWrapper";
inline constexpr const char* INTERSTITIAL_ON_LEAVE = "com/brelolab/library/VmaxInterstitialWrapper";
inline constexpr const char* BANNER = "com/brelolab/library/AdMobBannerWrapper";
inline constexpr const char* INTERSTITIAL_SECOND =
    "com/brelolab/library/AdMobInterstitialAdsWrapper";
inline constexpr const char* TRIGGERED_ADS = "com/brelolab/library/AdMobTriggeredAdsWrapper";
inline constexpr const char* ANALYTICS = "com/brelolab/library/FirebaseWrapper";
inline constexpr const char* GENERAL = "com/brelolab/wrapper/VarozuvuVezazuv";
inline constexpr const char* FACEBOOK = "com/brelolab/library/FacebookWrapper";
inline constexpr const char* GOOGLE_SERVICES = "com/brelolab/library/BreloGMSWrapper";

// One Java static method. The pointers refer to string literals, so a row owns nothing and the
// table can be built at compile time.
struct HostMethod {
    const char* classPath;
    const char* method;
    const char* signature;
};

// JNI finds a method by name and signature together, so a row has to fit the arguments and result
// of its call. showLoginButton is "(II)V" because BreloFacebook sends two whole pixel values.
inline constexpr HostMethod METHODS[] = {
    {CROSS_PROMOTION, "showCrossInterstitial", "()V"},
    {INTERSTITIAL_VIDEO, "showInterstitialVideo", "()V"},
    {INTERSTITIAL_VIDEO, "isInterstitialVideoAvailable", "()Z"},
    {INTERSTITIAL_ON_LEAVE, "showInterstitialMust", "()V"},
    {BANNER, "showBanner", "()V"},
    {BANNER, "hideBanner", "()V"},
    {TRIGGERED_ADS, "isTriggeredAdsReady", "()Z"},
    {TRIGGERED_ADS, "showTriggeredAds", "()V"},
    {ANALYTICS, "logScreen", "(Ljava/lang/String;)V"},
    {ANALYTICS, "logEvent", "(Ljava/lang/String;Ljava/lang/String;)V"},
    {GENERAL, "showRate", "()V"},
    {GENERAL, "showMore", "()V"},
    {GENERAL, "showMail", "()V"},
    {GENERAL, "showToast", "(Ljava/lang/String;I)V"},
    {GENERAL, "hasInternetAccess", "()Z"},
    {FACEBOOK, "getLoginStatus", "()Z"},
    {FACEBOOK, "login", "()V"},
    {FACEBOOK, "getFirstName", "()Ljava/lang/String;"},
    {FACEBOOK, "share", "(Ljava/lang/String;Ljava/lang/String;)V"},
    {FACEBOOK, "showLoginButton", "(II)V"},
    {FACEBOOK, "hideLoginButton", "()V"},
    {GOOGLE_SERVICES, "isGMSAvailable", "()Z"},
    {GOOGLE_SERVICES, "requestEnableGMS", "()V"},
    {GOOGLE_SERVICES, "isLocationAccessPermitted", "()Z"},
    {GOOGLE_SERVICES, "requestLocationAccess", "()V"},
    {GOOGLE_SERVICES, "isLocationEnabled", "()Z"},
    {GOOGLE_SERVICES, "requestEnableLocation", "()V"},
};

}  // namespace HostClasses
