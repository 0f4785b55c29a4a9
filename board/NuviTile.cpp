/*
 * Keeps one hole's state and its marker's visibility in step. State changes, sprite attachment and
 * direct toggles all go through setHelperEnabled, which records the flag and then calls the hook
 * shared by all tiles, if one is installed and the tile has a marker.
 */
#include "board/NuviTile.h"

namespace {

NuviTile::HelperVisibilityHook helperVisibilityHook = nullptr;

}  // namespace

void NuviTile::setHelperVisibilityHook(HelperVisibilityHook hook) {
    helperVisibilityHook = hook;
}

NuviTile NuviTile::create(int32_t idx, TilePos position) {
    NuviTile tile(idx);
    tile.position = position;
    return tile;
}

void NuviTile::attachSprites(engine::Sprite* baseSprite, engine::Sprite* helperSprite) {
    base = baseSprite;
    helper = helperSprite;
    // Passes on the visibility recorded before the sprites came; the hook must be installed by now
    // for this call to reach the marker.
    setHelperEnabled(helperShown);
}

void NuviTile::changeState(int32_t newState) {
    if (newState == TILE_EMPTY || newState == TILE_PAWN)
        setHelperEnabled(false);
    else if (newState == TILE_HELPER)
        setHelperEnabled(true);
    state = static_cast<STATE_TILE>(newState);
}

void NuviTile::setHelperEnabled(bool shown) {
    helperShown = shown;
    if (helper != nullptr && helperVisibilityHook != nullptr) helperVisibilityHook(helper, shown);
}

NuviTile* NuviTile::getNeighbour(int direction) const {
    if (direction < 0 || direction >= 6) return nullptr;
    return neighbours[direction];
}

void NuviTile::setNeighbour(int direction, NuviTile* tile) {
    if (direction < 0 || direction >= 6) return;
    neighbours[direction] = tile;
}
