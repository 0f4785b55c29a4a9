#pragma once
// What a driver may ask about the screen shown now, the questions a script's expectations
// answer: which nodes it has, what its labels say, whether it takes input, and the play
// screen's board as text. The shown screen is the running scene's screen layer, or the incoming
// scene's while a transition runs (the one the player is about to touch). Nothing here changes
// the game, so a host may ask from inside its own callbacks.
#include <optional>
#include <string>

namespace engine {
class Node;
}

namespace embed {

// The shown screen layer; nullptr before the first scene.
engine::Node* shownScreen();
bool screenHasNode(const std::string& name);
// The text of the shown screen's label of that name; nullopt when there is no such label.
std::optional<std::string> screenLabelText(const std::string& name);
// False while a scene transition runs: the director drops touches and keys until it ends.
bool inputReady();
// The shown play screen's report (screens/PlayReport.h); nullopt when no board is shown.
std::optional<std::string> boardReport();

}  // namespace embed
