#pragma once
// What a host or a test driver asks about the node tree from outside the game: the scene being
// shown, the layer a game keeps its screen in, a node's class name, by which screens are known
// ("SceneMenu"), and what a named label shows.
#include <optional>
#include <string>

namespace engine {

class Director;
class Node;
class Scene;

// The running scene, or the scene coming in while a transition runs; nullptr before the first.
Scene* shownScene(const Director& director);
// The shown scene's child with `tag` (the layer a game keeps its screen in); nullptr when there
// is no scene or no such child.
Node* shownLayer(const Director& director, int tag);
// The node's class name without namespaces ("SceneMenu" for a SceneMenu).
std::string className(const Node& node);
// The text of `root`'s descendant named `name` when that node is a label; nullopt when there is
// no such node or it shows no text of its own.
std::optional<std::string> labelText(const Node& root, const std::string& name);

}  // namespace engine
