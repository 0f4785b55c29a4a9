// libhalma_lan.so: the desktop's LAN nearby component for the Java host (halma.host.LanNearby).
// Calls arrive on the game's thread and go to the component; poll() hands what the network
// thread learned to the game's nearby callbacks by calling the static natives of
// com.brelolab.wrapper.ZividezaRoruvi, as a phone's nearby component calls them.
#include <jni.h>

#include <memory>
#include <string>

#include "desktop/nearby/NearbyComponent.h"
#include "desktop/nearby/NearbyOptions.h"
#include "engine/jni/JniStaticCallHost.h"

namespace {

// FindClass wants the slash form of the class name, not the dotted one.
constexpr const char* CALLBACK_CLASS = "com/brelolab/wrapper/ZividezaRoruvi";

// Created by nativeStart and destroyed by nativeStop. While it is null, the commands below do
// nothing and the queries answer false, 0 or an empty string.
std::unique_ptr<desktop::NearbyComponent> component;
// A global reference made in JNI_OnLoad. It stays null when the class was not found, and call()
// then drops the events.
jclass callbackClass = nullptr;

// Each event is one static call on the callback class; a Java exception is logged and cleared
// so the next event still arrives.
class JavaNearbyEvents : public desktop::NearbyEvents {
  public:
    // A JNIEnv belongs to one thread, so the sink is built afresh for each poll from the env of
    // the calling thread.
    explicit JavaNearbyEvents(JNIEnv* env) : env_(env) {}
    void onServiceStarted() override { call("onServiceStarted", "()V"); }
    void onServiceFailed(int code) override { call("onServiceFailed", "(I)V", jint{code}); }
    void onStartRoomResult(bool ok) override { callFlag("onStartRoomResult", ok); }
    void onStartDiscoveryResult(bool ok) override { callFlag("onStartDiscoveryResult", ok); }
    void onConnectingResult(bool ok) override { callFlag("onConnectingResult", ok); }
    void onAcceptingClient(const std::string& player) override {
        // Local references are otherwise freed only when the native method returns to Java. One
        // poll may deliver many events, so each string is released as soon as its call is done.
        jstring text = engine::jniNewString(env_, player);
        call("onAcceptingClient", "(Ljava/lang/String;)V", text);
        env_->DeleteLocalRef(text);
    }
    void onMessageReceived(const std::string& senderId, const std::string& message) override {
        jstring sender = engine::jniNewString(env_, senderId);
        jstring text = engine::jniNewString(env_, message);
        call("onMessageReceived", "(Ljava/lang/String;Ljava/lang/String;)V", sender, text);
        env_->DeleteLocalRef(sender);
        env_->DeleteLocalRef(text);
    }
    void onDisconnected(int index) override { call("onDisconnected", "(I)V", jint{index}); }
    void nativeLog(const std::string& line) override {
        jstring text = engine::jniNewString(env_, line);
        call("nativeLog", "(Ljava/lang/String;)V", text);
        env_->DeleteLocalRef(text);
    }

  private:
    // CallStaticVoidMethod is variadic and checks nothing: the argument types must match the
    // signature string in number and order, which is why the callers pass jint, jboolean and
    // jstring values.
    template <class... A>
    void call(const char* method, const char* signature, A... args) {
        if (callbackClass == nullptr) return;
        // A missing method gives a null id and leaves a NoSuchMethodError pending. The clearing
        // below covers that case as well as an exception thrown by the callback, since most JNI
        // calls are not allowed while one is pending.
        jmethodID id = env_->GetStaticMethodID(callbackClass, method, signature);
        if (id != nullptr) env_->CallStaticVoidMethod(callbackClass, id, args...);
        engine::jniClearException(env_, method);
    }
    void callFlag(const char* method, bool flag) {
        call(method, "(Z)V", static_cast<jboolean>(flag ? JNI_TRUE : JNI_FALSE));
    }
    JNIEnv* env_;
};

std::string text(JNIEnv* env, jstring value) {
    return engine::jniToString(env, value);
}

}  // namespace

extern "C" {

// Runs once when Java loads the library, before any of the natives below. Returning JNI_ERR makes
// the load fail.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    // Found through the loader of the class that loads this library (the host's).
    jclass found = env->FindClass(CALLBACK_CLASS);
    if (found != nullptr) {
        // The reference from FindClass dies when this function returns, so later polls need a
        // global one.
        callbackClass = static_cast<jclass>(env->NewGlobalRef(found));
        env->DeleteLocalRef(found);
    }
    // A class that is not found leaves an exception pending, which would surface from the library
    // load. Cleared, the component can still run, only without callbacks.
    engine::jniClearException(env, "FindClass of the nearby callbacks");
    return JNI_VERSION_1_6;
}

// "" when the component runs; otherwise why not.
JNIEXPORT jstring JNICALL Java_halma_host_LanNearby_nativeStart(JNIEnv* env, jclass, jint port,
                                                                jstring targets) {
    desktop::NearbySettings settings;
    std::string error;
    // -1 keeps the discovery port that NearbySettings starts with, and 0 to 65535 replaces it: -1
    // passes this check but skips the assignment below, while -2 and 65536 end with the error. An
    // empty target list likewise keeps the default targets. On an error no component is created
    // and an existing one stays as it was.
    if (port < -1 || port > 65535) {
        error = "the discovery port is 0 to 65535";
    } else if (const std::string list = text(env, targets);
               !list.empty() && !desktop::parseNearbyTargets(list, settings.targets, error)) {
        // error says why
    } else {
        if (port >= 0) settings.discoveryPort = static_cast<uint16_t>(port);
        component = std::make_unique<desktop::NearbyComponent>(settings);
    }
    return engine::jniNewString(env, error);
}

JNIEXPORT void JNICALL Java_halma_host_LanNearby_nativeStop(JNIEnv*, jclass) {
    component.reset();
}

// Events reach Java only from inside this call, on the thread that makes it, so the host has to
// poll regularly to hear anything.
JNIEXPORT void JNICALL Java_halma_host_LanNearby_nativePoll(JNIEnv* env, jclass) {
    if (!component) return;
    JavaNearbyEvents events(env);
    component->setEvents(&events);
    component->poll();
    // The sink lives on this stack frame, so the component must let go of it before the return.
    component->setEvents(nullptr);
}

// The LAN_ macros write one exported function per command. The Java runtime finds it by its name,
// built from package, class and method, so NAME must equal the native method declared in
// halma.host.LanNearby.
#define LAN_VOID(NAME, CALL)                                                   \
    JNIEXPORT void JNICALL Java_halma_host_LanNearby_##NAME(JNIEnv*, jclass) { \
        if (component) component->CALL();                                      \
    }
// The Java string is converted to a std::string only when there is a component to take it.
#define LAN_TEXT(NAME, CALL)                                                                  \
    JNIEXPORT void JNICALL Java_halma_host_LanNearby_##NAME(JNIEnv* env, jclass, jstring a) { \
        if (component) component->CALL(text(env, a));                                         \
    }
#define LAN_TWO_TEXTS(NAME, CALL)                                                           \
    JNIEXPORT void JNICALL Java_halma_host_LanNearby_##NAME(JNIEnv* env, jclass, jstring a, \
                                                            jstring b) {                    \
        if (component) component->CALL(text(env, a), text(env, b));                         \
    }
// Comparing with JNI_TRUE turns the jboolean, an unsigned byte, into a C++ bool.
#define LAN_FLAG(NAME, CALL)                                                                  \
    JNIEXPORT void JNICALL Java_halma_host_LanNearby_##NAME(JNIEnv*, jclass, jboolean flag) { \
        if (component) component->CALL(flag == JNI_TRUE);                                     \
    }

// The first name of each pair is the Java method, the second the component's method. Renaming a
// Java native without its entry here still compiles and fails only when Java calls it, with an
// UnsatisfiedLinkError.
LAN_TEXT(nativeSetAppId, setAppId)
LAN_TEXT(nativeSetAppName, setAppName)
LAN_VOID(nativeConnect, connectGoogleApiClient)
LAN_VOID(nativeDisconnect, disconnectGoogleApiClient)
LAN_VOID(nativeReconnect, reconnectGoogleApiClient)
LAN_VOID(nativeResetServerState, resetServerState)
LAN_TEXT(nativeCreateRoom, createRoom)
LAN_FLAG(nativeSetRoomStarted, setRoomStarted)
LAN_FLAG(nativeSetGameEnded, setGameEnded)
LAN_VOID(nativeCloseRoom, closeRoom)
LAN_VOID(nativeAcceptClientComplete, acceptClientComplete)
LAN_TEXT(nativeRemoveClient, removeClient)
LAN_VOID(nativeStartRoomDiscovery, startRoomDiscovery)
LAN_VOID(nativeStopRoomDiscovery, stopRoomDiscovery)
LAN_TEXT(nativeJoinRoom, joinRoom)
LAN_VOID(nativeLeaveRoom, leaveRoom)
LAN_TEXT(nativeSend, sendMessage)
LAN_TWO_TEXTS(nativeSendTo, sendMessageWithTarget)
LAN_TWO_TEXTS(nativeRelay, relayMessage)

JNIEXPORT void JNICALL Java_halma_host_LanNearby_nativeSetMaxClient(JNIEnv*, jclass, jint count) {
    if (component) component->setMaxClient(count);
}

// && binds tighter than ?:, so a missing component answers JNI_FALSE without being dereferenced.
JNIEXPORT jboolean JNICALL Java_halma_host_LanNearby_nativeAvailable(JNIEnv*, jclass) {
    return component && component->isGoogleApiClientAvailable() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jint JNICALL Java_halma_host_LanNearby_nativeRoomCount(JNIEnv*, jclass) {
    return component ? component->getRoomCount() : 0;
}

// The index is meant for the list that nativeRoomCount counts; the same index passed to
// nativeRoomName asks for that room's name.
JNIEXPORT jstring JNICALL Java_halma_host_LanNearby_nativeRoomId(JNIEnv* env, jclass, jint i) {
    return engine::jniNewString(env, component ? component->getRoomIdByIndex(i) : "");
}

JNIEXPORT jstring JNICALL Java_halma_host_LanNearby_nativeRoomName(JNIEnv* env, jclass, jint i) {
    return engine::jniNewString(env, component ? component->getRoomNameByIndex(i) : "");
}

// Here 0 means that no component is running.
JNIEXPORT jint JNICALL Java_halma_host_LanNearby_nativeRoomDiscoveryPort(JNIEnv*, jclass) {
    return component ? component->roomDiscoveryPort() : 0;
}

}  // extern "C"
