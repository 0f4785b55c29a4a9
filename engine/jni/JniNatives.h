#pragma once
// The library's native methods registered with the Java classes that declare them, with their
// Java types, when the library is loaded.
//
// A Java VM finds an unregistered native by its name alone and calls it with whatever types the
// class declared: a host whose class says onMessageReceived(int) would hand an int to a function
// that reads a string, and crash the VM at the first call. Registered when the library loads,
// each native is checked against the class: a class that declares one of the library's natives
// with other types makes the load fail, naming the method, before any of them runs.
//
//   static const std::vector<engine::JniNative> natives = {
//       {"com/brelolab/wrapper/VarozuvuVezazuv", "onBannerAdsLoaded", "()V",
//        reinterpret_cast<void*>(&Java_com_brelolab_wrapper_VarozuvuVezazuv_onBannerAdsLoaded)}};
//   if (!engine::registerJniNatives(env, loader, natives)) return JNI_ERR;  // the error is thrown
#include <jni.h>

#include <string>
#include <vector>

namespace engine {

struct JniNative {
    const char* classPath;  // "com/brelolab/wrapper/ZividezaRoruvi"
    const char* method;
    const char* signature;  // "(Ljava/lang/String;Ljava/lang/String;)V"
    void* function;
};

// Registers every native whose class `loader` finds (a missing class is a host without that
// service, and is left out) and which that class declares as native (one it does not declare is
// a callback the host never makes). False, with an UnsatisfiedLinkError pending that names every
// mismatch, when a class declares one of these natives with other types or not static; nothing
// is registered then.
bool registerJniNatives(JNIEnv* env, jobject loader, const std::vector<JniNative>& natives);

}  // namespace engine
