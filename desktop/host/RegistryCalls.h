#pragma once
// The host table's static-call function over a registry of the host's own classes: the game's
// call is looked up by class path, method and JNI signature, and answered with a value of the
// asked type.
#include <string>

#include "embed/halma_nuvi.h"
#include "engine/StaticCall.h"

namespace desktop {

class RegistryCalls {
  public:
    explicit RegistryCalls(engine::StaticCallRegistry& registry) : registry_(registry) {}

    // HalmaNuviHost.callStatic's contract: 1 with `result` set, 0 for a method the registry does
    // not hold or arguments it cannot take. A STRING answer stays readable until the next call.
    int call(const char* classPath, const char* method, const char* signature,
             const HalmaNuviValue* args, int argCount, HalmaNuviValue* result);

  private:
    engine::StaticCallRegistry& registry_;
    std::string answerText_;
};

}  // namespace desktop
