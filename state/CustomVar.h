#pragma once
// CustomVar: the game-wide state that outlives every screen.
//
// The offline roster of six seats and the seat to move, the one saved game kept in the stored
// settings, and the local player's display name. Screens copy what they need when they are built
// and write it back at fixed moments (end of game, replay, save). Static members only; nothing is
// ever torn down.
//
// Offline, seat k starts in star point k (row k of NuviTile::idPosStart), plays towards point
// (k + 3) mod 6 and is drawn as character k: 0 Viri, 1 Kaka, 2 Nana, 3 Lala, 4 Ruru, 5 Coco.
#include <array>
#include <cstdint>
#include <string>

namespace engine {
class Node;
}

class CustomVar {
  public:
    CustomVar() = delete;

    // ---- Roster (state/Roster.cpp) ------------------------------------------------------------

    // Who plays a seat.
    static constexpr int32_t TYPE_NONE = 0;   // empty seat, or in a running game a finished one
    static constexpr int32_t TYPE_COMP = 1;   // the computer player
    static constexpr int32_t TYPE_HUMAN = 2;  // a person on this device

    static constexpr int32_t SEAT_COUNT = 6;
    static constexpr int32_t PAWN_COUNT = 10;

    // One seat. Copying copies every field.
    struct Player {
        std::string name;
        // The seat's row in the play scene's statistics panel when the game was last saved; -1
        // after a reset. Kept through a save, never used for play.
        int32_t idx = -1;
        int32_t type = TYPE_NONE;
        int32_t jmlFinish = 0;  // pawns standing in the target point
        int32_t jmlJump = 0;    // holes passed over all moves, start and destination included
        int32_t jmlTurn = 0;    // moves made
        std::array<int32_t, PAWN_COUNT> posPawn{};  // hole of pawn 0 to pawn 9

        // A seat takes part in a game while it plays on, or when it finished before a save was
        // made (its type is then 0 but it has made moves).
        bool takesPart() const { return type != TYPE_NONE || jmlJump > 0 || jmlTurn > 0; }

        bool operator==(const Player&) const = default;
    };

    // The offline roster, seat 0 to 5. Starts in the state resetGame() leaves.
    static std::array<Player, SEAT_COUNT> Players;
    // The seat that moves first when a play scene is built; -1 while a new game is being set up.
    static int32_t currentPlayer;
    // The animation time unit in seconds; the play scenes' durations are multiples of it.
    static float aniSpeed;
    // Skeleton file bases by seat ("<base>.json" and "<base>.atlas"): large and pawn-sized.
    static constexpr const char* srcChara[SEAT_COUNT] = {"spine/Viri", "spine/Kaka", "spine/Nana",
                                                         "spine/Lala", "spine/Ruru", "spine/Coco"};
    static constexpr const char* srcCharaKecil[SEAT_COUNT] = {"spine/ViriKecil", "spine/KakaKecil",
                                                              "spine/NanaKecil", "spine/LalaKecil",
                                                              "spine/RuruKecil", "spine/CocoKecil"};

    // Seat to move 0; every seat k empty, named "Player_<k+1>", idx -1, counters 0, pawn i on
    // the i-th hole of star point k counted from the tip.
    static void resetGame();

    // A new game from the player selection: seat k gets types[k] (TYPE_NONE, TYPE_COMP or
    // TYPE_HUMAN); occupied seats are named "Player_1", "Player_2" ... in seat order and the
    // lowest occupied seat moves first (-1 when none is occupied). The caller makes sure at
    // least two seats are occupied.
    static void setupRoster(const int32_t types[SEAT_COUNT]);

    // A replay of the running game: a fresh board where every seat keeps the name and type the
    // running game gives it (a seat that has finished has type 0 and so sits the new game out);
    // the first seat still playing moves first (-1 when none is left).
    static void setupReplay(const std::array<Player, SEAT_COUNT>& running);

    // ---- Saved game (state/SavedGame.cpp) -----------------------------------------------------

    // Stored-settings keys of the single save slot. Per-seat keys end with the seat number, pawn
    // keys with seat "_" pawn. The name prefix really is lower-case "player": saves written by
    // every build use exactly these keys.
    static constexpr const char* VAR_SAVE_PLAYER_NAME = "save_player_name_";
    static constexpr const char* VAR_SAVE_PLAYER_IDX = "save_Player_idx_";
    static constexpr const char* VAR_SAVE_PLAYER_TYPE = "save_Player_type_";
    static constexpr const char* VAR_SAVE_PLAYER_JML_FINISH = "save_Player_jml_finish_";
    static constexpr const char* VAR_SAVE_PLAYER_JML_JUMP = "save_Player_jml_jump_";
    static constexpr const char* VAR_SAVE_PLAYER_JML_TURN = "save_Player_jml_turn_";
    static constexpr const char* VAR_SAVE_PLAYER_POS_PAWN = "save_Player_pos_pawn_";
    static constexpr const char* VAR_SAVE_CURRENT_PLAYER = "save_current_player";
    static constexpr const char* VAR_SAVE_EXIST = "save_exist";

    // prefix followed by i ("%s%d"), and prefix, i, "_", j ("%s%d_%d").
    static std::string getSI(const std::string& prefix, int32_t i);
    static std::string getSI(const std::string& prefix, int32_t i, int32_t j);

    // True once a game has been saved.
    static bool isSavedGameExist();
    // Writes the whole roster and the seat to move into the stored settings. The store writes
    // them to disk together at its next flush (once per frame), in one atomic file write.
    static void saveGame();
    // Restores the roster and the seat to move from the save. A missing key leaves its field as
    // it is. Returns true when a usable save was loaded; false (roster untouched, reason logged)
    // when there is no save or the stored game cannot be played.
    static bool loadGame();

    // ---- Player names (state/PlayerNames.cpp) -------------------------------------------------

    // The local player's display name for this process; refreshed whenever a user panel is built.
    static std::string playerName;
    // Characters not allowed in names typed into text fields: they would break the nearby
    // message format or the layout.
    static constexpr char prohibitedChar[6] = {' ', ':', ';', '#', '\t', '\n'};
    static constexpr int32_t jmlProhibitedChar = 6;

    static constexpr const char* VAR_SAVED_OFFLINE_NAME = "saved_offline_name";
    static constexpr const char* VAR_HAS_SAVED_OFFLINE_NAME = "has_saved_offline_name";

    // text with every prohibited character replaced by '_' (same length).
    static std::string cleanString(const std::string& text);
    static bool hasSavedOfflineName();
    // The stored name, "your_name" before one was saved.
    static std::string getSavedOfflineName();
    static void saveOfflineName(const std::string& name);
    // The name shown for the local player.
    static std::string getGPlayUsername();

    // ---- User panel (state/PlayerPanel.cpp) ---------------------------------------------------

    // Builds the user panel ("PanelUser" with its label "LblUser") at the top left of layer and
    // slides it in.
    static void addPanelPlayerName(engine::Node* layer);
    // Sets the panel's name label when layer has a user panel; otherwise does nothing.
    static void setPanelPlayerName(engine::Node* layer, const std::string& name);

    // ---- Online game state (nearby/) ----------------------------------------------------------
    // The online roster w_Players and the other w_ members, the message codes CODE_* and
    // isNearbyReady go here, defined in the nearby layer's own source files.
};
