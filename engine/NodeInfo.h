#pragma once
// What a host or a test driver asks about the node tree from outside the game: the scene being
// shown and a node's class name, by which screens are known ("SceneMenu").
#include <string>

namespace engine {

class Director;
class Node;
class Scene;

// The running scene, or the scene coming in while a transition runs; nullptr before the first.
Scene* shownScene(const Director& director);
// The node's class name without namespaces ("SceneMenu" for a SceneMenu).
std::string className(const Node& node);

}  // namespace engine
