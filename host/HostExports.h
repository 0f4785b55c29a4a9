#pragma once
// The exported calls into the host's general services, ads and analytics. Each makes exactly one
// static call on a host class and converts the answer; none keeps state. A missing class or
// method answers false and does nothing else. A null text counts as "".
#include <cstdint>

extern "C" {

void showInterstitial();              // cross-promotion "showCrossInterstitial" ()V
void showInterstitialVideo();         // interstitial video "showInterstitialVideo" ()V
bool isInterstitialVideoAvailable();  // interstitial video "isInterstitialVideoAvailable" ()Z
void showCloseAdsMust();              // leaving-a-screen interstitial "showInterstitialMust" ()V
void showBannerAdmob();               // banner "showBanner" ()V
void hideBannerAdmob();               // banner "hideBanner" ()V
bool isTriggeredAdsReady();           // menu-triggered ads "isTriggeredAdsReady" ()Z
void showTriggeredAds();              // menu-triggered ads "showTriggeredAds" ()V
void logEvent(const char* name);      // analytics "logScreen" (String)V
void logAction(const char* category, const char* action);  // analytics "logEvent" (String, String)V
void showRate();                                           // general "showRate" ()V
void showMore();                                           // general "showMore" ()V
void showMail();                                           // general "showMail" ()V
void displayToast(const char* text, int32_t duration);     // general "showToast" (String, int)V
bool isInternetAvailable();                                // general "hasInternetAccess" ()Z

}  // extern "C"
