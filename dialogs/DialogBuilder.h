#pragma once
// Builds one dialog of the kit: the overlay named after the dialog, the pictures, labels and
// buttons placed at frame positions (centred rule unless given a screen position), and the one
// button container that finish() adds to the overlay. Missing pictures are skipped (the engine
// has logged them), so a dialog never fails half-way.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/MenuItem.h"

namespace engine {
class Label;
class LayerColor;
class Menu;
class MenuItemToggle;
class Node;
class Sprite;
}  // namespace engine

class DialogBuilder {
  public:
    // A black overlay of `alpha`, the size of the visible area, named `name`, added to `layer`
    // at `z`. With no layer nothing is built and every call below answers nullptr.
    DialogBuilder(engine::Node* layer, int z, const std::string& name, uint8_t alpha);

    engine::LayerColor* overlay() const { return overlay_; }
    // Fades the overlay from its start alpha to `alpha` over 0.25 s.
    void fadeOverlayTo(uint8_t alpha);

    // A picture at a frame position (centred rule).
    engine::Sprite* picture(const std::string& frame, float x, float y);
    // A label at a frame position (centred rule).
    engine::Label* label(const std::string& text, const std::string& font, float size, float x,
                         float y);
    // A standard push button (alignment 0) at a screen position, into the container.
    engine::MenuItemSprite* button(const std::string& frame, engine::MenuCallback callback,
                                   const engine::Vec2& position, const std::string& name = "");
    // The same with a disabled look.
    engine::MenuItemSprite* button(const std::string& frame, const std::string& disabledFrame,
                                   engine::MenuCallback callback, const engine::Vec2& position,
                                   const std::string& name = "");
    // A two-state toggle: state 0 (on) and state 1 (off), each a picture with its pressed
    // picture. Starts in state 1 when `on` is false.
    engine::MenuItemToggle* toggle(const std::string& onFrame, const std::string& onPressed,
                                   const std::string& offFrame, const std::string& offPressed,
                                   engine::MenuCallback callback, const engine::Vec2& position,
                                   bool on, const std::string& name);
    // Adds the container (named "pMenu", at (0, 0)) to the overlay: above everything at z + 1
    // when `above`, else in the default order. Answers it.
    engine::Menu* finish(bool above);

  private:
    void addItem(engine::MenuItem* item, const engine::Vec2& position, const std::string& name);

    engine::LayerColor* overlay_ = nullptr;
    int z_;
    std::vector<engine::MenuItem*> items_;
};
