#pragma once
// The static-call facility over a real Java VM: each call finds the host class through the
// application's class loader (FindClass alone only sees system classes on threads the VM did not
// start), looks the static method up by the signature built from the argument types, converts
// the arguments and the result, and clears any Java exception on the way, so that no exception
// is ever left pending and a missing class or method answers the empty value.
//
// Calls come from any thread: the game's, and the host's own threads through the exported calls.
// A thread the VM did not know is attached for the call and detached again when it ends.
// The class and method caches are shared by all of them under one lock, which is never held
// while Java code runs (loading or initialising a class runs Java code, which may call back into
// the game and make a call of its own on the same thread). Two threads that miss the same entry
// at once both look it up; the first to store it wins and the other's reference is let go.
#include <jni.h>

#include <map>
#include <mutex>
#include <string>
#include <tuple>

#include "engine/StaticCall.h"

namespace engine {

class JniStaticCallHost : public StaticCallHost {
  public:
    // `classLoader` is the loader host classes are found through (a global reference is taken);
    // nullptr falls back to FindClass.
    JniStaticCallHost(JavaVM* vm, JNIEnv* env, jobject classLoader);
    ~JniStaticCallHost() override;
    JniStaticCallHost(const JniStaticCallHost&) = delete;
    JniStaticCallHost& operator=(const JniStaticCallHost&) = delete;

    JValue call(const std::string& classPath, const std::string& method,
                const std::vector<JValue>& args, JType result) override;

  private:
    JNIEnv* env();
    // A global reference to the class, cached for the host's life; nullptr (logged, exception
    // cleared) when missing.
    jclass findClass(JNIEnv* env, const std::string& classPath);
    // The static method's id, cached; nullptr (logged, exception cleared) when missing.
    jmethodID findMethod(JNIEnv* env, jclass cls, const std::string& classPath,
                         const std::string& method, const std::string& signature);

    JavaVM* vm_;
    jobject classLoader_ = nullptr;
    jmethodID loadClass_ = nullptr;
    std::mutex cacheMutex_;  // guards classes_ and methods_
    std::map<std::string, jclass> classes_;
    std::map<std::tuple<std::string, std::string, std::string>, jmethodID> methods_;
};

// The loader of `anchorClass` (a class of the host application), or the thread's context class
// loader when there is none; a local reference, or nullptr.
jobject jniApplicationLoader(JNIEnv* env, const char* anchorClass);

// Called from JNI_OnLoad: keeps the VM, takes the class loader of `anchorClass` (a class of the
// host application; nullptr or a missing class uses the thread's context class loader) and
// installs a JniStaticCallHost as the static-call host.
void installJniStaticCallHost(JavaVM* vm, const char* anchorClass = nullptr);
// The VM kept by installJniStaticCallHost, or nullptr.
JavaVM* cachedJavaVm();

// Text between the game (UTF-8) and Java (UTF-16). Malformed input becomes U+FFFD rather than
// reaching the VM as invalid modified UTF-8. A null string reads as "".
std::string jniToString(JNIEnv* env, jstring text);
jstring jniNewString(JNIEnv* env, const std::string& text);
// True (after logging and clearing it) when a Java exception was pending.
bool jniClearException(JNIEnv* env, const char* during);

}  // namespace engine
