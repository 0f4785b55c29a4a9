// The native side of the JVM check: caches the VM and installs the JNI static-call host when the
// library loads, runs a headless game with the play-mode dialog as its screen, records the
// effects of the host's callbacks, and drives the calls of the exported-call table for the Java
// harness.
#include <jni.h>

#include <cstdio>
#include <map>
#include <thread>

#include "ExportedCallTable.h"
#include "app/GlobalVar.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SilentAudio.h"
#include "engine/StaticCall.h"
#include "engine/headless/HeadlessApp.h"
#include "engine/jni/JniNatives.h"
#include "engine/jni/JniStaticCallHost.h"
#include "host/BreloGMSListener.h"
#include "host/HostClasses.h"
#include "host/HostJniCallbacks.h"
#include "host/RoomDialogActions.h"
#include "nearby/NearbyJniCallbacks.h"

std::vector<ExportedCall>& exportedCalls() {
    static std::vector<ExportedCall> calls;
    return calls;
}

std::vector<EffectReporter>& effectReporters() {
    static std::vector<EffectReporter> reporters;
    return reporters;
}

namespace {

// What the host's callbacks caused since the check last took it. Bounded, as the game's own
// records are: a host that calls for ever without asking keeps at most MAX_EFFECTS of them and
// a count of the rest. Never destroyed: the VM's threads may still run callbacks while the
// process exits.
class EffectRecord {
  public:
    static constexpr std::size_t MAX_EFFECTS = 4096;
    void add(std::string effect) {
        if (effects_.size() >= MAX_EFFECTS) {
            ++dropped_;
            return;
        }
        effects_.push_back(std::move(effect));
    }
    // Everything noted, comma-separated, and forgotten.
    std::string take() {
        std::string joined;
        for (const std::string& effect : effects_) joined += (joined.empty() ? "" : ",") + effect;
        if (dropped_ > 0) joined += (joined.empty() ? "" : ",") + std::to_string(dropped_) + " more";
        effects_.clear();
        dropped_ = 0;
        return joined;
    }

  private:
    std::vector<std::string> effects_;
    std::size_t dropped_ = 0;
};

EffectRecord& effects() {
    static EffectRecord* record = new EffectRecord();
    return *record;
}

// Audio that notes the calls the host's callbacks cause in the shared effect list, in order with
// the frame-loop hooks, and keeps no record of its own.
class EffectAudio : public engine::SilentAudio {
  public:
    void pauseBackgroundMusic() override {
        effects().add("pauseMusic");
        SilentAudio::pauseBackgroundMusic();
    }
    void resumeBackgroundMusic() override {
        effects().add("resumeMusic");
        SilentAudio::resumeBackgroundMusic();
    }
    void pauseAllEffects() override {
        effects().add("pauseEffects");
        SilentAudio::pauseAllEffects();
    }
    void resumeAllEffects() override {
        effects().add("resumeEffects");
        SilentAudio::resumeAllEffects();
    }
    void end() override {
        effects().add("end");
        SilentAudio::end();
    }
};

// The play-mode dialog as the running screen, noting the steps the bridge runs on it.
class RecordingRoomDialog : public engine::Layer, public RoomDialogActions {
  public:
    static RecordingRoomDialog* create() {
        auto* layer = new RecordingRoomDialog();
        layer->autorelease();
        return layer;
    }
    void onFBConnected() override { effects().add("onFBConnected"); }
    void callCreate() override { effects().add("callCreate"); }
    void callJoin() override { effects().add("callJoin"); }
};

// A window twice the design size, so one design unit is two pixels. Made when the library loads
// and kept to the process's end, as the game library's game lives until its host ends it: a
// static torn down at exit would reset the director and the queue after they are gone, with
// callbacks still waiting.
engine::HeadlessApp* app = nullptr;

std::vector<std::string> toStrings(JNIEnv* env, jobjectArray array) {
    std::vector<std::string> out;
    const jsize n = array != nullptr ? env->GetArrayLength(array) : 0;
    for (jsize i = 0; i < n; ++i) {
        auto item = static_cast<jstring>(env->GetObjectArrayElement(array, i));
        out.push_back(engine::jniToString(env, item));
        if (item != nullptr) env->DeleteLocalRef(item);
    }
    return out;
}

const ExportedCall* findCall(const std::string& name) {
    for (const ExportedCall& call : exportedCalls()) {
        if (name == call.name) return &call;
    }
    return nullptr;
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    // The driver class came through the application's loader, and so did the host classes.
    engine::installJniStaticCallHost(vm, "halma/jvmtest/NativeDriver");
    // The callbacks are registered with their types as the game library registers them.
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    std::vector<engine::JniNative> natives = hostJniCallbacks();
    natives.insert(natives.end(), nearbyJniCallbacks().begin(), nearbyJniCallbacks().end());
    jobject loader = engine::jniApplicationLoader(env, "halma/jvmtest/NativeDriver");
    const bool registered = engine::registerJniNatives(env, loader, natives);
    if (loader != nullptr) env->DeleteLocalRef(loader);
    if (!registered) return JNI_ERR;
    engine::Audio::setPlayer(std::make_shared<EffectAudio>());
    if (app == nullptr) app = new engine::HeadlessApp(engine::Size{2732.0f, 1536.0f});
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(RecordingRoomDialog::create(), 0, 1);
    engine::Director::shared().runWithScene(scene);
    app->step();
    return JNI_VERSION_1_6;
}

JNIEXPORT jobjectArray JNICALL Java_halma_jvmtest_NativeDriver_exportedNames(JNIEnv* env, jclass) {
    jclass stringClass = env->FindClass("java/lang/String");
    if (stringClass == nullptr) return nullptr;
    const auto& calls = exportedCalls();
    jobjectArray names =
        env->NewObjectArray(static_cast<jsize>(calls.size()), stringClass, nullptr);
    env->DeleteLocalRef(stringClass);
    if (names == nullptr) return nullptr;
    for (size_t i = 0; i < calls.size(); ++i) {
        jstring name = engine::jniNewString(env, calls[i].name);
        env->SetObjectArrayElement(names, static_cast<jsize>(i), name);
        env->DeleteLocalRef(name);
    }
    return names;
}

JNIEXPORT jstring JNICALL Java_halma_jvmtest_NativeDriver_invoke(JNIEnv* env, jclass, jstring name,
                                                                 jobjectArray args) {
    const ExportedCall* call = findCall(engine::jniToString(env, name));
    if (call == nullptr) return nullptr;
    const std::string result = call->run(toStrings(env, args));
    return engine::jniNewString(env, result);
}

JNIEXPORT jstring JNICALL Java_halma_jvmtest_NativeDriver_invokeOnNativeThread(JNIEnv* env, jclass,
                                                                               jstring name,
                                                                               jobjectArray args) {
    const ExportedCall* call = findCall(engine::jniToString(env, name));
    if (call == nullptr) return nullptr;
    const std::vector<std::string> values = toStrings(env, args);
    std::string result;
    std::thread worker([&] {
        result = call->run(values);
        // The static-call host attached this thread; it ends here, so it leaves the VM.
        engine::cachedJavaVm()->DetachCurrentThread();
    });
    worker.join();
    return engine::jniNewString(env, result);
}

JNIEXPORT jstring JNICALL Java_halma_jvmtest_NativeDriver_takeEffects(JNIEnv* env, jclass) {
    for (const EffectReporter& reporter : effectReporters()) {
        std::string report = reporter();
        if (!report.empty()) effects().add(std::move(report));
    }
    return engine::jniNewString(env, effects().take());
}

JNIEXPORT void JNICALL Java_halma_jvmtest_NativeDriver_step(JNIEnv*, jclass) {
    app->step();
}

JNIEXPORT void JNICALL Java_halma_jvmtest_NativeDriver_quietLog(JNIEnv*, jclass) {
    engine::setLogSink([](const std::string&) {});
}

JNIEXPORT void JNICALL Java_halma_jvmtest_NativeDriver_setListenerState(JNIEnv*, jclass,
                                                                        jint state) {
    BreloGMSListener::state = state;
}

JNIEXPORT jint JNICALL Java_halma_jvmtest_NativeDriver_listenerState(JNIEnv*, jclass) {
    return BreloGMSListener::state;
}

JNIEXPORT jboolean JNICALL Java_halma_jvmtest_NativeDriver_frameLoopRunning(JNIEnv*, jclass) {
    return engine::Director::shared().isAnimating() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL Java_halma_jvmtest_NativeDriver_bannerAdsLoaded(JNIEnv*, jclass) {
    return GlobalVar::bannerAdsLoaded ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jstring JNICALL Java_halma_jvmtest_NativeDriver_probeMissing(JNIEnv* env, jclass) {
    using engine::StaticCall;
    const bool b = StaticCall::callBool(HostClasses::FACEBOOK, "noSuchMethod");
    // showToast exists as (String, int): other types are another method.
    const int32_t i = StaticCall::callInt(HostClasses::GENERAL, "showToast", {std::string("x")});
    const float f = StaticCall::callFloat(HostClasses::GOOGLE_SERVICES, "isGMSAvailable");
    const std::string s = StaticCall::callString("com/brelolab/library/NoSuchWrapper", "getName");
    StaticCall::callVoid(HostClasses::GENERAL, "showToast", {int32_t{1}, std::string("x")});
    char text[64];
    std::snprintf(text, sizeof text, "%s,%d,%.1f,%s,void", b ? "true" : "false", i, f, s.c_str());
    return engine::jniNewString(env, text);
}

}  // extern "C"
