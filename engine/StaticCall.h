#pragma once
// The static-call facility into the host: call a static method of a host class by its class path
// ("com/brelolab/library/FirebaseWrapper"), method name and typed arguments.
//
// Two implementations sit behind StaticCallHost: a registry in this process (the desktop host and
// tests register handlers under class, method and signature) and a JNI one over a JavaVM. A
// missing class or method logs the failure and answers the type's empty value (false, 0, 0.0f,
// ""); the game goes on.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

namespace engine {

enum class JType { VOID, BOOLEAN, INT, FLOAT, STRING };

// One argument or result. monostate stands for void.
using JValue = std::variant<std::monostate, bool, int32_t, float, std::string>;

JType typeOf(const JValue& value);
// The empty answer of a type: monostate, false, 0, 0.0f or "".
JValue emptyValue(JType type);
// The JNI signature of a method with these argument types and this result, e.g.
// "(Ljava/lang/String;I)V".
std::string jniSignature(const std::vector<JValue>& args, JType result);

class StaticCallHost {
  public:
    virtual ~StaticCallHost() = default;
    // Calls the method and answers a value of type `result`; on any failure logs and answers
    // emptyValue(result).
    virtual JValue call(const std::string& classPath, const std::string& method,
                        const std::vector<JValue>& args, JType result) = 0;
};

// Handlers registered in this process, looked up by class path, method name and signature.
class StaticCallRegistry : public StaticCallHost {
  public:
    using Handler = std::function<JValue(const std::vector<JValue>& args)>;
    void add(const std::string& classPath, const std::string& method, const std::string& signature,
             Handler handler);
    void removeClass(const std::string& classPath);
    // Whether a handler is registered under exactly this class, method and signature.
    bool has(const std::string& classPath, const std::string& method,
             const std::string& signature) const;
    JValue call(const std::string& classPath, const std::string& method,
                const std::vector<JValue>& args, JType result) override;

  private:
    std::map<std::tuple<std::string, std::string, std::string>, Handler> handlers_;
};

// The process-wide entry point the game calls through, from any thread (the host's own threads
// reach it through the exported calls). Without an installed host every call answers the empty
// value. StaticCallRegistry itself is the game thread's: the desktop host and tests use it there.
class StaticCall {
  public:
    // Installs the host; nullptr removes it. Answers the host it replaces.
    static std::shared_ptr<StaticCallHost> setHost(std::shared_ptr<StaticCallHost> host);
    static StaticCallHost* host();
    static std::shared_ptr<StaticCallHost> sharedHost();

    static void callVoid(const std::string& classPath, const std::string& method,
                         const std::vector<JValue>& args = {});
    static bool callBool(const std::string& classPath, const std::string& method,
                         const std::vector<JValue>& args = {});
    static int32_t callInt(const std::string& classPath, const std::string& method,
                           const std::vector<JValue>& args = {});
    static float callFloat(const std::string& classPath, const std::string& method,
                           const std::vector<JValue>& args = {});
    static std::string callString(const std::string& classPath, const std::string& method,
                                  const std::vector<JValue>& args = {});
};

}  // namespace engine
