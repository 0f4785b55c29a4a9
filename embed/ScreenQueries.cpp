/*
 * Looks up the shown layer afresh for each question about its nodes, labels or board, so no node
 * pointer outlives a screen change; input readiness comes from the director alone.
 */
#include "embed/ScreenQueries.h"

#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/NodeInfo.h"
#include "frame/Screen.h"
#include "screens/PlayReport.h"
#include "screens/PlayScene.h"

namespace embed {

engine::Node* shownScreen() {
    return engine::shownLayer(engine::Director::shared(), Screen::SCREEN_TAG);
}

bool screenHasNode(const std::string& name) {
    // Nodes nobody named have the name "": asking for no name finds none.
    if (name.empty()) return false;
    const engine::Node* screen = shownScreen();
    return screen != nullptr && screen->findDescendantByName(name) != nullptr;
}

std::optional<std::string> screenLabelText(const std::string& name) {
    if (name.empty()) return std::nullopt;
    const engine::Node* screen = shownScreen();
    return screen != nullptr ? engine::labelText(*screen, name) : std::nullopt;
}

bool inputReady() {
    return !engine::Director::shared().isInTransition();
}

std::optional<std::string> boardReport() {
    // dynamic_cast gives null both when no screen is shown and when another kind is, so one test
    // covers both.
    const auto* play = dynamic_cast<const PlayScene*>(shownScreen());
    if (play == nullptr) return std::nullopt;
    return playReport(*play);
}

}  // namespace embed
