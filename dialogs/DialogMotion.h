#pragma once
// The entrance vocabulary of the dialogs and menus, written once:
//   pop (d, t)            wait d, then an ease-back-out scale to 1 over t
//   grow-fade (d)         wait d, then together an ease-back-out scale to 1 and a fade-in, 0.25 s
//   title drop (d, m, h)  hidden at first; wait d, show, ease-sine-in move down by 100 over m,
//                         then one jump of height h in place over 0.25 s
// Each returns the action for the caller to run (titleDrop hides the node itself), so a node's
// start state (scale 0, scale 1.3 and transparent, hidden) is set where it is made.
namespace engine {
class Action;
class Node;
}  // namespace engine

class DialogMotion {
  public:
    DialogMotion() = delete;

    static constexpr double QUICK = 0.25;  // most entrances and exits take this long
    static constexpr float TITLE_DROP = 100.0f;
    // Start scale of the pictures that grow-fade in.
    static constexpr float GROW_FROM = 1.3f;

    static engine::Action* pop(double delay, double duration = QUICK, float to = 1.0f);
    // A grow-fade over `duration` (the settings labels take longer than the usual 0.25 s).
    static engine::Action* growFade(double delay, double duration = QUICK);
    // Sets the grow-fade start state (scale 1.3, transparent) and runs it.
    static void runGrowFade(engine::Node* node, double delay, double duration = QUICK);
    // Hides the node and runs the drop; `distance` is 100 except for the settings title.
    static void runTitleDrop(engine::Node* node, double delay, double moveTime, float height,
                             float distance = TITLE_DROP);
    // Scale 0, then pop.
    static void runPop(engine::Node* node, double delay, double duration = QUICK, float to = 1.0f);
    // Fades a picture in from transparent.
    static void runFadeIn(engine::Node* node, double duration = QUICK);
    // The panel of a dialog: from scale 0, an ease-sine-out scale to `to` over 0.25 s.
    static void runPanelOpen(engine::Node* node, float to);
    // Wait, then an elastic-out scale to 1 (period 0.3): titles hanging from their bottom edge.
    static engine::Action* spring(double delay, double duration);
};
