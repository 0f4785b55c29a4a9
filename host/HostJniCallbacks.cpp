// The host's callbacks, named after its Java package, class and method. Each is a thin shim over
// the plain function that does the work; the environment and class are not used.
#include <jni.h>

#include "host/AdEvents.h"
#include "host/BreloFacebook.h"
#include "host/BreloGMSListener.h"

extern "C" {

// Interstitial ads of three networks cover and uncover the game in the same way.
JNIEXPORT void JNICALL
Java_com_brelolab_library_AdMobInterstitialAdsWrapper_onInterstitialShown(JNIEnv*, jclass) {
    AdEvents::onInterstitialShown();
}
JNIEXPORT void JNICALL Java_com_brelolab_library_ChartboostWrapper_onInterstitialShown(JNIEnv*,
                                                                                       jclass) {
    AdEvents::onInterstitialShown();
}
JNIEXPORT void JNICALL
Java_com_brelolab_library_VmaxInterstitialWrapper_onInterstitialShown(JNIEnv*, jclass) {
    AdEvents::onInterstitialShown();
}
JNIEXPORT void JNICALL
Java_com_brelolab_library_AdMobInterstitialAdsWrapper_onInterstitialDismissed(JNIEnv*, jclass) {
    AdEvents::onInterstitialDismissed();
}
JNIEXPORT void JNICALL Java_com_brelolab_library_ChartboostWrapper_onInterstitialDismissed(JNIEnv*,
                                                                                           jclass) {
    AdEvents::onInterstitialDismissed();
}
JNIEXPORT void JNICALL
Java_com_brelolab_library_VmaxInterstitialWrapper_onInterstitialDismissed(JNIEnv*, jclass) {
    AdEvents::onInterstitialDismissed();
}

JNIEXPORT void JNICALL Java_com_brelolab_wrapper_VarozuvuVezazuv_onBannerAdsLoaded(JNIEnv*,
                                                                                   jclass) {
    AdEvents::onBannerAdsLoaded();
}
JNIEXPORT void JNICALL Java_com_brelolab_wrapper_VarozuvuVezazuv_onBannerAdsFailedToLoad(JNIEnv*,
                                                                                         jclass) {
    AdEvents::onBannerAdsFailedToLoad();
}

JNIEXPORT void JNICALL Java_com_brelolab_library_FacebookWrapper_onLoginSuccess(JNIEnv*, jclass) {
    BreloFacebook::FBonConnected();
}
JNIEXPORT void JNICALL Java_com_brelolab_library_FacebookWrapper_onLogout(JNIEnv*, jclass) {
    BreloFacebook::FBhideLoginButton();
}
// A failed login and a finished or cancelled share need nothing from the game.
JNIEXPORT void JNICALL Java_com_brelolab_library_FacebookWrapper_onLoginFailed(JNIEnv*, jclass) {}
JNIEXPORT void JNICALL Java_com_brelolab_library_FacebookWrapper_onShareSuccess(JNIEnv*, jclass) {}
JNIEXPORT void JNICALL Java_com_brelolab_library_FacebookWrapper_onShareCancel(JNIEnv*, jclass) {}

JNIEXPORT void JNICALL Java_com_brelolab_library_BreloGMSWrapper_onRequestLocationAccessResult(
    JNIEnv*, jclass, jboolean granted) {
    BreloGMSListener::onRequestLocationAccessResult(granted == JNI_TRUE);
}
JNIEXPORT void JNICALL Java_com_brelolab_library_BreloGMSWrapper_onRequestEnableLocationResult(
    JNIEnv*, jclass, jboolean enabled) {
    BreloGMSListener::onRequestEnableLocationResult(enabled == JNI_TRUE);
}

}  // extern "C"
