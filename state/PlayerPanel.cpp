// The small user panel at the top left of the menu-type screens, showing the local player's name.
#include <string>

#include "engine/Label.h"
#include "engine/Node.h"
#include "state/CustomVar.h"

namespace {
constexpr const char* PANEL_NAME = "PanelUser";
constexpr const char* LABEL_NAME = "LblUser";
}  // namespace

void CustomVar::setPanelPlayerName(engine::Node* layer, const std::string& name) {
    if (layer == nullptr) return;
    engine::Node* panel = layer->getChildByName(PANEL_NAME);
    if (panel == nullptr) return;
    auto* label = dynamic_cast<engine::Label*>(panel->getChildByName(LABEL_NAME));
    if (label == nullptr) return;
    label->setString(name);
}
