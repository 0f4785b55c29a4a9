#include "engine/jni/JniStaticCallHost.h"

#include <memory>

#include "engine/Log.h"
#include "engine/Utf8.h"

namespace engine {

namespace {

// Written by installJniStaticCallHost without a lock, so the install has to finish before other
// threads ask for it.
JavaVM* gVm = nullptr;

// Malformed bytes become U+FFFD the way the engine's own text does (engine/Utf8.h).
std::u16string utf8ToUtf16(const std::string& in) {
    std::u16string out;
    // The byte count is always enough: a four-byte character needs two units, and a bad byte gives
    // one.
    out.reserve(in.size());
    for (char32_t cp : utf8::decode(in)) {
        if (cp >= 0x10000) {
            // Splits into a surrogate pair: U+1F600 leaves 0xF600, whose top bits 0x3D give 0xD83D
            // and whose low ten bits 0x200 give 0xDE00.
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

std::string utf16ToUtf8(const jchar* in, jsize n) {
    std::string out;
    out.reserve(static_cast<size_t>(n));
    for (jsize i = 0; i < n; ++i) {
        char32_t c = in[i];
        // A high surrogate counts only with a low one right after it, and i + 1 < n keeps the
        // look-ahead inside the buffer. 0xD83D 0xDE00 joins back to U+1F600, and the extra ++i
        // skips the half already used.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (in[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;  // a lone surrogate
        }
        utf8::append(out, c);
    }
    return out;
}

// Deletes a local reference when it goes out of scope.
struct LocalRef {
    LocalRef(JNIEnv* e, jobject r) : env(e), ref(r) {}
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;
    JNIEnv* env;
    jobject ref;
    ~LocalRef() {
        if (ref != nullptr) env->DeleteLocalRef(ref);
    }
};

}  // namespace

bool jniClearException(JNIEnv* env, const char* during) {
    if (!env->ExceptionCheck()) return false;
    jthrowable thrown = env->ExceptionOccurred();
    // Has to come before the lookups below, which are not allowed while an exception is pending.
    // The local reference in thrown keeps the object usable after the clear.
    env->ExceptionClear();
    std::string what;
    if (thrown != nullptr) {
        // Name the exception in the log; any failure while doing so is cleared as well.
        jclass throwableClass = env->FindClass("java/lang/Throwable");
        if (throwableClass != nullptr) {
            jmethodID toString =
                env->GetMethodID(throwableClass, "toString", "()Ljava/lang/String;");
            if (toString != nullptr) {
                auto text = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
                if (!env->ExceptionCheck() && text != nullptr) what = jniToString(env, text);
                if (text != nullptr) env->DeleteLocalRef(text);
            }
            env->DeleteLocalRef(throwableClass);
        }
        env->ExceptionClear();
        env->DeleteLocalRef(thrown);
    }
    // what is still empty when the exception could not be described, so the log line appears
    // either way.
    log("JNI: exception during %s: %s", during, what.c_str());
    return true;
}

std::string jniToString(JNIEnv* env, jstring text) {
    if (text == nullptr) return {};
    const jsize length = env->GetStringLength(text);
    const jchar* chars = env->GetStringChars(text, nullptr);
    if (chars == nullptr) {
        jniClearException(env, "GetStringChars");
        return {};
    }
    // Copies the text out before the VM's buffer is released on the next line.
    std::string result = utf16ToUtf8(chars, length);
    env->ReleaseStringChars(text, chars);
    return result;
}

jstring jniNewString(JNIEnv* env, const std::string& text) {
    const std::u16string wide = utf8ToUtf16(text);
    // The length is passed explicitly, so a zero character inside the text does not cut it short.
    jstring result = env->NewString(reinterpret_cast<const jchar*>(wide.data()),
                                    static_cast<jsize>(wide.size()));
    if (result == nullptr) jniClearException(env, "NewString");
    return result;
}

// Leaves classLoader_ null on every early return, and findClass then uses FindClass instead.
JniStaticCallHost::JniStaticCallHost(JavaVM* vm, JNIEnv* env, jobject classLoader) : vm_(vm) {
    if (env == nullptr || classLoader == nullptr) return;
    jclass loaderClass = env->FindClass("java/lang/ClassLoader");
    if (loaderClass == nullptr) {
        jniClearException(env, "FindClass java/lang/ClassLoader");
        return;
    }
    loadClass_ =
        env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    env->DeleteLocalRef(loaderClass);
    if (loadClass_ == nullptr) {
        jniClearException(env, "GetMethodID ClassLoader.loadClass");
        return;
    }
    // Set last, so a non-null classLoader_ implies a valid loadClass_. The global reference is
    // needed because the caller's local one dies with its frame and cannot be used from other
    // threads.
    classLoader_ = env->NewGlobalRef(classLoader);
}

JniStaticCallHost::~JniStaticCallHost() {
    JNIEnv* e = nullptr;
    if (vm_ == nullptr || vm_->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_6) != JNI_OK) {
        return;  // the VM is gone or this thread is not attached: the references go with it
    }
    // Nothing calls through a host that is going away, so the caches are no longer shared.
    for (auto& [path, cls] : classes_) e->DeleteGlobalRef(cls);
    // methods_ and loadClass_ hold ids rather than references, so they have nothing to release.
    if (classLoader_ != nullptr) e->DeleteGlobalRef(classLoader_);
}

namespace {

// A thread of the host's own that a call attached to the VM leaves it when it ends: the VM keeps
// a Java thread object for every attached thread, so a host that calls from short-lived native
// threads would otherwise grow the VM by one with each.
struct AttachedThread {
    JavaVM* vm = nullptr;
    AttachedThread() = default;
    AttachedThread(const AttachedThread&) = delete;
    AttachedThread& operator=(const AttachedThread&) = delete;
    ~AttachedThread() {
        JNIEnv* e = nullptr;
        // Detached already by the host itself, or the VM is gone: nothing to undo.
        if (vm == nullptr || vm->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_6) != JNI_OK) {
            return;
        }
        vm->DetachCurrentThread();
    }
};
thread_local AttachedThread attachedThread;

}  // namespace

JNIEnv* JniStaticCallHost::env() {
    if (vm_ == nullptr) return nullptr;
    JNIEnv* e = nullptr;
    jint status = vm_->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_6);
    if (status == JNI_OK) return e;
    if (status == JNI_EDETACHED &&
        vm_->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&e), nullptr) == JNI_OK) {
        attachedThread.vm = vm_;
        return e;
    }
    return nullptr;
}

jclass JniStaticCallHost::findClass(JNIEnv* e, const std::string& classPath) {
    {
        // The lock covers only the map lookup. The mutex is not recursive, so holding it through
        // loadClass would deadlock if the class's Java code called back in on this thread.
        std::lock_guard<std::mutex> lock(cacheMutex_);
        auto cached = classes_.find(classPath);
        if (cached != classes_.end()) return cached->second;
    }

    jclass local = nullptr;
    if (classLoader_ != nullptr) {
        std::string dotted = classPath;
        // loadClass wants a dotted name where FindClass wants slashes: com/example/Host becomes
        // com.example.Host. The cache key keeps the slashes.
        for (char& c : dotted) {
            if (c == '/') c = '.';
        }
        jstring name = jniNewString(e, dotted);
        if (name == nullptr) return nullptr;
        local = static_cast<jclass>(e->CallObjectMethod(classLoader_, loadClass_, name));
        e->DeleteLocalRef(name);
    } else {
        local = e->FindClass(classPath.c_str());
    }
    // The exception check stands first so that it runs whatever local holds; loadClass reports a
    // missing class by throwing.
    if (jniClearException(e, ("finding class " + classPath).c_str()) || local == nullptr) {
        if (local != nullptr) e->DeleteLocalRef(local);
        log("StaticCall: class not found: %s", classPath.c_str());
        return nullptr;
    }
    // A local reference would not outlive this native frame or work on another thread, so the
    // cache needs a global one.
    auto global = static_cast<jclass>(e->NewGlobalRef(local));
    e->DeleteLocalRef(local);
    if (global == nullptr) return nullptr;
    jclass kept = nullptr;
    {
        std::lock_guard<std::mutex> lock(cacheMutex_);
        // emplace leaves an existing entry alone, so this yields the stored reference whichever
        // thread put it there.
        kept = classes_.emplace(classPath, global).first->second;
    }
    if (kept != global) e->DeleteGlobalRef(global);  // another thread stored it first
    return kept;
}

jmethodID JniStaticCallHost::findMethod(JNIEnv* e, jclass cls, const std::string& classPath,
                                        const std::string& method, const std::string& signature) {
    // The signature is part of the key, so overloads of one method name get separate entries.
    auto key = std::make_tuple(classPath, method, signature);
    {
        std::lock_guard<std::mutex> lock(cacheMutex_);
        if (auto found = methods_.find(key); found != methods_.end()) return found->second;
    }
    jmethodID id = e->GetStaticMethodID(cls, method.c_str(), signature.c_str());
    if (jniClearException(e, "GetStaticMethodID") || id == nullptr) {
        log("StaticCall: method not found: %s.%s%s", classPath.c_str(), method.c_str(),
            signature.c_str());
        // Failures are not cached: the next call looks the method up and logs again.
        return nullptr;
    }
    // A method id stays the same for the class's life, so either thread's is the one.
    std::lock_guard<std::mutex> lock(cacheMutex_);
    methods_.emplace(std::move(key), id);
    return id;
}

// Any failure on the way answers emptyValue(result), so the caller cannot tell it from a Java
// method that really returned that value. cls is the cache's own global reference and must not be
// deleted here.
JValue JniStaticCallHost::call(const std::string& classPath, const std::string& method,
                               const std::vector<JValue>& args, JType result) {
    JNIEnv* e = env();
    if (e == nullptr) {
        log("StaticCall: no Java VM for %s.%s", classPath.c_str(), method.c_str());
        return emptyValue(result);
    }
    // An exception left by someone else would make every call below undefined.
    jniClearException(e, "a call into the host (left pending before it)");

    jclass cls = findClass(e, classPath);
    if (cls == nullptr) return emptyValue(result);

    jmethodID id = findMethod(e, cls, classPath, method, jniSignature(args, result));
    if (id == nullptr) return emptyValue(result);

    std::vector<jvalue> jargs;
    // LocalRef can be neither copied nor moved, hence the pointers. They keep the Java strings
    // alive until the call is over and release them on every return path, which matters on a
    // native thread where no Java frame would clean up.
    std::vector<std::unique_ptr<LocalRef>> strings;
    for (const JValue& arg : args) {
        jvalue v{};
        switch (typeOf(arg)) {
            case JType::BOOLEAN:
                v.z = std::get<bool>(arg) ? JNI_TRUE : JNI_FALSE;
                break;
            case JType::INT:
                v.i = std::get<int32_t>(arg);
                break;
            case JType::FLOAT:
                v.f = std::get<float>(arg);
                break;
            case JType::STRING: {
                jstring s = jniNewString(e, std::get<std::string>(arg));
                // The exception is already cleared by jniNewString, and the strings made so far go
                // with the vector.
                if (s == nullptr) return emptyValue(result);
                strings.push_back(std::make_unique<LocalRef>(e, s));
                v.l = s;
                break;
            }
            case JType::VOID:
                continue;  // left out of the signature as well
        }
        jargs.push_back(v);
    }
    const jvalue* argv = jargs.empty() ? nullptr : jargs.data();

    JValue answer = emptyValue(result);
    switch (result) {
        case JType::VOID:
            e->CallStaticVoidMethodA(cls, id, argv);
            break;
        case JType::BOOLEAN:
            // The comparison turns the jboolean into a real bool, so answer holds the bool
            // alternative and not a number.
            answer = e->CallStaticBooleanMethodA(cls, id, argv) == JNI_TRUE;
            break;
        case JType::INT:
            answer = static_cast<int32_t>(e->CallStaticIntMethodA(cls, id, argv));
            break;
        case JType::FLOAT:
            answer = static_cast<float>(e->CallStaticFloatMethodA(cls, id, argv));
            break;
        case JType::STRING: {
            auto text = static_cast<jstring>(e->CallStaticObjectMethodA(cls, id, argv));
            LocalRef guard(e, text);
            // Reading the string is not allowed with an exception pending. Deleting the reference
            // is, so the guard may run before the check below.
            if (!e->ExceptionCheck()) answer = jniToString(e, text);
            break;
        }
    }
    // After a throw the returned value means nothing, so answer is dropped.
    if (jniClearException(e, (classPath + "." + method).c_str())) return emptyValue(result);
    return answer;
}

jobject jniApplicationLoader(JNIEnv* e, const char* anchorClass) {
    jobject loader = nullptr;
    if (anchorClass != nullptr) {
        jclass anchor = e->FindClass(anchorClass);
        if (anchor == nullptr) {
            jniClearException(e, "FindClass of the anchor class");
        } else {
            jclass classClass = e->FindClass("java/lang/Class");
            jmethodID getLoader = classClass ? e->GetMethodID(classClass, "getClassLoader",
                                                              "()Ljava/lang/ClassLoader;")
                                             : nullptr;
            if (getLoader != nullptr) loader = e->CallObjectMethod(anchor, getLoader);
            jniClearException(e, "Class.getClassLoader");
            if (classClass != nullptr) e->DeleteLocalRef(classClass);
            e->DeleteLocalRef(anchor);
        }
    }
    if (loader == nullptr) {
        jclass threadClass = e->FindClass("java/lang/Thread");
        if (threadClass != nullptr) {
            jmethodID current =
                e->GetStaticMethodID(threadClass, "currentThread", "()Ljava/lang/Thread;");
            jmethodID getContext =
                e->GetMethodID(threadClass, "getContextClassLoader", "()Ljava/lang/ClassLoader;");
            jobject thread =
                (current && getContext) ? e->CallStaticObjectMethod(threadClass, current) : nullptr;
            if (thread != nullptr && !e->ExceptionCheck()) {
                loader = e->CallObjectMethod(thread, getContext);
            }
            if (thread != nullptr) e->DeleteLocalRef(thread);
            e->DeleteLocalRef(threadClass);
        }
        jniClearException(e, "Thread.getContextClassLoader");
    }
    return loader;
}

void installJniStaticCallHost(JavaVM* vm, const char* anchorClass) {
    gVm = vm;
    JNIEnv* e = nullptr;
    if (vm == nullptr || vm->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_6) != JNI_OK) {
        log("JNI: no environment on this thread; static calls go nowhere");
        return;
    }
    jobject loader = jniApplicationLoader(e, anchorClass);
    StaticCall::setHost(std::make_shared<JniStaticCallHost>(vm, e, loader));
    if (loader != nullptr) e->DeleteLocalRef(loader);
}

JavaVM* cachedJavaVm() {
    return gVm;
}

}  // namespace engine
