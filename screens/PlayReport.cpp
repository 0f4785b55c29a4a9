/*
 * Writes the board, the seat to move and the seats' counters as lines of text, adding the ranking
 * once the result is showing. One pass over the seats fills the board string, the seat lines and
 * the roster to be ranked.
 */
#include "screens/PlayReport.h"

#include <sstream>
#include <string>

#include "dialogs/BreloGUI.h"
#include "screens/PlayScene.h"

std::string playReport(const PlayScene& scene) {
    std::string board(NuviTile::jmlTile, '.');
    BreloGUI::Roster finished{};
    // Seat lines are collected apart because the board line comes before them but is complete only
    // after the same loop.
    std::ostringstream seats;
    for (int seat = 0; seat < PlayScene::SEAT_COUNT; ++seat) {
        const CustomVar::Player& player = scene.getSeat(seat).player;
        if (!player.takesPart()) continue;
        const int point = scene.startPointOf(seat);
        for (int hole : player.posPawn) {
            // A seat starting from point 3 writes '3' at its pawns' holes; a position outside the
            // board is skipped.
            if (hole >= 0 && hole < NuviTile::jmlTile) board[hole] = static_cast<char>('0' + point);
        }
        seats << "seat " << seat << " point " << point << " type " << player.type << " moves "
              << player.jmlTurn << " hops " << player.jmlJump << " home " << player.jmlFinish
              << "\n";
        // The result ranks the seats that brought pawns home and moved, as it books them.
        if (player.jmlFinish > 0 && player.jmlTurn > 0) finished[seat] = player;
    }
    std::ostringstream out;
    out << "board " << board << "\n"
        << "turn " << scene.getCurrentSeat() << "\n"
        << seats.str();
    if (BreloGUI::STATE == PlayScene::STATE_RESULT) {
        int rank = 0;
        for (const BreloGUI::Finisher& row :
             BreloGUI::rankFinishers(finished, PlayScene::SEAT_COUNT)) {
            // Ranks count rows from 1, so equal results still get different numbers.
            out << "rank " << ++rank << " seat " << row.seat << " moves " << row.jmlTurn << " hops "
                << row.jmlJump << "\n";
        }
    }
    return out.str();
}
