/*
 * Turns the C host's function pointers into the service objects the engine calls, and counts per
 * thread how many host functions are running. Each wrapper opens a HostCallbackScope around the
 * host's function, which is what lets openGame and checkCall refuse a call made from inside one.
 * The wrappers copy the pointers they need, so the HalmaNuviHost may go away after
 * servicesFromHost returns. What its user pointer refers to must stay valid for as long as the
 * services are used.
 */
#include "embed/HostCallbacks.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/Log.h"

namespace embed {

namespace {

// Per thread: only the game's thread runs host functions, and only its calls are asked about them.
thread_local int callbackDepth = 0;

// For a static-call host that opens no scope of its own; CallbackStaticCalls does so itself.
class GuardedStaticCalls : public engine::StaticCallHost {
  public:
    explicit GuardedStaticCalls(std::shared_ptr<engine::StaticCallHost> inner)
        : inner_(std::move(inner)) {}
    engine::JValue call(const std::string& classPath, const std::string& method,
                        const std::vector<engine::JValue>& args, engine::JType result) override {
        // The destructor closes the scope after the inner call has returned, and also when it
        // throws.
        HostCallbackScope scope;
        return inner_->call(classPath, method, args, result);
    }

  private:
    std::shared_ptr<engine::StaticCallHost> inner_;
};

HalmaNuviType toC(engine::JType type) {
    switch (type) {
        case engine::JType::VOID:
            return HALMA_NUVI_VOID;
        case engine::JType::BOOLEAN:
            return HALMA_NUVI_BOOLEAN;
        case engine::JType::INT:
            return HALMA_NUVI_INT;
        case engine::JType::FLOAT:
            return HALMA_NUVI_FLOAT;
        case engine::JType::STRING:
            return HALMA_NUVI_STRING;
    }
    return HALMA_NUVI_VOID;
}

// std::get_if gives null for every type but the one held, so at most one of the lines below writes
// a field. For example, true becomes type BOOLEAN with i = 1, f = 0 and a null s. A string is
// lent, not copied: s points into `value` and is good only while that lives.
HalmaNuviValue toC(const engine::JValue& value) {
    HalmaNuviValue out{toC(engine::typeOf(value)), 0, 0.0f, nullptr};
    if (const auto* flag = std::get_if<bool>(&value)) out.i = *flag ? 1 : 0;
    if (const auto* number = std::get_if<int32_t>(&value)) out.i = *number;
    if (const auto* real = std::get_if<float>(&value)) out.f = *real;
    if (const auto* text = std::get_if<std::string>(&value)) out.s = text->c_str();
    return out;
}

// The C host's static-call function. What it answers is checked against the asked type: a host
// that answers another type, or a null string, counts as a missing method.
class CallbackStaticCalls : public engine::StaticCallHost {
  public:
    explicit CallbackStaticCalls(const HalmaNuviHost& host) : host_(host) {}
    engine::JValue call(const std::string& classPath, const std::string& method,
                        const std::vector<engine::JValue>& args, engine::JType result) override {
        // Built before the first check because the host, the log lines and the key in missing()
        // all use it.
        const std::string signature = engine::jniSignature(args, result);
        if (host_.callStatic == nullptr) return missing(classPath, method, signature, result);
        // The strings in here point into `args`, which outlives the host's function; a host that
        // wants one for longer must copy it.
        std::vector<HalmaNuviValue> cArgs;
        cArgs.reserve(args.size());
        for (const engine::JValue& arg : args) cArgs.push_back(toC(arg));
        // Starts with the asked type and zeros, so a host that reports the method as found without
        // writing an answer yields nothing, false, 0 or 0.0. For a string the null pointer
        // remains, and the check below turns that down.
        HalmaNuviValue answer{toC(result), 0, 0.0f, nullptr};
        int found = 0;
        {
            // The scope covers the host's function alone and is closed before the answer is
            // checked or logged.
            HostCallbackScope scope;
            found =
                host_.callStatic(host_.user, classPath.c_str(), method.c_str(), signature.c_str(),
                                 cArgs.data(), static_cast<int>(cArgs.size()), &answer);
        }
        if (found == 0) return missing(classPath, method, signature, result);
        // Must come before the switch, which reads the field of the asked type and would build a
        // std::string from a null pointer.
        if (answer.type != toC(result) ||
            (result == engine::JType::STRING && answer.s == nullptr)) {
            engine::log("StaticCall: %s.%s%s answered another type", classPath.c_str(),
                        method.c_str(), signature.c_str());
            return engine::emptyValue(result);
        }
        switch (result) {
            case engine::JType::VOID:
                return engine::JValue{};
            case engine::JType::BOOLEAN:
                // Any number other than 0 counts as true.
                return answer.i != 0;
            case engine::JType::INT:
                return answer.i;
            case engine::JType::FLOAT:
                return answer.f;
            case engine::JType::STRING:
                // Copies the text, so the host's string has to last only until this point.
                return std::string(answer.s);
        }
        return engine::emptyValue(result);
    }

  private:
    // Said once per method: the menu asks about its ads every frame.
    engine::JValue missing(const std::string& classPath, const std::string& method,
                           const std::string& signature, engine::JType result) {
        // insert() reports true only for a key that was not yet in the set. The signature is part
        // of the key, so the same method asked for with other parameter types is logged once more.
        if (reported_.insert(classPath + "." + method + signature).second) {
            engine::log("StaticCall: the host has no %s.%s%s", classPath.c_str(), method.c_str(),
                        signature.c_str());
        }
        return engine::emptyValue(result);
    }

    HalmaNuviHost host_;
    std::set<std::string> reported_;
};

class CallbackUrlOpener : public engine::UrlOpener {
  public:
    explicit CallbackUrlOpener(const HalmaNuviHost& host) : host_(host) {}
    bool open(const std::string& url) override {
        HostCallbackScope scope;
        // Called without a null check: servicesFromHost makes this opener only when the host has
        // the function.
        return host_.openUrl(host_.user, url.c_str()) != 0;
    }

  private:
    HalmaNuviHost host_;
};

// A host function without arguments, run inside the callback scope; empty when missing.
std::function<void()> wrap(void (*fn)(void*), void* user) {
    // An empty std::function tests as false, which is how HostAudio knows to skip the host.
    if (fn == nullptr) return {};
    return [fn, user] {
        HostCallbackScope scope;
        fn(user);
    };
}

}  // namespace

HostCallbackScope::HostCallbackScope() {
    // A count and not a flag, because scopes nest: when a host function's inner scope closes, the
    // count goes from 2 to 1 and the outer one still counts as active.
    ++callbackDepth;
}

HostCallbackScope::~HostCallbackScope() {
    --callbackDepth;
}

bool HostCallbackScope::active() {
    return callbackDepth > 0;
}

std::shared_ptr<engine::StaticCallHost> guardedStaticCalls(
    std::shared_ptr<engine::StaticCallHost> inner) {
    // Keeps "no host" visible to the caller; a wrapper around null would look like a service and
    // fail on its first call.
    if (!inner) return nullptr;
    return std::make_shared<GuardedStaticCalls>(std::move(inner));
}

HostServices servicesFromHost(const HalmaNuviHost& host) {
    HostServices services;
    void* user = host.user;
    // Made even without a static-call function, since call() then answers through missing().
    services.staticCalls = std::make_shared<CallbackStaticCalls>(host);
    if (host.openUrl != nullptr) services.urls = std::make_shared<CallbackUrlOpener>(host);
    if (host.log != nullptr) {
        auto log = host.log;
        // Captures copies of the pointer and `user`, not `host`, which is only a reference to the
        // caller's struct.
        services.log = [log, user](const std::string& line) {
            HostCallbackScope scope;
            log(user, line.c_str());
        };
    }
    if (host.showKeyboard != nullptr) {
        auto show = host.showKeyboard;
        services.keyboard = [show, user](bool shown) {
            HostCallbackScope scope;
            show(user, shown ? 1 : 0);
        };
    }
    AudioFunctions& audio = services.audio;
    if (host.playMusic != nullptr) {
        auto play = host.playMusic;
        audio.playMusic = [play, user](const std::string& path, bool loop) {
            HostCallbackScope scope;
            play(user, path.c_str(), loop ? 1 : 0);
        };
    }
    if (host.playEffect != nullptr) {
        auto play = host.playEffect;
        audio.playEffect = [play, user](const std::string& path, bool loop, float pitch, float pan,
                                        float gain) {
            HostCallbackScope scope;
            return play(user, path.c_str(), loop ? 1 : 0, pitch, pan, gain);
        };
    }
    audio.stopMusic = wrap(host.stopMusic, user);
    audio.pauseMusic = wrap(host.pauseMusic, user);
    audio.resumeMusic = wrap(host.resumeMusic, user);
    audio.pauseAllEffects = wrap(host.pauseAllEffects, user);
    audio.resumeAllEffects = wrap(host.resumeAllEffects, user);
    audio.stopAllEffects = wrap(host.stopAllEffects, user);
    return services;
}

}  // namespace embed
