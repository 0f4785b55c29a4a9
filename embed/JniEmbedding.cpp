// The embedding interface for a Java host: the natives of halma.embed.HalmaNuvi, each one call
// of the C interface with its arguments converted, and the library's JNI_OnLoad, which puts the
// static calls into the Java host's classes in place and registers every native with the class
// that declares it (a class that declares one with other types fails the load, named). In a Java VM
// the game's services are the host's Java classes: the host classes the game calls by name, and
// halma.embed.HalmaNuviHost for the browser ("openUrl" (String)Z) and the keyboard ("showKeyboard"
// (Z)V).
#include <jni.h>

#include <vector>

#include "embed/GameSlot.h"
#include "embed/HostCallbacks.h"
#include "engine/jni/JniNatives.h"
#include "engine/jni/JniStaticCallHost.h"
#include "host/HostJniCallbacks.h"
#include "nearby/NearbyJniCallbacks.h"

namespace {

constexpr const char* EMBEDDING_CLASS = "halma/embed/HalmaNuvi";
constexpr const char* HOST_CLASS = "halma/embed/HalmaNuviHost";

HalmaNuvi* handleOf(jlong game) {
    return reinterpret_cast<HalmaNuvi*>(static_cast<intptr_t>(game));
}

// Addresses go to the Java host's browser service through a static call like any other.
class JavaUrlOpener : public engine::UrlOpener {
  public:
    bool open(const std::string& url) override {
        return engine::StaticCall::callBool(HOST_CLASS, "openUrl", {url});
    }
};

// Every native of halma.embed.HalmaNuvi with its Java types (defined below them).
std::vector<engine::JniNative> embeddingNatives();

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    // The host classes come through the same loader as the class that loaded the library.
    engine::installJniStaticCallHost(vm, EMBEDDING_CLASS);
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    std::vector<engine::JniNative> natives = embeddingNatives();
    for (const auto* table : {&hostJniCallbacks(), &nearbyJniCallbacks()})
        natives.insert(natives.end(), table->begin(), table->end());
    jobject loader = engine::jniApplicationLoader(env, EMBEDDING_CLASS);
    const bool registered = engine::registerJniNatives(env, loader, natives);
    if (loader != nullptr) env->DeleteLocalRef(loader);
    // The UnsatisfiedLinkError naming the mismatch is thrown from System.loadLibrary.
    return registered ? JNI_VERSION_1_6 : JNI_ERR;
}

JNIEXPORT jint JNICALL Java_halma_embed_HalmaNuvi_apiVersion(JNIEnv*, jclass) {
    return halma_nuvi_api_version();
}

JNIEXPORT jstring JNICALL Java_halma_embed_HalmaNuvi_lastError(JNIEnv* env, jclass) {
    return engine::jniNewString(env, halma_nuvi_last_error());
}

// The handle, or a negative result code.
JNIEXPORT jlong JNICALL Java_halma_embed_HalmaNuvi_create(JNIEnv* env, jclass, jstring resourceDir,
                                                          jstring profileDir, jlong seed,
                                                          jint width, jint height) {
    const char* call = "HalmaNuvi.create";
    if (resourceDir == nullptr || profileDir == nullptr) {
        return embed::fail(HALMA_NUVI_ERROR_ARGUMENT, call,
                           "the resource and profile folders are needed");
    }
    if (seed < 0 || seed > static_cast<jlong>(UINT32_MAX)) {
        return embed::fail(HALMA_NUVI_ERROR_ARGUMENT, call, "the seed is 0 to 4294967295");
    }
    if (!embed::EmbeddedGame::validSurface(width, height)) {
        return embed::fail(HALMA_NUVI_ERROR_ARGUMENT, call,
                           "the surface must be 1 to 16384 pixels each way");
    }
    embed::GameOptions options;
    options.resourceDir = engine::jniToString(env, resourceDir);
    options.profileDir = engine::jniToString(env, profileDir);
    options.seed = static_cast<uint32_t>(seed);
    options.width = width;
    options.height = height;
    embed::HostServices services;
    services.staticCalls = embed::guardedStaticCalls(engine::StaticCall::sharedHost());
    services.urls = std::make_shared<JavaUrlOpener>();
    services.keyboard = [](bool shown) {
        engine::StaticCall::callVoid(HOST_CLASS, "showKeyboard", {shown});
    };
    HalmaNuvi* game = nullptr;
    const int code = embed::openGame(call, options, std::move(services), &game);
    if (code != HALMA_NUVI_OK) return code;
    return static_cast<jlong>(reinterpret_cast<intptr_t>(game));
}

JNIEXPORT jint JNICALL Java_halma_embed_HalmaNuvi_resize(JNIEnv*, jclass, jlong game, jint width,
                                                         jint height) {
    return halma_nuvi_resize(handleOf(game), width, height);
}

JNIEXPORT jint JNICALL Java_halma_embed_HalmaNuvi_step(JNIEnv*, jclass, jlong game, jdouble dt) {
    return halma_nuvi_step(handleOf(game), dt);
}

// Into a byte array of width x height x 4 bytes, rows packed.
JNIEXPORT jint JNICALL Java_halma_embed_HalmaNuvi_render(JNIEnv* env, jclass, jlong game,
                                                         jbyteArray rgba, jint width, jint height) {
    const char* call = "HalmaNuvi.render";
    if (rgba == nullptr) return embed::fail(HALMA_NUVI_ERROR_ARGUMENT, call, "no buffer");
    const jlong bytes = static_cast<jlong>(width) * height * 4;
    if (width <= 0 || height <= 0 || env->GetArrayLength(rgba) != bytes) {
        return embed::fail(HALMA_NUVI_ERROR_ARGUMENT, call,
                           "the buffer is not width x height x 4 bytes");
    }
    // The game draws into its own frame and the array receives one copy: no Java memory is
    // pinned while the frame is drawn.
    thread_local std::vector<uint8_t> frame;
    frame.resize(static_cast<std::size_t>(bytes));
    const int code = halma_nuvi_render(handleOf(game), frame.data(), width, height, width * 4);
    if (code != HALMA_NUVI_OK) return code;
    env->SetByteArrayRegion(rgba, 0, static_cast<jsize>(bytes),
                            reinterpret_cast<const jbyte*>(frame.data()));
    return HALMA_NUVI_OK;
}

JNIEXPORT jint JNICALL Java_halma_embed_HalmaNuvi_touch(JNIEnv*, jclass, jlong game, jint phase,
                                                        jlong id, jfloat x, jfloat y) {
    return halma_nuvi_touch(handleOf(game), phase, id, x, y);
}

JNIEXPORT jint JNICALL Java_halma_embed_HalmaNuvi_back(JNIEnv*, jclass, jlong game) {
    return halma_nuvi_back(handleOf(game));
}

JNIEXPORT jint JNICALL Java_halma_embed_HalmaNuvi_text(JNIEnv* env, jclass, jlong game,
                                                       jstring text) {
    if (text == nullptr) return embed::fail(HALMA_NUVI_ERROR_ARGUMENT, "HalmaNuvi.text", "no text");
    return halma_nuvi_text(handleOf(game), engine::jniToString(env, text).c_str());
}

JNIEXPORT jint JNICALL Java_halma_embed_HalmaNuvi_deleteBackward(JNIEnv*, jclass, jlong game) {
    return halma_nuvi_delete_backward(handleOf(game));
}

JNIEXPORT jint JNICALL Java_halma_embed_HalmaNuvi_background(JNIEnv*, jclass, jlong game) {
    return halma_nuvi_background(handleOf(game));
}

JNIEXPORT jint JNICALL Java_halma_embed_HalmaNuvi_foreground(JNIEnv*, jclass, jlong game) {
    return halma_nuvi_foreground(handleOf(game));
}

JNIEXPORT jint JNICALL Java_halma_embed_HalmaNuvi_setLogLevel(JNIEnv*, jclass, jint level) {
    return halma_nuvi_set_log_level(level);
}

JNIEXPORT jint JNICALL Java_halma_embed_HalmaNuvi_logLevel(JNIEnv*, jclass) {
    return halma_nuvi_log_level();
}

JNIEXPORT jint JNICALL Java_halma_embed_HalmaNuvi_close(JNIEnv*, jclass, jlong game) {
    return halma_nuvi_close(handleOf(game));
}

// A halma.embed.GameStatus, or null when the call is refused.
JNIEXPORT jobject JNICALL Java_halma_embed_HalmaNuvi_status(JNIEnv* env, jclass, jlong game) {
    HalmaNuviStatus status;
    if (halma_nuvi_status(handleOf(game), &status) != HALMA_NUVI_OK) return nullptr;
    jclass statusClass = env->FindClass("halma/embed/GameStatus");
    if (statusClass == nullptr) {
        engine::jniClearException(env, "FindClass halma/embed/GameStatus");
        return nullptr;
    }
    jmethodID make = env->GetMethodID(statusClass, "<init>", "(IIZZZZZZJDILjava/lang/String;)V");
    jobject result = nullptr;
    if (make != nullptr) {
        jstring screen = engine::jniNewString(env, status.screen);
        result = env->NewObject(
            statusClass, make, status.width, status.height,
            static_cast<jboolean>(status.running != 0), static_cast<jboolean>(status.ended != 0),
            static_cast<jboolean>(status.musicPlaying != 0),
            static_cast<jboolean>(status.musicPaused != 0),
            static_cast<jboolean>(status.effectsPaused != 0),
            static_cast<jboolean>(status.keyboardShown != 0), static_cast<jlong>(status.frames),
            status.gameTime, status.dialog, screen);
        env->DeleteLocalRef(screen);
    }
    engine::jniClearException(env, "making a GameStatus");
    env->DeleteLocalRef(statusClass);
    return result;
}

// {changing the game, only logging}, or null when the call is refused.
JNIEXPORT jlongArray JNICALL Java_halma_embed_HalmaNuvi_refusedCallbacks(JNIEnv* env, jclass,
                                                                         jlong game) {
    HalmaNuviRefusedCallbacks refused{};
    if (halma_nuvi_refused_callbacks(handleOf(game), &refused) != HALMA_NUVI_OK) return nullptr;
    jlongArray counts = env->NewLongArray(2);
    if (counts == nullptr) {
        engine::jniClearException(env, "NewLongArray");
        return nullptr;
    }
    const jlong values[2] = {static_cast<jlong>(refused.changingState),
                             static_cast<jlong>(refused.onlyLogging)};
    env->SetLongArrayRegion(counts, 0, 2, values);
    return counts;
}

JNIEXPORT jint JNICALL Java_halma_embed_HalmaNuvi_destroy(JNIEnv*, jclass, jlong game) {
    return halma_nuvi_destroy(handleOf(game));
}

}  // extern "C"

namespace {

std::vector<engine::JniNative> embeddingNatives() {
    const auto native = [](const char* method, const char* signature, auto* function) {
        return engine::JniNative{EMBEDDING_CLASS, method, signature,
                                 reinterpret_cast<void*>(function)};
    };
    return {
        native("apiVersion", "()I", &Java_halma_embed_HalmaNuvi_apiVersion),
        native("lastError", "()Ljava/lang/String;", &Java_halma_embed_HalmaNuvi_lastError),
        native("create", "(Ljava/lang/String;Ljava/lang/String;JII)J",
               &Java_halma_embed_HalmaNuvi_create),
        native("resize", "(JII)I", &Java_halma_embed_HalmaNuvi_resize),
        native("step", "(JD)I", &Java_halma_embed_HalmaNuvi_step),
        native("render", "(J[BII)I", &Java_halma_embed_HalmaNuvi_render),
        native("touch", "(JIJFF)I", &Java_halma_embed_HalmaNuvi_touch),
        native("back", "(J)I", &Java_halma_embed_HalmaNuvi_back),
        native("text", "(JLjava/lang/String;)I", &Java_halma_embed_HalmaNuvi_text),
        native("deleteBackward", "(J)I", &Java_halma_embed_HalmaNuvi_deleteBackward),
        native("background", "(J)I", &Java_halma_embed_HalmaNuvi_background),
        native("foreground", "(J)I", &Java_halma_embed_HalmaNuvi_foreground),
        native("status", "(J)Lhalma/embed/GameStatus;", &Java_halma_embed_HalmaNuvi_status),
        native("refusedCallbacks", "(J)[J", &Java_halma_embed_HalmaNuvi_refusedCallbacks),
        native("close", "(J)I", &Java_halma_embed_HalmaNuvi_close),
        native("destroy", "(J)I", &Java_halma_embed_HalmaNuvi_destroy),
    };
}

}  // namespace
