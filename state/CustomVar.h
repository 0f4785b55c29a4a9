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
struct RoomState;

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
    // True when a save exists and loadGame() would restore it: the same reading and checks.
    static bool isSavedGamePlayable();
    // Writes the whole roster and the seat to move into the stored settings and at once to disk,
    // in one atomic file write. Returns whether the save reached the disk; on false the caller
    // tells the player (the store's own write-failure notice stays quiet), and the store tries
    // again at its later flushes.
    static bool saveGame();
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

    // ---- Online game state (nearby/OnlineState.cpp) -------------------------------------------
    // Every device of a room keeps its own copy, kept in step by the messages below. It lives
    // from one resetWifiVariable() to the next. All of it is one object (nearby/RoomState.h);
    // the w_ names below are its fields.
    static RoomState w_room;

    // The room's roster in joining order; entry 0 is the room master.
    static std::array<Player, SEAT_COUNT>& w_Players;
    // Endpoint id of each roster entry as the host reports it; the room master is "SERVER".
    static std::array<std::string, SEAT_COUNT>& w_playerId;
    static int32_t& w_jmlBermain;  // roster entries in use: the players in the room, 0 to 6
    static int32_t& w_idxPlayer;   // this device's roster index; -1 while unknown
    static bool& w_roomMaster;     // this device created the room
    static std::string& w_roomName;
    static bool& w_isRoomStarted;  // the game has started: no more joining
    // Roster index of the player to move, as the room master announced it; -1 on a client
    // between the end of a move and the next announcement.
    static int32_t& w_currentPlayer;
    static int32_t& w_pawn;    // pawn 0 to 9 the current player selected; -1 none
    static int32_t& w_helper;  // target hole 0 to 120 the current player chose; -1 none
    static bool& w_paused;
    // Entry k: player k has finished showing the last move (the room master keeps all six, each
    // client its own).
    static std::array<bool, SEAT_COUNT>& w_doneListen;
    static bool& w_selfDoneListen;  // on a joining client: the room data has arrived
    static std::array<bool, SEAT_COUNT>& w_readyToPlay;
    // Liveness marks of the alive reply; nothing reads them.
    static std::array<bool, SEAT_COUNT>& w_isAlive;
    static std::array<int32_t, SEAT_COUNT>& w_aliveCounter;

    // w_currentPlayer 0 first, then: roster entry k named "Player_<k+1>", idx -1, type 0,
    // counters 0, pawns on star point k; ids "who"; no players; index -1; not room master; room
    // "room"; not started; no pawn or hole; not paused; every done and ready flag false; every
    // player alive with a zero counter.
    static void resetWifiVariable();

    // ---- Message codes --------------------------------------------------------------------------
    // A code given as a base takes a roster index k = 0..5 on top (CODE_ALIVE + k from player k).
    static constexpr int32_t CODE_NEW_PLAYER = 10;
    static constexpr int32_t CODE_START_GAME = 30;
    static constexpr int32_t CODE_PREPARE_GAME = 50;
    static constexpr int32_t CODE_DONE_LOAD_DATA = 60;
    static constexpr int32_t CODE_REQ_JML_PLAYER = 100;
    static constexpr int32_t CODE_REQ_DATA_PLAYER = 101;
    static constexpr int32_t CODE_REQ_STATUS_ROOM = 108;
    static constexpr int32_t CODE_REQ_IDX = 109;
    static constexpr int32_t CODE_REPLY_JML_PLAYER = 200;
    static constexpr int32_t CODE_REPLY_DATA_PLAYER = 201;
    static constexpr int32_t CODE_REPLY_STATUS_ROOM = 208;
    static constexpr int32_t CODE_REPLY_IDX = 209;
    static constexpr int32_t CODE_HELPER = 501;
    static constexpr int32_t CODE_STATE_PAUSE = 502;
    static constexpr int32_t CODE_STATE_RESUME = 503;
    static constexpr int32_t CODE_PAWN = 504;
    static constexpr int32_t CODE_STATE_DISCONNECT_WAIT = 508;
    static constexpr int32_t CODE_STATE_DISCONNECT_PLAY = 509;
    static constexpr int32_t CODE_CURRENT_PLAYER = 510;
    static constexpr int32_t CODE_STATE_DONE_LISTEN = 511;
    static constexpr int32_t CODE_IS_DONE_LISTEN = 521;
    static constexpr int32_t CODE_IS_READY_TO_PLAY = 530;
    static constexpr int32_t CODE_READY_TO_PLAY = 531;
    static constexpr int32_t CODE_IS_ALIVE = 540;
    static constexpr int32_t CODE_ALIVE = 541;
    // Newer devices only (an older one drops them as unknown codes): the room master's board
    // digest after each announcement, "550:{turn}:{seat}:{digest};"; its whole board for a device
    // whose board differs, "551:{board fields};" (nearby/OnlineBoard.h); and a client's request
    // for it, "552:{turn};".
    static constexpr int32_t CODE_BOARD_DIGEST = 550;
    static constexpr int32_t CODE_BOARD_STATE = 551;
    static constexpr int32_t CODE_ASK_BOARD = 552;

    // ---- Message texts (nearby/MessageTexts.cpp) ------------------------------------------------
    // Decimal fields separated by ':' and ended by ';'. Names never hold ' ', ':', ';', '#', tab
    // or newline (cleanString), so a name is always one field.
    static std::string getIntMessage(int32_t code, int32_t value);  // "{code}:{value};"
    static std::string getReqMessage(int32_t code);                 // "{code}:1;"
    // "{code}:{value}:{text};"
    static std::string getIntStringMessage(int32_t code, int32_t value, const std::string& text);
    // The move the current player chose: "501:{pawn}:{hole};".
    static std::string getMoveMessage(int32_t pawn, int32_t hole);

    // ---- Receiving (nearby/MessageHandling.cpp) -------------------------------------------------
    // Every delivery from the host: one message, or several glued together, each ended by ';'.
    static void checkDoubleMessages(const std::string& message, const std::string& sender);
    // Parses one message and acts on it as room master or client; replies go to the sender.
    // Messages come from other devices: a field out of range, a missing field, or a message that
    // speaks for a player from another player's device is logged and dropped, never relayed.
    static void translateMessage(const std::string& message, const std::string& sender);
    // 0 for "SERVER"; else the first roster index in use whose endpoint id is sender; else -1.
    static int32_t getIdx(const std::string& sender);

    // ---- Losing players (nearby/Disconnection.cpp) ----------------------------------------------
    // Player index was reported lost, by the host or by the play scene's wait limit.
    static void handleDisconnected(int32_t index);
    // Takes roster entry index out: before the start it leaves the roster (later entries move
    // up), once the game runs it stays with type TYPE_NONE so every index stays valid.
    static void handlePlayerDC(int32_t index);

    // ---- Nearby readiness (nearby/NearbyReady.cpp) ----------------------------------------------
    // Asked before every room action. Answers true when the room dialog may go on; otherwise it
    // has asked the host for what is missing (location permission or setting, Google services).
    static bool isNearbyReady();

    // ---- Wait overlays (nearby/LoadingOverlays.cpp) ---------------------------------------------
    // At most one of the two exists on a layer at a time: adding either does nothing while the
    // layer has a "layerLoading" or an "iconLoading" child.
    // A dark full-screen layer "layerLoading" with a turning spinner in the middle.
    static void addLoadingLayer(engine::Node* layer);
    static void removeLoadingLayer(engine::Node* layer);
    // A clear full-screen layer "iconLoading" with a small spinner at the bottom right.
    static void addLoadingIcon(engine::Node* layer);
    static void removeLoadingIcon(engine::Node* layer);
};
