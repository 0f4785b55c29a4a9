// The JVM check's way to make the game library's exported calls from Java threads: each one is
// looked up by name in the loaded libhalma_nuvi.so (as the phone's host would find it) and
// called with the arguments given as text; the answer comes back as text ("void" for none).
#include <dlfcn.h>
#include <jni.h>

#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

// Handle that open() stores and callExport() hands to dlsym. While it is null every call is
// answered as unknown, so open() has to succeed first. Nothing here closes it, so the library
// stays loaded.
void* library = nullptr;

// The C signature of an exported call. A symbol from dlsym carries no type, so the shape picks the
// function pointer cast in callExport(); a row with the wrong shape still compiles, but calling it
// is undefined behaviour.
enum class Shape {
    VOID,
    BOOL,
    INT,
    OWNED_TEXT,
    OWNED_TEXT_OF_INT,
    TEXT,
    TWO_TEXTS,
    TEXT_INT,
    NUMBER,
    FLAG
};

// Built on first use and only read afterwards, so worker threads can search it without a lock.
// Each key is also the symbol name given to dlsym, so it must match the exported name exactly.
const std::map<std::string, Shape>& shapes() {
    static const std::map<std::string, Shape> table = {
        {"showInterstitial", Shape::VOID},
        {"showInterstitialVideo", Shape::VOID},
        {"showCloseAdsMust", Shape::VOID},
        {"showBannerAdmob", Shape::VOID},
        {"hideBannerAdmob", Shape::VOID},
        {"showTriggeredAds", Shape::VOID},
        {"showRate", Shape::VOID},
        {"showMore", Shape::VOID},
        {"showMail", Shape::VOID},
        {"login", Shape::VOID},
        {"connectGoogleApiClient", Shape::VOID},
        {"disconnectGoogleApiClient", Shape::VOID},
        {"reconnectGoogleApiClient", Shape::VOID},
        {"resetServerState", Shape::VOID},
        {"closeRoom", Shape::VOID},
        {"acceptClientComplete", Shape::VOID},
        {"startRoomDiscovery", Shape::VOID},
        {"stopRoomDiscovery", Shape::VOID},
        {"leaveRoom", Shape::VOID},
        {"isInterstitialVideoAvailable", Shape::BOOL},
        {"isTriggeredAdsReady", Shape::BOOL},
        {"isInternetAvailable", Shape::BOOL},
        {"getLoginStatus", Shape::BOOL},
        {"isGoogleApiClientAvailable", Shape::BOOL},
        {"getRoomCount", Shape::INT},
        {"getFBFirstName", Shape::OWNED_TEXT},
        {"getRoomIdByIndex", Shape::OWNED_TEXT_OF_INT},
        {"getRoomNameByIndex", Shape::OWNED_TEXT_OF_INT},
        {"logEvent", Shape::TEXT},
        {"setAppId", Shape::TEXT},
        {"setAppName", Shape::TEXT},
        {"createRoom", Shape::TEXT},
        {"removeClient", Shape::TEXT},
        {"joinRoom", Shape::TEXT},
        {"sendMessage", Shape::TEXT},
        {"logAction", Shape::TWO_TEXTS},
        {"shareCurrentApp", Shape::TWO_TEXTS},
        {"sendMessageWithTarget", Shape::TWO_TEXTS},
        {"relayMessage", Shape::TWO_TEXTS},
        {"displayToast", Shape::TEXT_INT},
        {"setMaxClient", Shape::NUMBER},
        {"setRoomStarted", Shape::FLAG},
        {"setGameEnded", Shape::FLAG},
    };
    return table;
}

// Null becomes "", so callers can't tell a null string from an empty one. The text is copied
// before the release because the characters belong to the JVM.
std::string toString(JNIEnv* env, jstring text) {
    if (text == nullptr) return "";
    const char* chars = env->GetStringUTFChars(text, nullptr);
    std::string copy = chars != nullptr ? chars : "";
    if (chars != nullptr) env->ReleaseStringUTFChars(text, chars);
    return copy;
}

// Takes ownership of the text and releases it with free(), so it suits only calls whose result was
// allocated by malloc or its relatives. "(null)" keeps a null result apart from an empty string.
std::string owned(char* text) {
    if (text == nullptr) return "(null)";
    std::string copy = text;
    std::free(text);
    return copy;
}

}  // namespace

extern "C" {

JNIEXPORT jboolean JNICALL Java_halma_jvmembed_ExportsDriver_open(JNIEnv* env, jclass,
                                                                  jstring path) {
    // RTLD_NOLOAD finds the library only if the process has already loaded it; otherwise the
    // answer is false and no fresh copy is brought in.
    library = dlopen(toString(env, path).c_str(), RTLD_NOW | RTLD_NOLOAD);
    return library != nullptr ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jobjectArray JNICALL Java_halma_jvmembed_ExportsDriver_names(JNIEnv* env, jclass) {
    jclass stringClass = env->FindClass("java/lang/String");
    jobjectArray names =
        env->NewObjectArray(static_cast<jsize>(shapes().size()), stringClass, nullptr);
    jsize i = 0;
    for (const auto& [name, shape] : shapes()) {
        jstring text = env->NewStringUTF(name.c_str());
        env->SetObjectArrayElement(names, i++, text);
        // Dropped on each pass, or one local reference per row would pile up until the method
        // returns.
        env->DeleteLocalRef(text);
    }
    env->DeleteLocalRef(stringClass);
    return names;
}

}  // extern "C"

namespace {

// One exported call; false when there is no such call.
bool callExport(const std::string& function, std::vector<std::string> a, std::string& answer) {
    const auto shape = shapes().find(function);
    // The null check matters because dlsym can take a null handle as a request to search the whole
    // process.
    void* symbol = library != nullptr ? dlsym(library, function.c_str()) : nullptr;
    // A name without a row is refused even if the library exports it, since its signature is
    // unknown here.
    if (shape == shapes().end() || symbol == nullptr) return false;
    // Pads or cuts the arguments to two, so a[0] and a[1] exist for every shape. For displayToast,
    // {"hi"} becomes {"hi", ""} and atoi("") passes 0.
    a.resize(2);
    answer = "void";
    switch (shape->second) {
        case Shape::VOID:
            reinterpret_cast<void (*)()>(symbol)();
            break;
        case Shape::BOOL:
            answer = reinterpret_cast<bool (*)()>(symbol)() ? "true" : "false";
            break;
        case Shape::INT:
            answer = std::to_string(reinterpret_cast<int32_t (*)()>(symbol)());
            break;
        case Shape::OWNED_TEXT:
            answer = owned(reinterpret_cast<char* (*)()>(symbol)());
            break;
        case Shape::OWNED_TEXT_OF_INT:
            answer = owned(reinterpret_cast<char* (*)(int32_t)>(symbol)(std::atoi(a[0].c_str())));
            break;
        case Shape::TEXT:
            reinterpret_cast<void (*)(const char*)>(symbol)(a[0].c_str());
            break;
        case Shape::TWO_TEXTS:
            reinterpret_cast<void (*)(const char*, const char*)>(symbol)(a[0].c_str(),
                                                                         a[1].c_str());
            break;
        case Shape::TEXT_INT:
            reinterpret_cast<void (*)(const char*, int32_t)>(symbol)(a[0].c_str(),
                                                                     std::atoi(a[1].c_str()));
            break;
        case Shape::NUMBER:
            reinterpret_cast<void (*)(int32_t)>(symbol)(std::atoi(a[0].c_str()));
            break;
        case Shape::FLAG:
            // Only the exact text "true" passes true; "TRUE" or "1" passes false.
            reinterpret_cast<void (*)(bool)>(symbol)(a[0] == "true");
            break;
    }
    return true;
}

std::vector<std::string> toStrings(JNIEnv* env, jobjectArray args) {
    std::vector<std::string> a;
    // The null test comes first, so a null array gives an empty list and never reaches
    // GetArrayLength.
    for (jsize i = 0; args != nullptr && i < env->GetArrayLength(args); ++i) {
        auto item = static_cast<jstring>(env->GetObjectArrayElement(args, i));
        a.push_back(toString(env, item));
        env->DeleteLocalRef(item);
    }
    return a;
}

}  // namespace

extern "C" {

// Text arguments arrive as UTF-8 (modified UTF-8 equals UTF-8 for the texts the check uses).
JNIEXPORT jstring JNICALL Java_halma_jvmembed_ExportsDriver_call(JNIEnv* env, jclass, jstring name,
                                                                 jobjectArray args) {
    std::string answer;
    // Null means no such call, while a call that returns nothing answers "void".
    if (!callExport(toString(env, name), toStrings(env, args), answer)) return nullptr;
    return env->NewStringUTF(answer.c_str());
}

// The same call from `threads` native threads of the driver's own, one after the other, each
// ending after its call, as a host's short-lived worker threads do. The last answer.
JNIEXPORT jstring JNICALL Java_halma_jvmembed_ExportsDriver_callOnNativeThreads(JNIEnv* env, jclass,
                                                                                jstring name,
                                                                                jobjectArray args,
                                                                                jint threads) {
    // Converted before any worker starts, because env is valid only on the calling Java thread;
    // the workers see plain C++ strings.
    const std::string function = toString(env, name);
    const std::vector<std::string> a = toStrings(env, args);
    std::string answer;
    bool known = true;
    for (jint i = 0; i < threads && known; ++i) {
        // Capturing by reference without a lock works because each worker is joined before the
        // next starts and before the results are read. With 3 threads the call runs three times
        // and the third answer remains.
        std::thread worker([&] { known = callExport(function, a, answer); });
        worker.join();
    }
    // With zero or fewer threads nothing runs, known stays true and the answer is an empty string.
    if (!known) return nullptr;
    return env->NewStringUTF(answer.c_str());
}

}  // extern "C"
