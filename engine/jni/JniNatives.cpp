#include "engine/jni/JniNatives.h"

#include <map>

#include "engine/Log.h"
#include "engine/jni/JniStaticCallHost.h"

namespace engine {

namespace {

constexpr jint MODIFIER_STATIC = 0x0008;
constexpr jint MODIFIER_NATIVE = 0x0100;

// The reflection calls used on the host's classes, looked up once per load.
struct Reflection {
    jmethodID loadClass = nullptr;        // ClassLoader.loadClass(String)
    jmethodID declaredMethods = nullptr;  // Class.getDeclaredMethods()
    jmethodID className = nullptr;        // Class.getName()
    jmethodID methodName = nullptr;       // Method.getName()
    jmethodID modifiers = nullptr;        // Method.getModifiers()
    jmethodID parameters = nullptr;       // Method.getParameterTypes()
    jmethodID returnType = nullptr;       // Method.getReturnType()

    bool find(JNIEnv* env) {
        // Every lookup may throw: each is checked before the next call.
        bool ok = true;
        const auto findClass = [&](const char* name) -> jclass {
            if (!ok) return nullptr;
            jclass cls = env->FindClass(name);
            if (jniClearException(env, "FindClass") || cls == nullptr) ok = false;
            return ok ? cls : nullptr;
        };
        const auto method = [&](jclass cls, const char* name, const char* signature) {
            if (!ok) return static_cast<jmethodID>(nullptr);
            jmethodID id = env->GetMethodID(cls, name, signature);
            if (jniClearException(env, "GetMethodID") || id == nullptr) ok = false;
            return id;
        };
        jclass loaderClass = findClass("java/lang/ClassLoader");
        jclass classClass = findClass("java/lang/Class");
        jclass methodClass = findClass("java/lang/reflect/Method");
        loadClass = method(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
        declaredMethods = method(classClass, "getDeclaredMethods", "()[Ljava/lang/reflect/Method;");
        className = method(classClass, "getName", "()Ljava/lang/String;");
        methodName = method(methodClass, "getName", "()Ljava/lang/String;");
        modifiers = method(methodClass, "getModifiers", "()I");
        parameters = method(methodClass, "getParameterTypes", "()[Ljava/lang/Class;");
        returnType = method(methodClass, "getReturnType", "()Ljava/lang/Class;");
        for (jclass c : {loaderClass, classClass, methodClass})
            if (c != nullptr) env->DeleteLocalRef(c);
        return ok;
    }
};

// A call of a method that answers an object or an int; an exception is cleared (and logged), and
// answers nullptr or -1.
jobject objectOf(JNIEnv* env, jobject target, jmethodID method) {
    jobject result = env->CallObjectMethod(target, method);
    if (jniClearException(env, "reflection on a host class")) {
        if (result != nullptr) env->DeleteLocalRef(result);
        return nullptr;
    }
    return result;
}
jint intOf(JNIEnv* env, jobject target, jmethodID method) {
    const jint result = env->CallIntMethod(target, method);
    return jniClearException(env, "reflection on a host class") ? -1 : result;
}

// A class's type in a JNI signature, from its name as Class.getName() gives it.
std::string descriptorOf(const std::string& name) {
    static const std::map<std::string, std::string> primitives = {
        {"void", "V"}, {"boolean", "Z"}, {"byte", "B"},  {"char", "C"},  {"short", "S"},
        {"int", "I"},  {"long", "J"},    {"float", "F"}, {"double", "D"}};
    if (auto it = primitives.find(name); it != primitives.end()) return it->second;
    std::string slashed = name;
    for (char& c : slashed)
        if (c == '.') c = '/';
    return name.rfind('[', 0) == 0 ? slashed : "L" + slashed + ";";
}

std::string classNameOf(JNIEnv* env, const Reflection& r, jobject cls) {
    auto name = static_cast<jstring>(objectOf(env, cls, r.className));
    std::string text = name != nullptr ? jniToString(env, name) : "";
    if (name != nullptr) env->DeleteLocalRef(name);
    return text;
}

// The JNI signature of a declared method.
std::string signatureOf(JNIEnv* env, const Reflection& r, jobject method) {
    std::string signature = "(";
    auto params = static_cast<jobjectArray>(objectOf(env, method, r.parameters));
    const jsize count = params != nullptr ? env->GetArrayLength(params) : 0;
    for (jsize i = 0; i < count; ++i) {
        jobject param = env->GetObjectArrayElement(params, i);
        if (jniClearException(env, "GetObjectArrayElement")) break;
        signature += descriptorOf(classNameOf(env, r, param));
        env->DeleteLocalRef(param);
    }
    if (params != nullptr) env->DeleteLocalRef(params);
    jobject result = objectOf(env, method, r.returnType);
    signature += ")" + (result != nullptr ? descriptorOf(classNameOf(env, r, result)) : "V");
    if (result != nullptr) env->DeleteLocalRef(result);
    return signature;
}

// What the class declares as native under the names of `natives`: name -> the signatures and
// whether each is static.
struct Declared {
    std::string signature;
    bool isStatic;
};
std::multimap<std::string, Declared> declaredNatives(JNIEnv* env, const Reflection& r, jclass cls,
                                                     const std::vector<const JniNative*>& natives) {
    std::multimap<std::string, Declared> found;
    auto methods = static_cast<jobjectArray>(objectOf(env, cls, r.declaredMethods));
    if (methods == nullptr) return found;
    const jsize count = env->GetArrayLength(methods);
    for (jsize i = 0; i < count; ++i) {
        jobject method = env->GetObjectArrayElement(methods, i);
        if (jniClearException(env, "GetObjectArrayElement")) break;
        const jint modifiers = intOf(env, method, r.modifiers);
        if (modifiers >= 0 && (modifiers & MODIFIER_NATIVE) != 0) {
            auto name = static_cast<jstring>(objectOf(env, method, r.methodName));
            const std::string text = jniToString(env, name);
            if (name != nullptr) env->DeleteLocalRef(name);
            for (const JniNative* native : natives) {
                if (text != native->method) continue;
                found.emplace(text, Declared{signatureOf(env, r, method),
                                             (modifiers & MODIFIER_STATIC) != 0});
                break;
            }
        }
        env->DeleteLocalRef(method);
    }
    env->DeleteLocalRef(methods);
    jniClearException(env, "reading a class's methods");
    return found;
}

jclass loadClass(JNIEnv* env, const Reflection& r, jobject loader, const std::string& classPath) {
    std::string dotted = classPath;
    for (char& c : dotted)
        if (c == '/') c = '.';
    jclass cls = nullptr;
    if (loader != nullptr) {
        jstring name = jniNewString(env, dotted);
        if (name == nullptr) return nullptr;
        cls = static_cast<jclass>(env->CallObjectMethod(loader, r.loadClass, name));
        env->DeleteLocalRef(name);
    } else {
        cls = env->FindClass(classPath.c_str());
    }
    // A host without this service has no such class.
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        if (cls != nullptr) env->DeleteLocalRef(cls);
        return nullptr;
    }
    return cls;
}

std::string checkAndRegister(JNIEnv* env, jobject loader, const std::vector<JniNative>& natives);

}  // namespace

bool registerJniNatives(JNIEnv* env, jobject loader, const std::vector<JniNative>& natives) {
    // A class and a few references for each class of the host, all let go at the end.
    if (env->PushLocalFrame(static_cast<jint>(2 * natives.size() + 16)) != 0) {
        jniClearException(env, "PushLocalFrame");
        return true;
    }
    const std::string problems = checkAndRegister(env, loader, natives);
    env->PopLocalFrame(nullptr);
    if (problems.empty()) return true;
    log("JNI: %s", problems.c_str());
    jclass error = env->FindClass("java/lang/UnsatisfiedLinkError");
    if (error != nullptr) {
        env->ThrowNew(error,
                      ("the host's natives do not match the library's: " + problems).c_str());
        env->DeleteLocalRef(error);
    }
    return false;
}

namespace {

std::string checkAndRegister(JNIEnv* env, jobject loader, const std::vector<JniNative>& natives) {
    Reflection reflection;
    if (!reflection.find(env)) {
        log("JNI: no reflection; the natives are found by name");
        return "";
    }
    // The natives by class, in the order given.
    std::vector<std::pair<std::string, std::vector<const JniNative*>>> byClass;
    for (const JniNative& native : natives) {
        auto it = byClass.begin();
        while (it != byClass.end() && it->first != native.classPath) ++it;
        if (it == byClass.end()) it = byClass.insert(byClass.end(), {native.classPath, {}});
        it->second.push_back(&native);
    }

    std::string problems;
    std::vector<std::pair<jclass, std::vector<JNINativeMethod>>> registrations;
    for (const auto& [classPath, ofClass] : byClass) {
        jclass cls = loadClass(env, reflection, loader, classPath);
        if (cls == nullptr) continue;
        const auto declared = declaredNatives(env, reflection, cls, ofClass);
        std::vector<JNINativeMethod> methods;
        for (const JniNative* native : ofClass) {
            const auto [from, to] = declared.equal_range(native->method);
            if (from == to) continue;  // a callback this host never makes
            for (auto it = from; it != to; ++it) {
                const Declared& d = it->second;
                if (d.signature == native->signature && d.isStatic) continue;
                std::string dotted = classPath;
                for (char& c : dotted)
                    if (c == '/') c = '.';
                problems += (problems.empty() ? "" : "; ") + dotted + "." + native->method +
                            " is declared " + (d.isStatic ? "" : "not static, ") + "with " +
                            d.signature + ", but the library's takes static " + native->signature;
            }
            methods.push_back({const_cast<char*>(native->method),
                               const_cast<char*>(native->signature), native->function});
        }
        registrations.emplace_back(cls, std::move(methods));
    }
    if (problems.empty()) {
        for (auto& [cls, methods] : registrations) {
            if (methods.empty()) continue;
            const jint result =
                env->RegisterNatives(cls, methods.data(), static_cast<jint>(methods.size()));
            if (jniClearException(env, "RegisterNatives") || result != 0) {
                problems = "the VM refused to register the natives of " +
                           classNameOf(env, reflection, cls);
                break;
            }
        }
    }
    return problems;
}

}  // namespace

}  // namespace engine
