// Screen metrics and the node helpers of GlobalVar.
#include "app/GlobalVar.h"

#include <string>
#include <vector>

#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/RefPtr.h"

engine::Size GlobalVar::winSize{GlobalVar::DESIGN_WIDTH, GlobalVar::DESIGN_HEIGHT};
engine::Vec2 GlobalVar::relativeSize{(GlobalVar::DESIGN_WIDTH - GlobalVar::LAYOUT_WIDTH) * 0.5f,
                                     0.0f};
int32_t GlobalVar::language = 1;

void GlobalVar::setMetrics(const engine::Size& visibleSize) {
    winSize = visibleSize;
    relativeSize = {(winSize.width - LAYOUT_WIDTH) * 0.5f, (winSize.height - LAYOUT_HEIGHT) * 0.5f};
}

void GlobalVar::setLabelWithValue(engine::Label* label, int32_t value, int32_t digits) {
    if (label == nullptr || digits < 1 || digits > 4) return;
    std::string text = std::to_string(value);
    // Negative values never occur in the game's counters; they show as they are rather than
    // with zeros in front of the sign.
    if (value >= 0 && text.size() < static_cast<std::size_t>(digits)) {
        text.insert(0, static_cast<std::size_t>(digits) - text.size(), '0');
    }
    label->setString(text);
}

void GlobalVar::setAnchor(engine::Node* node, const engine::Vec2& anchor) {
    if (node == nullptr) return;
    const engine::Vec2 old = node->getAnchorPoint();
    const engine::Size& size = node->getContentSize();
    node->setPosition(node->getPositionX() + (anchor.x - old.x) * size.width,
                      node->getPositionY() + (anchor.y - old.y) * size.height);
    node->setAnchorPoint(anchor);
}

void GlobalVar::addChildFromParent(engine::Node* child, engine::Node* parent) {
    addChildFromParent(child, parent, 0.0f, 0.0f);
}

void GlobalVar::addChildFromParent(engine::Node* child, engine::Node* parent, float dx, float dy) {
    if (child == nullptr || parent == nullptr) return;
    parent->addChild(child);
    const engine::Size& size = parent->getContentSize();
    child->setPosition(child->getPositionX() + size.width * 0.5f + dx,
                       child->getPositionY() + size.height * 0.5f + dy);
}

void GlobalVar::layerCleanup(engine::Node* layer) {
    if (layer == nullptr) return;
    const engine::RefPtr<engine::Node> keep(layer);
    layer->stopAllActions();
    layer->unscheduleAllCallbacks();
    // A copy, each child held: a stopped callback may not remove children under the walk, but a
    // child's own cleanup may.
    const std::vector<engine::RefPtr<engine::Node>> children(layer->getChildren().begin(),
                                                             layer->getChildren().end());
    for (const auto& child : children) {
        child->stopAllActions();
        child->unscheduleAllCallbacks();
    }
}
