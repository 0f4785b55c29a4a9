// The host's callbacks into the library are looked up by their JNI names when Java first calls
// them, so nothing refers to them when the library is linked. Naming one callback of each object
// file that holds them brings that whole file, and so every callback in it, into the library.
#include <jni.h>

extern "C" {
JNIEXPORT void JNICALL Java_com_brelolab_wrapper_VarozuvuVezazuv_onBannerAdsLoaded(JNIEnv*, jclass);
JNIEXPORT void JNICALL Java_com_brelolab_wrapper_ZividezaRoruvi_onServiceStarted(JNIEnv*, jclass);
}

namespace {

using Callback = void (*)(JNIEnv*, jclass);
[[gnu::used]] const Callback keptCallbacks[] = {
    &Java_com_brelolab_wrapper_VarozuvuVezazuv_onBannerAdsLoaded,  // host/HostJniCallbacks.cpp
    &Java_com_brelolab_wrapper_ZividezaRoruvi_onServiceStarted,    // nearby/NearbyJniCallbacks.cpp
};

}  // namespace
