#pragma once
// TileSearch: what a play scene's move-search members delegate to. It holds the scene's ordered
// list of 121 tiles (list index = hole; the scene owns the tiles and keeps the list alive), one
// MoveSearch and the helper-found flag:
//   ScenePlayOff::resetStateTile()  -> tileSearch.resetStateTile();
//   ScenePlayOff::setHelper()       -> tileSearch.setHelper(posPawn[selectedPawn]);
//   ScenePlayOff::setPath(list)     -> rules::setPath(list);
//   runTurn's path list             -> tileSearch.pathList(targetHole);
//   aiTurn's evaluation             -> tileSearch.evaluate(posPawn, point, winSize.width);
#include <span>
#include <vector>

#include "board/NuviTile.h"
#include "rules/ComputerPlayer.h"
#include "rules/MoveSearch.h"
#include "rules/TileBoard.h"

namespace rules {

class TileSearch {
  public:
    TileSearch() = default;
    // The list must hold the 121 tiles already and outlive the search (or be attached again).
    explicit TileSearch(Tiles tiles) : tiles_(tiles) {}
    void attach(Tiles tiles) { tiles_ = tiles; }

    // Clears the helper-found flag and every mark, weight and backTrack; pawns stay.
    void resetStateTile();
    // Marks every destination of the pawn on startHole, with its weight and backTrack.
    void setHelper(int startHole);
    bool helperFound() const { return helperFound_; }
    const MoveSearch& search() const { return search_; }

    // The tiles of the move to targetHole, destination first and the start last (the order the
    // scene's hop animation reads backwards); empty when targetHole is not marked.
    std::vector<NuviTile*> pathList(int targetHole) const;

    // The computer player's evaluation of the pawns of the seat whose home point is homePoint,
    // on the board the tiles show. Leaves the tiles as they are.
    AiEvaluation evaluate(const Pawns& pawns, int homePoint, float visibleWidth);

  private:
    Tiles tiles_;
    MoveSearch search_;
    bool helperFound_ = false;
};

}  // namespace rules
