#pragma once
// Menu: the container of a screen's buttons. It takes the single touch for its items: touch
// down on an enabled, visible item shows its pressed look, moving off the item takes the look
// away (and onto another item, if the touch is over one), and releasing over an item activates
// it.
//
//   auto* menu = engine::Menu::create({closeButton, musicToggle});
//   menu->setPosition(0, 0);           // items are positioned in the menu's space
//   layer->addChild(menu, 1);
//   menu->setEnabled(false);           // claims no touches; items keep their looks
//
// A menu claims a touch only when it is enabled, visible with all its ancestors, and the touch
// lands on one of its items; a claimed touch is swallowed, so nodes below do not hear it.
#include <initializer_list>
#include <vector>

#include "engine/EventListener.h"
#include "engine/Layer.h"
#include "engine/MenuItem.h"

namespace engine {

class Menu : public Layer {
  public:
    static Menu* create();
    static Menu* create(std::initializer_list<MenuItem*> items);
    static Menu* createWithArray(const std::vector<MenuItem*>& items);

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // The item under a point in world (design) coordinates that a touch there would press.
    MenuItem* itemAt(const Vec2& worldPoint) const;

    void onEnter() override;
    void cleanup() override;

  protected:
    Menu() = default;
    void init();

  private:
    bool onTouchBegan(const Touch& touch) override;
    void onTouchMoved(const Touch& touch) override;
    void onTouchEnded(const Touch& touch) override;
    void onTouchCancelled(const Touch& touch) override;
    bool isShownOnScreen() const;
    void listen();

    bool enabled_ = true;
    RefPtr<MenuItem> pressed_;  // the item under the claimed touch, if any
    bool tracking_ = false;
    bool listening_ = false;
};

}  // namespace engine
