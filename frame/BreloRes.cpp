/*
 * Creates sprites and push buttons from either texture pack frames or loose files, as `mode`
 * decides. Both createButton overloads go through build, which makes the pictures with
 * createPicture, styles the pressed one and joins them in a menu item. In pack mode a pack has to
 * be loaded before sprites are made from its frame names.
 */
#include "frame/BreloRes.h"

#include "engine/Color.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"

int32_t BreloRes::mode = BreloRes::MODE_PACKS;

namespace {

// Loading and unloading share this path, so the frames are removed under the same file name they
// were added with.
std::string packBase(const std::string& pack) {
    return "tpack/" + pack;
}

}  // namespace

void BreloRes::loadTexturePack(const std::string& pack) {
    if (mode != MODE_PACKS) return;
    // The description names its picture ("<pack>.png"), which sits beside it.
    engine::SpriteFrameCache::shared().addSpriteFramesWithFile(packBase(pack) + ".plist");
}

void BreloRes::unloadTexturePack(const std::string& pack) {
    // The mode is read at the time of the call: after a switch to MODE_FILES, packs loaded earlier
    // stay in the cache.
    if (mode != MODE_PACKS) return;
    engine::SpriteFrameCache::shared().removeSpriteFramesFromFile(packBase(pack) + ".plist");
}

engine::Sprite* BreloRes::createSprite(const std::string& name) {
    if (mode == MODE_PACKS) return engine::Sprite::createWithSpriteFrameName(name);
    return engine::Sprite::create("gfx/" + name);
}

engine::Sprite* BreloRes::createPicture(const std::string& name, int32_t direct) {
    // With `direct` set the name is used unchanged in both modes.
    return direct != 0 ? engine::Sprite::create(name) : createSprite(name);
}

// The factors follow from PRESSED_SCALE: at 0.9 a tenth of each side is free, and the offset says
// how much of it lies left of and below the picture. A 200 x 100 picture shrinks to 180 x 90,
// leaving 20 x 10; centred (0) it sits at (10, 5), held at the top-right corner (2) at (20, 10).
// Changing PRESSED_SCALE means changing these factors too.
engine::Vec2 BreloRes::pressedOffset(int32_t alignment, const engine::Size& size) {
    const float w = size.width;
    const float h = size.height;
    switch (alignment) {
        case 0:
            return {0.05f * w, 0.05f * h};
        case 1:
            return {0.05f * w, 0.1f * h};
        case 2:
            return {0.1f * w, 0.1f * h};
        case 3:
            return {0.0f, 0.1f * h};
        case 4:
            return {0.0f, 0.05f * h};
        case 5:
            return {0.1f * w, 0.05f * h};
        case 6:
            return {0.1f * w, 0.0f};
        case 7:
            return {0.05f * w, 0.0f};
        default:
            return {0.0f, 0.0f};
    }
}

engine::MenuItemSprite* BreloRes::build(const std::string& normal, const std::string* disabled,
                                        engine::MenuCallback callback, int32_t alignment,
                                        int32_t direct) {
    engine::Sprite* normalImage = createPicture(normal, direct);
    // The same picture is made a second time because scale, tint and position below must not touch
    // the normal one.
    engine::Sprite* pressedImage = createPicture(normal, direct);
    engine::Sprite* disabledImage = disabled ? createPicture(*disabled, direct) : nullptr;
    // A missing disabled picture counts only if one was asked for; a null `disabled` simply passes
    // a null image on.
    if (normalImage == nullptr || pressedImage == nullptr || (disabled && !disabledImage)) {
        return nullptr;
    }
    pressedImage->setScale(PRESSED_SCALE);
    pressedImage->setColor(engine::Color3B::gray());
    // The pressed picture scales about its own lower-left corner once inside the item, so the
    // offset keeps the chosen point of the outline where the normal picture has it.
    pressedImage->setPosition(pressedOffset(alignment, normalImage->getContentSize()));
    // The size used for the offset above is that of the unscaled normal picture, as the factors
    // expect.
    return engine::MenuItemSprite::create(normalImage, pressedImage, disabledImage,
                                          std::move(callback));
}

engine::MenuItemSprite* BreloRes::createButton(const std::string& normal,
                                               engine::MenuCallback callback, int32_t alignment,
                                               int32_t direct) {
    return build(normal, nullptr, std::move(callback), alignment, direct);
}

engine::MenuItemSprite* BreloRes::createButton(const std::string& normal,
                                               const std::string& disabled,
                                               engine::MenuCallback callback, int32_t alignment,
                                               int32_t direct) {
    // The address is used only during this call, so a temporary string is fine as `disabled`.
    return build(normal, &disabled, std::move(callback), alignment, direct);
}
