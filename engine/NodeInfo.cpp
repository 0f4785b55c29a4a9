/*
 * Looks through a running transition to the scene coming in, and reads layers, class names and
 * label texts from the node tree. The layer lookup builds on the scene lookup, so both agree
 * during a transition.
 */
#include "engine/NodeInfo.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/Transition.h"

namespace engine {

Scene* shownScene(const Director& director) {
    Scene* scene = director.getRunningScene();
    if (auto* transition = dynamic_cast<TransitionScene*>(scene)) scene = transition->getInScene();
    return scene;
}

Node* shownLayer(const Director& director, int tag) {
    Scene* scene = shownScene(director);
    return scene != nullptr ? scene->getChildByTag(tag) : nullptr;
}

std::string className(const Node& node) {
    const char* mangled = typeid(node).name();
    int status = 0;
    // The demangler allocates its result with malloc, so the pointer must release it with free,
    // not delete.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    // If demangling fails, the raw type name is used; otherwise "engine::Label" becomes "Label"
    // below.
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    const std::size_t colons = name.rfind("::");
    if (colons != std::string::npos) name.erase(0, colons + 2);
    return name;
}

std::optional<std::string> labelText(const Node& root, const std::string& name) {
    // A missing node and a node of another kind both give null here.
    const auto* label = dynamic_cast<const Label*>(root.findDescendantByName(name));
    if (label == nullptr) return std::nullopt;
    return label->getString();
}

}  // namespace engine
