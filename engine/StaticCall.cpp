/*
 * Routes typed static calls from the game to whichever host is installed and makes sure the answer
 * has the type that was asked for. The typed entry points pass through one dispatch function,
 * which takes its own reference to the host, makes the call and replaces a missing or mistyped
 * answer with an empty value. The installed host is the shared state, guarded by a mutex that is
 * not held during the call. The registry is a host that finds its handlers by class path, method
 * name and a signature built from the arguments and the wanted result.
 */
#include "engine/StaticCall.h"

#include <mutex>
#include <utility>

#include "engine/Log.h"

namespace engine {

namespace {

const char* typeName(JType type) {
    switch (type) {
        case JType::VOID:
            return "void";
        case JType::BOOLEAN:
            return "boolean";
        case JType::INT:
            return "int";
        case JType::FLOAT:
            return "float";
        case JType::STRING:
            return "String";
    }
    return "?";
}

std::string typeCode(JType type) {
    switch (type) {
        case JType::VOID:
            return "V";
        case JType::BOOLEAN:
            return "Z";
        case JType::INT:
            return "I";
        case JType::FLOAT:
            return "F";
        case JType::STRING:
            return "Ljava/lang/String;";
    }
    return "V";
}

// The host may be replaced while another thread calls through it: each call holds its own
// reference for as long as it runs.
std::mutex& hostMutex() {
    static std::mutex mutex;
    return mutex;
}

// Read or replace this only with hostMutex() held, as currentHost() and setHost() do.
std::shared_ptr<StaticCallHost>& installedHost() {
    static std::shared_ptr<StaticCallHost> host;
    return host;
}

// Copies the pointer under the lock and lets the lock go on return. The call that follows runs
// unlocked, so a handler may itself install a host or make another call without blocking on the
// mutex.
std::shared_ptr<StaticCallHost> currentHost() {
    std::lock_guard<std::mutex> lock(hostMutex());
    return installedHost();
}

// Every typed entry point ends here: one call, and an answer of the asked type whatever the host
// returned.
JValue dispatch(const std::string& classPath, const std::string& method,
                const std::vector<JValue>& args, JType result) {
    const std::shared_ptr<StaticCallHost> host = currentHost();
    if (host == nullptr) {
        log("StaticCall: no host for %s.%s%s", classPath.c_str(), method.c_str(),
            jniSignature(args, result).c_str());
        return emptyValue(result);
    }
    JValue answer = host->call(classPath, method, args, result);
    // The typed entry points unpack the answer with std::get, which throws on the wrong
    // alternative. This check is what lets them do so without looking: a host answering an int to
    // callBool is logged and turned into false.
    if (typeOf(answer) != result) {
        log("StaticCall: %s.%s answered %s where %s was asked", classPath.c_str(), method.c_str(),
            typeName(typeOf(answer)), typeName(result));
        return emptyValue(result);
    }
    return answer;
}

}  // namespace

// The case numbers are positions in the JValue variant, so a change to the order of its
// alternatives must be repeated here. Position 0, monostate, falls to the default.
JType typeOf(const JValue& value) {
    switch (value.index()) {
        case 1:
            return JType::BOOLEAN;
        case 2:
            return JType::INT;
        case 3:
            return JType::FLOAT;
        case 4:
            return JType::STRING;
        default:
            return JType::VOID;
    }
}

// The type of each returned expression picks the variant's alternative, hence the explicit
// int32_t{0} and std::string(). typeOf() of the answer gives back the type asked for.
JValue emptyValue(JType type) {
    switch (type) {
        case JType::BOOLEAN:
            return false;
        case JType::INT:
            return int32_t{0};
        case JType::FLOAT:
            return 0.0f;
        case JType::STRING:
            return std::string();
        case JType::VOID:
            break;
    }
    return std::monostate{};
}

// Arguments true and 2.5f with an INT result give "(ZF)I". Handlers must be registered under
// exactly the text built here, or call() will not find them.
std::string jniSignature(const std::vector<JValue>& args, JType result) {
    std::string signature = "(";
    for (const JValue& arg : args) {
        // A void argument has no Java form; it is left out rather than spoiling the signature.
        if (typeOf(arg) != JType::VOID) signature += typeCode(typeOf(arg));
    }
    signature += ")";
    signature += typeCode(result);
    return signature;
}

void StaticCallRegistry::add(const std::string& classPath, const std::string& method,
                             const std::string& signature, Handler handler) {
    // A second handler under the same class, method and signature replaces the first.
    handlers_[{classPath, method, signature}] = std::move(handler);
}

void StaticCallRegistry::removeClass(const std::string& classPath) {
    for (auto it = handlers_.begin(); it != handlers_.end();) {
        if (std::get<0>(it->first) == classPath) {
            // erase() invalidates the iterator it is given, so the loop goes on from the one it
            // returns.
            it = handlers_.erase(it);
        } else {
            ++it;
        }
    }
}

bool StaticCallRegistry::has(const std::string& classPath, const std::string& method,
                             const std::string& signature) const {
    return handlers_.count({classPath, method, signature}) > 0;
}

JValue StaticCallRegistry::call(const std::string& classPath, const std::string& method,
                                const std::vector<JValue>& args, JType result) {
    // The result type is part of the key: a handler registered as "(I)V" is not found by callInt
    // with one int, which looks for "(I)I".
    const std::string signature = jniSignature(args, result);
    auto found = handlers_.find({classPath, method, signature});
    if (found == handlers_.end()) {
        // Keys sort by class path first, so the handlers of one class lie together and one search
        // tells whether there are any. The outcome only chooses the log message.
        auto firstOfClass = handlers_.lower_bound({classPath, "", ""});
        bool classKnown =
            firstOfClass != handlers_.end() && std::get<0>(firstOfClass->first) == classPath;
        if (!classKnown) {
            log("StaticCall: class not found: %s", classPath.c_str());
        } else {
            log("StaticCall: method not found: %s.%s%s", classPath.c_str(), method.c_str(),
                signature.c_str());
        }
        return emptyValue(result);
    }
    // An empty std::function can be registered, and calling one throws; it answers the empty value
    // instead.
    if (!found->second) return emptyValue(result);
    // Copy the handler so that a handler removing its own class stays alive while it runs.
    Handler handler = found->second;
    // The handler's answer is passed on unchecked here; dispatch() compares its type when the call
    // came through StaticCall.
    return handler(args);
}

std::shared_ptr<StaticCallHost> StaticCall::setHost(std::shared_ptr<StaticCallHost> host) {
    // The old host is moved out to the caller rather than released here, so its destructor does
    // not run under the lock.
    std::lock_guard<std::mutex> lock(hostMutex());
    // The previous host goes with the caller's copy, or with the last call still running
    // through it.
    return std::exchange(installedHost(), std::move(host));
}

StaticCallHost* StaticCall::host() {
    return currentHost().get();
}

std::shared_ptr<StaticCallHost> StaticCall::sharedHost() {
    return currentHost();
}

// The answer is dropped, but dispatch() still logs a handler that returns something other than
// void.
void StaticCall::callVoid(const std::string& classPath, const std::string& method,
                          const std::vector<JValue>& args) {
    dispatch(classPath, method, args, JType::VOID);
}

bool StaticCall::callBool(const std::string& classPath, const std::string& method,
                          const std::vector<JValue>& args) {
    return std::get<bool>(dispatch(classPath, method, args, JType::BOOLEAN));
}

int32_t StaticCall::callInt(const std::string& classPath, const std::string& method,
                            const std::vector<JValue>& args) {
    return std::get<int32_t>(dispatch(classPath, method, args, JType::INT));
}

float StaticCall::callFloat(const std::string& classPath, const std::string& method,
                            const std::vector<JValue>& args) {
    return std::get<float>(dispatch(classPath, method, args, JType::FLOAT));
}

std::string StaticCall::callString(const std::string& classPath, const std::string& method,
                                   const std::vector<JValue>& args) {
    return std::get<std::string>(dispatch(classPath, method, args, JType::STRING));
}

}  // namespace engine
