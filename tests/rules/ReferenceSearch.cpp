/*
 * Walks its own board of tiles depth first: setHelper marks the steps and starts the jumps, and
 * findHelperTile calls itself from each landing. Marks and helperFound pile up, so load must come
 * before each search.
 */
#include "ReferenceSearch.h"

#include "rules/TileBoard.h"

ReferenceSearch::ReferenceSearch() : tiles(NuviTile::jmlTile) {
    for (int h = 0; h < NuviTile::jmlTile; ++h) {
        tiles[h] = NuviTile::create(h, NuviTile::tPos[h]);
        list.push_back(&tiles[h]);
    }
    rules::linkNeighbours(list);
}

void ReferenceSearch::load(const rules::Position& position) {
    for (int h = 0; h < NuviTile::jmlTile; ++h) {
        tiles[h].setBackTrack(nullptr);
        tiles[h].setWeight(0);
        tiles[h].changeState(position.ownerOf(h) >= 0 ? TILE_PAWN : TILE_EMPTY);
    }
    helperFound = false;
}

void ReferenceSearch::setHelper(int startHole) {
    start = list[startHole];
    for (int d = 0; d < 6; ++d) {
        NuviTile* n = start->getNeighbour(d);
        // A neighbour already marked by a jump in an earlier direction is no longer empty and
        // stays a jump.
        if (n != nullptr && n->getState() == TILE_EMPTY) {
            helperFound = true;
            n->setBackTrack(start);
            n->changeState(TILE_HELPER);
        }
        findHelperTile(start, d);
    }
}

void ReferenceSearch::findHelperTile(NuviTile* from, int d) {
    if (from == nullptr) return;
    NuviTile* t = from;
    int n = 0;
    while (true) {
        t = t->getNeighbour(d);
        if (t == nullptr) return;
        ++n;
        if (t->getState() == TILE_PAWN) break;
    }
    if (t == start) return;
    // With the pawn n = 3 tiles away, the two tiles behind it must be free of pawns and the third
    // is the landing.
    for (int k = 1; k <= n; ++k) {
        t = t->getNeighbour(d);
        if (t == nullptr) return;
        if (k < n && t->getState() == TILE_PAWN) return;
    }
    NuviTile* landing = t;
    // An equal count replaces too: from weight 1 onto a mark of 2 writes 2 again with a new back
    // track. A step, at weight 0, is never replaced.
    const bool acceptable =
        landing->getState() == TILE_EMPTY ||
        (landing->getState() == TILE_HELPER && from->getWeight() < landing->getWeight());
    if (!acceptable) return;
    helperFound = true;
    landing->setWeight(from->getWeight() + 1);
    landing->setBackTrack(from);
    landing->changeState(TILE_HELPER);
    for (int e = 0; e < 6; ++e) findHelperTile(landing, e);
}
