#pragma once
// The host's callbacks of its ads, Facebook and Google-services classes, with their Java types,
// for a Java VM to register when the library loads (engine/jni/JniNatives.h).
#include <vector>

#include "engine/jni/JniNatives.h"

const std::vector<engine::JniNative>& hostJniCallbacks();
