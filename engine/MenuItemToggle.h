#pragma once
// MenuItemToggle: a button that steps through its sub-items (two for an on/off switch) each
// time it is activated, then calls back. The selected sub-item is the one shown and pressed.
//
//   auto* on = engine::MenuItemSprite::create(onNormal, onPressed, nullptr);
//   auto* off = engine::MenuItemSprite::create(offNormal, offPressed, nullptr);
//   auto* toggle = engine::MenuItemToggle::createWithCallback(
//       [](engine::Ref* item) { ... static_cast<MenuItemToggle*>(item)->getSelectedIndex() ... },
//       {on, off});
//   toggle->setSelectedIndex(1);     // starts "off"; no callback
//
// A tap flips the state first and then calls the callback, which therefore sees the new index.
#include <initializer_list>
#include <vector>

#include "engine/MenuItem.h"

namespace engine {

class MenuItemToggle : public MenuItem {
  public:
    static MenuItemToggle* createWithCallback(MenuCallback callback,
                                              std::initializer_list<MenuItem*> items);
    void addSubItem(MenuItem* item);

    // Out-of-range indexes are ignored.
    void setSelectedIndex(unsigned int index);
    unsigned int getSelectedIndex() const { return selectedIndex_; }
    MenuItem* getSelectedItem() const;
    const std::vector<MenuItem*>& getSubItems() const { return items_; }

    void selected() override;
    void unselected() override;
    void activate() override;
    void setEnabled(bool enabled) override;

  protected:
    MenuItemToggle() = default;

  private:
    std::vector<MenuItem*> items_;  // children of the toggle
    unsigned int selectedIndex_ = 0;
};

}  // namespace engine
