#pragma once
// Every picture of the game comes from here: frames of the loaded texture packs by name (mode 1,
// the game's mode) or loose files under "gfx/" (mode 0). Also makes the standard push button,
// whose pressed look is the normal picture at 90 % size, tinted grey.
#include <cstdint>
#include <string>

#include "engine/Geometry.h"
#include "engine/MenuItem.h"

namespace engine {
class Sprite;
}

class BreloRes {
  public:
    BreloRes() = delete;

    static constexpr int32_t MODE_FILES = 0;
    static constexpr int32_t MODE_PACKS = 1;
    static constexpr float PRESSED_SCALE = 0.9f;

    // Where pictures come from; the game runs with MODE_PACKS.
    static int32_t mode;

    // A pack N is "tpack/N.plist" with its picture "tpack/N.png"; both act in MODE_PACKS only.
    static void loadTexturePack(const std::string& pack);
    // Drops the pack's frames from the cache; the picture stays with the texture cache.
    static void unloadTexturePack(const std::string& pack);

    // A new sprite of that frame (or file), or nullptr when it is missing (the engine logs it).
    static engine::Sprite* createSprite(const std::string& name);

    // A push button of one picture. `alignment` names the point of the outline that stays put
    // while the pressed picture shrinks (see pressedOffset); a non-zero `direct` takes the names
    // as plain files, without "gfx/" or a frame lookup. nullptr when a picture is missing.
    static engine::MenuItemSprite* createButton(const std::string& normal,
                                                engine::MenuCallback callback,
                                                int32_t alignment = 0, int32_t direct = 0);
    // The same with a second picture shown while the button is disabled.
    static engine::MenuItemSprite* createButton(const std::string& normal,
                                                const std::string& disabled,
                                                engine::MenuCallback callback,
                                                int32_t alignment = 0, int32_t direct = 0);

    // Lower-left corner of the pressed picture inside the button, for a picture of `size`:
    //   0 centre               (0.05 w, 0.05 h)     1 middle of the top edge  (0.05 w, 0.1 h)
    //   2 top-right corner     (0.1 w, 0.1 h)       3 top-left corner         (0, 0.1 h)
    //   4 middle of left edge  (0, 0.05 h)          5 middle of right edge    (0.1 w, 0.05 h)
    //   6 bottom-right corner  (0.1 w, 0)           7 middle of bottom edge   (0.05 w, 0)
    //   anything else: bottom-left corner (0, 0)
    static engine::Vec2 pressedOffset(int32_t alignment, const engine::Size& size);

  private:
    static engine::Sprite* createPicture(const std::string& name, int32_t direct);
    static engine::MenuItemSprite* build(const std::string& normal, const std::string* disabled,
                                         engine::MenuCallback callback, int32_t alignment,
                                         int32_t direct);
};
