#pragma once
// The static-call facility over a real Java VM: each call finds the host class through the
// application's class loader (FindClass alone only sees system classes on threads the VM did not
// start), looks the static method up by the signature built from the argument types, converts
// the arguments and the result, and clears any Java exception on the way, so that no exception
// is ever left pending and a missing class or method answers the empty value.
#include <jni.h>

#include <map>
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
    // A global reference to the class, cached; nullptr (logged, exception cleared) when missing.
    jclass findClass(JNIEnv* env, const std::string& classPath);

    JavaVM* vm_;
    jobject classLoader_ = nullptr;
    jmethodID loadClass_ = nullptr;
    std::map<std::string, jclass> classes_;
    std::map<std::tuple<std::string, std::string, std::string>, jmethodID> methods_;
};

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
