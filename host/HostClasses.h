#pragma once
// The host application's Java classes the game calls, as their class loader names them.
namespace HostClasses {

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

}  // namespace HostClasses
