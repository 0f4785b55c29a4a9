/*
 * Creates the sprites of the star board and ties the 121 hole records to theirs. A table entry
 * gives a base its place, turn and tint, while a hole's place comes from its record table plus the
 * frame offset. buildHoles makes and registers the holes first and links them as neighbours last.
 */
#include "screens/PlayBoard.h"

#include "app/GlobalVar.h"
#include "engine/Sprite.h"
#include "frame/BreloRes.h"
#include "rules/TileBoard.h"

namespace {

constexpr float TILE_POSITION_SHIFT = -171.0f;
constexpr engine::Color3B MARKER_RED{255, 0, 0};

// The holes' records hold their marker sprites without knowing the engine: this shows them.
void showMarker(engine::Sprite* marker, bool shown) {
    marker->setVisible(shown);
}

}  // namespace

engine::Sprite* createPointBase(int point) {
    // point must be 0 to 5, as it indexes the table directly.
    const PointBaseLook& look = POINT_BASES[point];
    engine::Sprite* base = BreloRes::createSprite("MonsterBase.png");
    engine::Sprite* front = BreloRes::createSprite("MonsterBaseFG.png");
    if (base == nullptr || front == nullptr) return nullptr;
    base->setColor(look.tint);
    GlobalVar::addChildFromParent(front, base);
    base->setPosition(look.x + GlobalVar::relativeSize.x, look.y + GlobalVar::relativeSize.y);
    base->setRotation(look.rotation);
    return base;
}

engine::Vec2 holeScreenPosition(int hole) {
    const TilePos& p = NuviTile::tPos[hole];
    // With relativeSize.x at 171 the shift cancels out and the hole stands at p.x; at 0 it stands
    // 171 further left.
    return {p.x + GlobalVar::relativeSize.x + TILE_POSITION_SHIFT, p.y};
}

bool buildHoles(engine::Node* layer, std::array<NuviTile, NuviTile::jmlTile>& tiles,
                std::array<NuviTile*, NuviTile::jmlTile>& tileList) {
    NuviTile::setHelperVisibilityHook(showMarker);
    for (int j = 0; j < NuviTile::jmlTile; ++j) {
        const engine::Vec2 position = holeScreenPosition(j);
        tiles[j] = NuviTile::create(j, {position.x, position.y});
        engine::Sprite* base = BreloRes::createSprite("ScenePlay/HalmaTile.png");
        engine::Sprite* marker = BreloRes::createSprite("ScenePlay/BantuanLangkah.png");
        if (base == nullptr || marker == nullptr) return false;
        base->setPosition(position);
        marker->setColor(MARKER_RED);
        marker->setVisible(false);
        GlobalVar::addChildFromParent(marker, base);
        tiles[j].attachSprites(base, marker);
        // The list points into the caller's array, so that array must stay in place as long as the
        // list is used.
        tileList[j] = &tiles[j];
        layer->addChild(base);
    }
    // Linking waits until the loop has filled the whole list; a missing picture returns before
    // this, with the holes unlinked.
    rules::linkNeighbours(tileList);
    return true;
}
