#pragma once
// The move search as the game describes it, step by step on 121 NuviTile records: a depth-first
// walk that re-enters a landing hole whenever the hole jumped from has a strictly lower jump
// count. The fast bitboard search must end with exactly the same marks, weights and backTracks.
#include <array>
#include <vector>

#include "board/NuviTile.h"
#include "rules/Position.h"

class ReferenceSearch {
  public:
    ReferenceSearch();
    void load(const rules::Position& position);
    void setHelper(int start);

    bool helperFound = false;
    std::vector<NuviTile> tiles;
    std::vector<NuviTile*> list;

  private:
    void findHelperTile(NuviTile* from, int direction);
    NuviTile* start = nullptr;
};
