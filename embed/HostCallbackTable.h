#pragma once
// The host's callbacks into the game by name, for hosts that are not a Java VM: the same class
// paths, methods and parameters as the JNI callbacks (host/HostJniCallbacks.cpp,
// nearby/NearbyJniCallbacks.cpp), and the same plain functions behind them.
#include <functional>
#include <string>
#include <vector>

#include "engine/MainThreadQueue.h"
#include "engine/StaticCall.h"

namespace embed {

struct HostCallback {
    const char* classPath;
    const char* method;
    // The Java parameter types, as the JNI signature of a void method: "(Ljava/lang/String;I)V".
    const char* signature;
    std::function<void(const std::vector<engine::JValue>& args)> run;
    // Whether the game acts on it or it only writes the log (its own budget in the queue).
    engine::MainThreadQueue::Kind kind = engine::MainThreadQueue::Kind::CHANGES_STATE;
};

// nullptr when the host's classes have no such callback.
const HostCallback* findHostCallback(const std::string& classPath, const std::string& method);
const std::vector<HostCallback>& hostCallbacks();

}  // namespace embed
