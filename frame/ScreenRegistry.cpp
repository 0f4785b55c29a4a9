/*
 * Keeps one map from screen name to scene factory for the whole program; createScene() finds the
 * factory, runs it and logs either kind of failure.
 */
#include "frame/ScreenRegistry.h"

#include <map>

#include "engine/Log.h"

namespace {

// Built on first use, so a factory can be added even while other files' static objects are still
// being initialised.
std::map<std::string, ScreenRegistry::Factory>& factories() {
    static std::map<std::string, ScreenRegistry::Factory> map;
    return map;
}

}  // namespace

void ScreenRegistry::add(const std::string& name, Factory factory) {
    factories()[name] = std::move(factory);
}

void ScreenRegistry::remove(const std::string& name) {
    factories().erase(name);
}

void ScreenRegistry::clear() {
    factories().clear();
}

bool ScreenRegistry::has(const std::string& name) {
    return factories().count(name) != 0;
}

engine::Scene* ScreenRegistry::createScene(const std::string& name) {
    auto found = factories().find(name);
    // An empty std::function counts as unregistered here, since calling it would throw; has()
    // still answers true for that name.
    if (found == factories().end() || !found->second) {
        engine::log("ScreenRegistry: no screen named %s", name.c_str());
        return nullptr;
    }
    engine::Scene* scene = found->second();
    if (scene == nullptr) engine::log("ScreenRegistry: %s could not be made", name.c_str());
    return scene;
}
