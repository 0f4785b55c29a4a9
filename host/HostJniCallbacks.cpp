// The host's callbacks, named after its Java package, class and method. Each is a thin shim over
// the plain function that does the work; the environment and class are not used. The host calls
// from any of its threads (UI, ad networks, the game's own); the work is posted to the game's
// thread and runs at the start of the next frame, where everything the game owns lives.
#include "host/HostJniCallbacks.h"

#include <jni.h>

#include "engine/MainThreadQueue.h"
#include "host/AdEvents.h"
#include "host/BreloFacebook.h"
#include "host/BreloGMSListener.h"
#include "host/HostClasses.h"

using engine::runOnGameThread;

extern "C" {

// Interstitial ads of three networks cover and uncover the game in the same way.
JNIEXPORT void JNICALL
Java_com_brelolab_library_AdMobInterstitialAdsWrapper_onInterstitialShown(JNIEnv*, jclass) {
    // The function is handed over by its address and not called here, so the ad network's thread
    // only queues it and goes on. It takes no argument, so AdEvents cannot tell from the call
    // which network showed the ad.
    runOnGameThread(AdEvents::onInterstitialShown);
}
// The symbol spells out package, class and method joined by underscores, the form in which a Java
// VM looks up a native method by name. When the Java class or method is renamed, this function and
// its table row must follow.
JNIEXPORT void JNICALL Java_com_brelolab_library_ChartboostWrapper_onInterstitialShown(JNIEnv*,
                                                                                       jclass) {
    runOnGameThread(AdEvents::onInterstitialShown);
}
JNIEXPORT void JNICALL
Java_com_brelolab_library_VmaxInterstitialWrapper_onInterstitialShown(JNIEnv*, jclass) {
    runOnGameThread(AdEvents::onInterstitialShown);
}
// Closing mirrors showing: a network needs both callbacks and both table rows, or its ad would be
// reported as covering the game and never as gone.
JNIEXPORT void JNICALL
Java_com_brelolab_library_AdMobInterstitialAdsWrapper_onInterstitialDismissed(JNIEnv*, jclass) {
    runOnGameThread(AdEvents::onInterstitialDismissed);
}
JNIEXPORT void JNICALL Java_com_brelolab_library_ChartboostWrapper_onInterstitialDismissed(JNIEnv*,
                                                                                           jclass) {
    runOnGameThread(AdEvents::onInterstitialDismissed);
}
JNIEXPORT void JNICALL
Java_com_brelolab_library_VmaxInterstitialWrapper_onInterstitialDismissed(JNIEnv*, jclass) {
    runOnGameThread(AdEvents::onInterstitialDismissed);
}

// This class sits in the package com.brelolab.wrapper, unlike the others, which are in
// com.brelolab.library. A symbol copied from a neighbour with the library prefix would not be
// found for it.
JNIEXPORT void JNICALL Java_com_brelolab_wrapper_VarozuvuVezazuv_onBannerAdsLoaded(JNIEnv*,
                                                                                   jclass) {
    runOnGameThread(AdEvents::onBannerAdsLoaded);
}
JNIEXPORT void JNICALL Java_com_brelolab_wrapper_VarozuvuVezazuv_onBannerAdsFailedToLoad(JNIEnv*,
                                                                                         jclass) {
    runOnGameThread(AdEvents::onBannerAdsFailedToLoad);
}

// The exported login call returns nothing; a successful login is reported here, later and on a
// thread of the host's choosing.
JNIEXPORT void JNICALL Java_com_brelolab_library_FacebookWrapper_onLoginSuccess(JNIEnv*, jclass) {
    runOnGameThread(BreloFacebook::FBonConnected);
}
JNIEXPORT void JNICALL Java_com_brelolab_library_FacebookWrapper_onLogout(JNIEnv*, jclass) {
    runOnGameThread(BreloFacebook::FBhideLoginButton);
}
// A failed login and a finished or cancelled share need nothing from the game.
JNIEXPORT void JNICALL Java_com_brelolab_library_FacebookWrapper_onLoginFailed(JNIEnv*, jclass) {}
// The empty body has to stay: Java throws UnsatisfiedLinkError when it calls a native method that
// has no implementation, and the table below takes this function's address.
JNIEXPORT void JNICALL Java_com_brelolab_library_FacebookWrapper_onShareSuccess(JNIEnv*, jclass) {}
JNIEXPORT void JNICALL Java_com_brelolab_library_FacebookWrapper_onShareCancel(JNIEnv*, jclass) {}

// The jboolean parameter is the Z of "(Z)V" in this function's table row. Change the two together:
// the cast to void* there keeps the compiler from noticing a mismatch.
JNIEXPORT void JNICALL Java_com_brelolab_library_BreloGMSWrapper_onRequestLocationAccessResult(
    JNIEnv*, jclass, jboolean granted) {
    // A jboolean is an 8-bit integer. Just the value 1 (JNI_TRUE) counts as granted; any other
    // value becomes false.
    const bool answer = granted == JNI_TRUE;
    // Captured by value, because the lambda runs after this function has returned and a reference
    // would then point to a dead local.
    runOnGameThread([answer] { BreloGMSListener::onRequestLocationAccessResult(answer); });
}
JNIEXPORT void JNICALL Java_com_brelolab_library_BreloGMSWrapper_onRequestEnableLocationResult(
    JNIEnv*, jclass, jboolean enabled) {
    const bool answer = enabled == JNI_TRUE;
    // Each posted lambda holds its own copy, so an access answer of true and an enable answer of
    // false waiting for the same frame cannot overwrite each other.
    runOnGameThread([answer] { BreloGMSListener::onRequestEnableLocationResult(answer); });
}

}  // extern "C"

// Every callback above, for the VM to check and register when the library loads.
const std::vector<engine::JniNative>& hostJniCallbacks() {
    // Built on the first call and kept until the program ends. A row holds class, method,
    // signature and function address; "()V" takes nothing and returns nothing. Three rows share
    // the name onInterstitialShown and three onInterstitialDismissed, so the class constant alone
    // tells them apart and must stand beside the function of its own network.
    static const std::vector<engine::JniNative> natives = {
        {HostClasses::INTERSTITIAL_SECOND, "onInterstitialShown", "()V",
         reinterpret_cast<void*>(
             &Java_com_brelolab_library_AdMobInterstitialAdsWrapper_onInterstitialShown)},
        {HostClasses::CROSS_PROMOTION, "onInterstitialShown", "()V",
         reinterpret_cast<void*>(&Java_com_brelolab_library_ChartboostWrapper_onInterstitialShown)},
        {HostClasses::INTERSTITIAL_ON_LEAVE, "onInterstitialShown", "()V",
         reinterpret_cast<void*>(
             &Java_com_brelolab_library_VmaxInterstitialWrapper_onInterstitialShown)},
        {HostClasses::INTERSTITIAL_SECOND, "onInterstitialDismissed", "()V",
         reinterpret_cast<void*>(
             &Java_com_brelolab_library_AdMobInterstitialAdsWrapper_onInterstitialDismissed)},
        {HostClasses::CROSS_PROMOTION, "onInterstitialDismissed", "()V",
         reinterpret_cast<void*>(
             &Java_com_brelolab_library_ChartboostWrapper_onInterstitialDismissed)},
        {HostClasses::INTERSTITIAL_ON_LEAVE, "onInterstitialDismissed", "()V",
         reinterpret_cast<void*>(
             &Java_com_brelolab_library_VmaxInterstitialWrapper_onInterstitialDismissed)},
        {HostClasses::GENERAL, "onBannerAdsLoaded", "()V",
         reinterpret_cast<void*>(&Java_com_brelolab_wrapper_VarozuvuVezazuv_onBannerAdsLoaded)},
        {HostClasses::GENERAL, "onBannerAdsFailedToLoad", "()V",
         reinterpret_cast<void*>(
             &Java_com_brelolab_wrapper_VarozuvuVezazuv_onBannerAdsFailedToLoad)},
        {HostClasses::FACEBOOK, "onLoginSuccess", "()V",
         reinterpret_cast<void*>(&Java_com_brelolab_library_FacebookWrapper_onLoginSuccess)},
        {HostClasses::FACEBOOK, "onLogout", "()V",
         reinterpret_cast<void*>(&Java_com_brelolab_library_FacebookWrapper_onLogout)},
        {HostClasses::FACEBOOK, "onLoginFailed", "()V",
         reinterpret_cast<void*>(&Java_com_brelolab_library_FacebookWrapper_onLoginFailed)},
        {HostClasses::FACEBOOK, "onShareSuccess", "()V",
         reinterpret_cast<void*>(&Java_com_brelolab_library_FacebookWrapper_onShareSuccess)},
        {HostClasses::FACEBOOK, "onShareCancel", "()V",
         reinterpret_cast<void*>(&Java_com_brelolab_library_FacebookWrapper_onShareCancel)},
        {HostClasses::GOOGLE_SERVICES, "onRequestLocationAccessResult", "(Z)V",
         reinterpret_cast<void*>(
             &Java_com_brelolab_library_BreloGMSWrapper_onRequestLocationAccessResult)},
        {HostClasses::GOOGLE_SERVICES, "onRequestEnableLocationResult", "(Z)V",
         reinterpret_cast<void*>(
             &Java_com_brelolab_library_BreloGMSWrapper_onRequestEnableLocationResult)},
    };
    // The reference stays valid after the call because the table is static; callers share the one
    // constant table.
    return natives;
}
