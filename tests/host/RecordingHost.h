#pragma once
// A static-call host for tests: records every call with its signature and answers a value set
// per method (or the type's empty value).
#include <map>
#include <string>
#include <vector>

#include "engine/StaticCall.h"

struct RecordedCall {
    std::string classPath;
    std::string method;
    std::string signature;
    std::vector<engine::JValue> args;
    bool operator==(const RecordedCall&) const = default;
};

class RecordingHost : public engine::StaticCallHost {
  public:
    engine::JValue call(const std::string& classPath, const std::string& method,
                        const std::vector<engine::JValue>& args, engine::JType result) override {
        calls.push_back({classPath, method, engine::jniSignature(args, result), args});
        auto answer = answers.find(method);
        if (answer != answers.end() && engine::typeOf(answer->second) == result) {
            return answer->second;
        }
        return engine::emptyValue(result);
    }
    std::vector<RecordedCall> calls;
    std::map<std::string, engine::JValue> answers;
};

// Installs a fresh RecordingHost for one test and removes it afterwards.
class WithRecordingHost {
  public:
    WithRecordingHost() : host(std::make_shared<RecordingHost>()) {
        engine::StaticCall::setHost(host);
    }
    ~WithRecordingHost() { engine::StaticCall::setHost(nullptr); }
    std::shared_ptr<RecordingHost> host;
};
