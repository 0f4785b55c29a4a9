// The host's nearby callbacks, named after its Java class and method. Each converts its Java
// arguments on the calling thread (a JNI environment and its references belong to it) and posts
// the plain function of NearbyCallbacks to the game's thread, which runs it at the start of the
// next frame: the nearby service delivers from threads of its own, and the message handling owns
// the room's state. The environment and class are not used otherwise. A null Java string arrives
// as "".
#include "nearby/NearbyJniCallbacks.h"

#include <jni.h>

#include <string>

#include "engine/MainThreadQueue.h"
#include "engine/jni/JniStaticCallHost.h"
#include "nearby/NearbyCallbacks.h"
#include "nearby/NearbyExports.h"

// The bytes given with a message are the text it carries, counted against the queue's bound.
using engine::runOnGameThread;

extern "C" {

JNIEXPORT void JNICALL Java_com_brelolab_wrapper_ZividezaRoruvi_onServiceStarted(JNIEnv*, jclass) {
    runOnGameThread(NearbyCallbacks::onServiceStarted);
}

JNIEXPORT void JNICALL Java_com_brelolab_wrapper_ZividezaRoruvi_onServiceFailed(JNIEnv*, jclass,
                                                                                jint code) {
    runOnGameThread([code] { NearbyCallbacks::onServiceFailed(code); });
}

JNIEXPORT void JNICALL Java_com_brelolab_wrapper_ZividezaRoruvi_onStartRoomResult(JNIEnv*, jclass,
                                                                                  jboolean ok) {
    const bool done = ok == JNI_TRUE;
    runOnGameThread([done] { NearbyCallbacks::onStartRoomResult(done); });
}

JNIEXPORT void JNICALL
Java_com_brelolab_wrapper_ZividezaRoruvi_onStartDiscoveryResult(JNIEnv*, jclass, jboolean ok) {
    const bool done = ok == JNI_TRUE;
    runOnGameThread([done] { NearbyCallbacks::onStartDiscoveryResult(done); });
}

JNIEXPORT void JNICALL Java_com_brelolab_wrapper_ZividezaRoruvi_onConnectingResult(JNIEnv*, jclass,
                                                                                   jboolean ok) {
    const bool done = ok == JNI_TRUE;
    runOnGameThread([done] { NearbyCallbacks::onConnectingResult(done); });
}

JNIEXPORT void JNICALL Java_com_brelolab_wrapper_ZividezaRoruvi_onAcceptingClient(JNIEnv* env,
                                                                                  jclass,
                                                                                  jstring player) {
    std::string name = engine::jniToString(env, player);
    const size_t bytes = name.size();
    runOnGameThread([name = std::move(name)] { NearbyCallbacks::onAcceptingClient(name); }, bytes);
}

JNIEXPORT void JNICALL Java_com_brelolab_wrapper_ZividezaRoruvi_onMessageReceived(JNIEnv* env,
                                                                                  jclass,
                                                                                  jstring senderId,
                                                                                  jstring message) {
    std::string sender = engine::jniToString(env, senderId);
    std::string text = engine::jniToString(env, message);
    const size_t bytes = sender.size() + text.size();
    runOnGameThread([sender = std::move(sender),
                     text = std::move(text)] { NearbyCallbacks::onMessageReceived(sender, text); },
                    bytes);
}

JNIEXPORT void JNICALL Java_com_brelolab_wrapper_ZividezaRoruvi_onDisconnected(JNIEnv*, jclass,
                                                                               jint index) {
    runOnGameThread([index] { NearbyCallbacks::onDisconnected(index); });
}

JNIEXPORT void JNICALL Java_com_brelolab_wrapper_ZividezaRoruvi_nativeLog(JNIEnv* env, jclass,
                                                                          jstring text) {
    std::string line = engine::jniToString(env, text);
    const size_t bytes = line.size();
    // Only a log line: it never takes the place of a callback the game acts on.
    runOnGameThread([line = std::move(line)] { NearbyCallbacks::nativeLog(line); }, bytes,
                    engine::MainThreadQueue::Kind::ONLY_LOGS);
}

}  // extern "C"

// Every callback above, for the VM to check and register when the library loads.
const std::vector<engine::JniNative>& nearbyJniCallbacks() {
    static const std::vector<engine::JniNative> natives = {
        {NearbyExports::NEARBY_CLASS, "onServiceStarted", "()V",
         reinterpret_cast<void*>(&Java_com_brelolab_wrapper_ZividezaRoruvi_onServiceStarted)},
        {NearbyExports::NEARBY_CLASS, "onServiceFailed", "(I)V",
         reinterpret_cast<void*>(&Java_com_brelolab_wrapper_ZividezaRoruvi_onServiceFailed)},
        {NearbyExports::NEARBY_CLASS, "onStartRoomResult", "(Z)V",
         reinterpret_cast<void*>(&Java_com_brelolab_wrapper_ZividezaRoruvi_onStartRoomResult)},
        {NearbyExports::NEARBY_CLASS, "onStartDiscoveryResult", "(Z)V",
         reinterpret_cast<void*>(&Java_com_brelolab_wrapper_ZividezaRoruvi_onStartDiscoveryResult)},
        {NearbyExports::NEARBY_CLASS, "onConnectingResult", "(Z)V",
         reinterpret_cast<void*>(&Java_com_brelolab_wrapper_ZividezaRoruvi_onConnectingResult)},
        {NearbyExports::NEARBY_CLASS, "onAcceptingClient", "(Ljava/lang/String;)V",
         reinterpret_cast<void*>(&Java_com_brelolab_wrapper_ZividezaRoruvi_onAcceptingClient)},
        {NearbyExports::NEARBY_CLASS, "onMessageReceived",
         "(Ljava/lang/String;Ljava/lang/String;)V",
         reinterpret_cast<void*>(&Java_com_brelolab_wrapper_ZividezaRoruvi_onMessageReceived)},
        {NearbyExports::NEARBY_CLASS, "onDisconnected", "(I)V",
         reinterpret_cast<void*>(&Java_com_brelolab_wrapper_ZividezaRoruvi_onDisconnected)},
        {NearbyExports::NEARBY_CLASS, "nativeLog", "(Ljava/lang/String;)V",
         reinterpret_cast<void*>(&Java_com_brelolab_wrapper_ZividezaRoruvi_nativeLog)},
    };
    return natives;
}
