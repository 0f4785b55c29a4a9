/*
 * Searches the board its tiles show and leaves the result in them; pathList then follows the marks
 * setHelper wrote.
 */
#include "rules/TileSearch.h"

namespace rules {

void TileSearch::resetStateTile() {
    helperFound_ = false;
    rules::resetStateTile(tiles_);
}

void TileSearch::setHelper(int startHole) {
    search_.setHelper(occupiedHoles(tiles_), startHole);
    mirrorSearch(search_, tiles_);
    // The flag adds up over searches until resetStateTile() clears it, so a search without a find
    // does not undo an earlier one.
    helperFound_ = helperFound_ || search_.helperFound();
}

std::vector<NuviTile*> TileSearch::pathList(int targetHole) const {
    if (targetHole < 0 || targetHole >= static_cast<int>(tiles_.size()) ||
        tiles_[targetHole]->getState() != TILE_HELPER)
        return {};
    return backTrackList(tiles_[targetHole]);
}

AiEvaluation TileSearch::evaluate(const Pawns& pawns, int homePoint, float visibleWidth) {
    return evaluatePawns(occupiedHoles(tiles_), pawns, homePoint, visibleWidth, search_);
}

}  // namespace rules
