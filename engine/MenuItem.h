#pragma once
// Buttons for a Menu: MenuItem (the base: enabled, pressed, activation), MenuItemSprite (a
// picture button with normal, pressed and disabled pictures). The two-state toggle is in
// MenuItemToggle.h.
//
//   auto* button = engine::MenuItemSprite::create(normal, pressed, disabled,
//                                                 [](engine::Ref* item) { ... });
//   button->setEnabled(false);            // shows the disabled picture, ignores touches
//   menu->addChild(button);
//
// The pictures become the item's children with their anchor at the lower-left corner; their
// positions are kept, so a pressed picture can be placed inside the item before it is built. The
// item's content size is the normal picture's; its anchor starts at the centre. Opacity and
// colour cascade from menus to items to pictures, so fading a button fades its pictures.
#include <functional>

#include "engine/Node.h"
#include "engine/RefPtr.h"

namespace engine {

// Called with the activated item.
using MenuCallback = std::function<void(Ref* item)>;

class MenuItem : public Node {
  public:
    void setCallback(MenuCallback callback) { callback_ = std::move(callback); }
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }

    // Touch down on the item (pressed look) and the touch leaving it.
    virtual void selected();
    virtual void unselected();
    // Release inside: runs the callback when enabled.
    virtual void activate();

  protected:
    MenuItem();
    virtual void updateLook() {}

  private:
    MenuCallback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

class MenuItemSprite : public MenuItem {
  public:
    // `selectedImage` and `disabledImage` may be nullptr (the normal picture stands in).
    static MenuItemSprite* create(Node* normalImage, Node* selectedImage, Node* disabledImage,
                                  MenuCallback callback);
    static MenuItemSprite* create(Node* normalImage, Node* selectedImage, MenuCallback callback);

    Node* getNormalImage() const { return normalImage_; }
    Node* getSelectedImage() const { return selectedImage_; }
    Node* getDisabledImage() const { return disabledImage_; }
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);

  protected:
    MenuItemSprite() = default;
    void updateLook() override;

  private:
    Node* replaceImage(Node* old, Node* image);

    Node* normalImage_ = nullptr;
    Node* selectedImage_ = nullptr;
    Node* disabledImage_ = nullptr;
};

}  // namespace engine
