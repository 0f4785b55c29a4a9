#pragma once
// The nearby component's callbacks with their Java types, for a Java VM to register when the
// library loads (engine/jni/JniNatives.h).
#include <vector>

#include "engine/jni/JniNatives.h"

const std::vector<engine::JniNative>& nearbyJniCallbacks();
