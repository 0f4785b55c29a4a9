// The host's nearby callbacks, named after its Java class and method. Each converts its Java
// arguments and calls the plain function of NearbyCallbacks; the environment and class are not
// used. A null Java string arrives as "".
#include <jni.h>

#include "engine/jni/JniStaticCallHost.h"
#include "nearby/NearbyCallbacks.h"

extern "C" {

JNIEXPORT void JNICALL Java_com_brelolab_wrapper_ZividezaRoruvi_onServiceStarted(JNIEnv*, jclass) {
    NearbyCallbacks::onServiceStarted();
}

JNIEXPORT void JNICALL Java_com_brelolab_wrapper_ZividezaRoruvi_onServiceFailed(JNIEnv*, jclass,
                                                                                jint code) {
    NearbyCallbacks::onServiceFailed(code);
}

JNIEXPORT void JNICALL Java_com_brelolab_wrapper_ZividezaRoruvi_onStartRoomResult(JNIEnv*, jclass,
                                                                                  jboolean ok) {
    NearbyCallbacks::onStartRoomResult(ok == JNI_TRUE);
}

JNIEXPORT void JNICALL
Java_com_brelolab_wrapper_ZividezaRoruvi_onStartDiscoveryResult(JNIEnv*, jclass, jboolean ok) {
    NearbyCallbacks::onStartDiscoveryResult(ok == JNI_TRUE);
}

JNIEXPORT void JNICALL Java_com_brelolab_wrapper_ZividezaRoruvi_onConnectingResult(JNIEnv*, jclass,
                                                                                   jboolean ok) {
    NearbyCallbacks::onConnectingResult(ok == JNI_TRUE);
}

JNIEXPORT void JNICALL Java_com_brelolab_wrapper_ZividezaRoruvi_onAcceptingClient(JNIEnv* env,
                                                                                  jclass,
                                                                                  jstring player) {
    NearbyCallbacks::onAcceptingClient(engine::jniToString(env, player));
}

JNIEXPORT void JNICALL Java_com_brelolab_wrapper_ZividezaRoruvi_onMessageReceived(JNIEnv* env,
                                                                                  jclass,
                                                                                  jstring senderId,
                                                                                  jstring message) {
    NearbyCallbacks::onMessageReceived(engine::jniToString(env, senderId),
                                       engine::jniToString(env, message));
}

JNIEXPORT void JNICALL Java_com_brelolab_wrapper_ZividezaRoruvi_onDisconnected(JNIEnv*, jclass,
                                                                               jint index) {
    NearbyCallbacks::onDisconnected(index);
}

JNIEXPORT void JNICALL Java_com_brelolab_wrapper_ZividezaRoruvi_nativeLog(JNIEnv* env, jclass,
                                                                          jstring text) {
    NearbyCallbacks::nativeLog(engine::jniToString(env, text));
}

}  // extern "C"
