// The single saved offline game, kept in the stored settings under fixed keys.
#include <array>
#include <string>

#include "board/NuviTile.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "state/CustomVar.h"

namespace {

using Roster = std::array<CustomVar::Player, CustomVar::SEAT_COUNT>;

// Why a roster read back from the settings cannot be played, or "" when it can. The settings
// file may have been written by another build or edited by hand, so nothing in it is trusted:
// every pawn that will be put on the board must stand on a hole of its own, every type must be
// known, and the seat to move must be one that still plays.
std::string whyUnplayable(const Roster& roster, int32_t current) {
    std::array<int32_t, NuviTile::jmlTile> holeOwner;
    holeOwner.fill(-1);
    int32_t taking = 0;
    for (int32_t seat = 0; seat < CustomVar::SEAT_COUNT; ++seat) {
        const CustomVar::Player& player = roster[seat];
        if (player.type < CustomVar::TYPE_NONE || player.type > CustomVar::TYPE_HUMAN) {
            return "seat " + std::to_string(seat) + " has unknown type " +
                   std::to_string(player.type);
        }
        // An empty seat's pawns are never placed, and a playing seat may well have moved into
        // the holes they were reset to.
        if (!player.takesPart()) continue;
        ++taking;
        for (int32_t pawn = 0; pawn < CustomVar::PAWN_COUNT; ++pawn) {
            const int32_t hole = player.posPawn[pawn];
            const std::string which = "seat " + std::to_string(seat) + " pawn " +
                                      std::to_string(pawn) + " on hole " + std::to_string(hole);
            if (hole < 0 || hole >= NuviTile::jmlTile) return which + ", off the board";
            if (holeOwner[hole] != -1) {
                return which + ", already taken by a pawn of seat " +
                       std::to_string(holeOwner[hole]);
            }
            holeOwner[hole] = seat;
        }
    }
    if (taking < 2) return std::to_string(taking) + " seat(s) taking part, at least 2 needed";
    if (current < 0 || current >= CustomVar::SEAT_COUNT) {
        return "seat to move " + std::to_string(current) + " does not exist";
    }
    if (roster[current].type == CustomVar::TYPE_NONE) {
        return "seat to move " + std::to_string(current) + " does not play";
    }
    return "";
}

}  // namespace

std::string CustomVar::getSI(const std::string& prefix, int32_t i) {
    return prefix + std::to_string(i);
}

std::string CustomVar::getSI(const std::string& prefix, int32_t i, int32_t j) {
    return prefix + std::to_string(i) + "_" + std::to_string(j);
}

bool CustomVar::isSavedGameExist() {
    return engine::Settings::shared().getBool(VAR_SAVE_EXIST, false);
}

bool CustomVar::saveGame() {
    engine::Settings& store = engine::Settings::shared();
    for (int32_t i = 0; i < SEAT_COUNT; ++i) {
        const Player& player = Players[i];
        store.setString(getSI(VAR_SAVE_PLAYER_NAME, i), player.name);
        store.setInt(getSI(VAR_SAVE_PLAYER_IDX, i), player.idx);
        store.setInt(getSI(VAR_SAVE_PLAYER_TYPE, i), player.type);
        store.setInt(getSI(VAR_SAVE_PLAYER_JML_FINISH, i), player.jmlFinish);
        store.setInt(getSI(VAR_SAVE_PLAYER_JML_JUMP, i), player.jmlJump);
        store.setInt(getSI(VAR_SAVE_PLAYER_JML_TURN, i), player.jmlTurn);
        for (int32_t j = 0; j < PAWN_COUNT; ++j) {
            store.setInt(getSI(VAR_SAVE_PLAYER_POS_PAWN, i, j), player.posPawn[j]);
        }
    }
    store.setInt(VAR_SAVE_CURRENT_PLAYER, currentPlayer);
    store.setBool(VAR_SAVE_EXIST, true);
    // At once rather than at the end of the frame: the player is told whether it worked.
    return store.flush(engine::Settings::FailureNotice::CALLER);
}

namespace {

// The stored game as loadGame would restore it over the present roster, and why it cannot be
// played ("" when it can).
std::string readSavedGame(Roster& loaded, int32_t& current) {
    const engine::Settings& store = engine::Settings::shared();
    for (int32_t i = 0; i < CustomVar::SEAT_COUNT; ++i) {
        CustomVar::Player& player = loaded[i];
        player.name =
            store.getString(CustomVar::getSI(CustomVar::VAR_SAVE_PLAYER_NAME, i), player.name);
        player.idx = store.getInt(CustomVar::getSI(CustomVar::VAR_SAVE_PLAYER_IDX, i), player.idx);
        player.type =
            store.getInt(CustomVar::getSI(CustomVar::VAR_SAVE_PLAYER_TYPE, i), player.type);
        player.jmlFinish = store.getInt(CustomVar::getSI(CustomVar::VAR_SAVE_PLAYER_JML_FINISH, i),
                                        player.jmlFinish);
        player.jmlJump =
            store.getInt(CustomVar::getSI(CustomVar::VAR_SAVE_PLAYER_JML_JUMP, i), player.jmlJump);
        player.jmlTurn =
            store.getInt(CustomVar::getSI(CustomVar::VAR_SAVE_PLAYER_JML_TURN, i), player.jmlTurn);
        for (int32_t j = 0; j < CustomVar::PAWN_COUNT; ++j) {
            player.posPawn[j] = store.getInt(
                CustomVar::getSI(CustomVar::VAR_SAVE_PLAYER_POS_PAWN, i, j), player.posPawn[j]);
        }
    }
    current = store.getInt(CustomVar::VAR_SAVE_CURRENT_PLAYER, current);
    return whyUnplayable(loaded, current);
}

}  // namespace

bool CustomVar::isSavedGamePlayable() {
    if (!isSavedGameExist()) return false;
    Roster loaded = Players;
    int32_t current = currentPlayer;
    return readSavedGame(loaded, current).empty();
}

bool CustomVar::loadGame() {
    if (!isSavedGameExist()) return false;
    // Read into a copy so that a save that cannot be played leaves the roster as it was.
    Roster loaded = Players;
    int32_t current = currentPlayer;
    const std::string problem = readSavedGame(loaded, current);
    if (!problem.empty()) {
        engine::log("loadGame: the saved game cannot be played (%s); keeping the roster",
                    problem.c_str());
        return false;
    }
    Players = loaded;
    currentPlayer = current;
    return true;
}
