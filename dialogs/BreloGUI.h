#pragma once
// The dialog kit: modal dialogs built on top of whatever screen runs.
//
// Every show function builds its whole dialog at once on the screen layer, wires the buttons to
// the callbacks the screen hands in, and starts the entrance animation. A dialog is an overlay:
// a black colour layer the size of the visible area, named after the dialog ("settings", "info",
// "selects", "pause", "replay", "result") and added to the screen at the given z (every screen
// passes DIALOG_Z). Its pictures, labels and its one button container are the overlay's
// children, so closeDialog(layer, name) finds and takes down the whole dialog by that name.
//
// STATE names the dialog shown now. The screens set it by the dialog protocol (open: freeze,
// STATE 99, show, 0.5 s later STATE = the dialog's value; close: freeze, STATE 99, closeDialog,
// 0.5 s later STATE 0); the kit itself never changes it.
//
// The help panel is not an overlay: its parts ("blacky", "PanelHelp", "PanelHelpButtonClose")
// go straight onto the screen layer, and HELP_SHOWN / HELP_READY_CLOSE guard it.
//
// Positions are frame positions of the 1024 x 768 layout frame, shifted by
// GlobalVar::relativeSize (centred unless said otherwise).
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/MenuItem.h"
#include "rules/SeatTable.h"
#include "state/CustomVar.h"

namespace engine {
class Node;
class Ref;
}  // namespace engine

class BreloGUI {
  public:
    BreloGUI() = delete;

    // No dialog is up.
    static constexpr int32_t STATE_NONE = 0;
    // A dialog is coming in or going out; input that would open or close one waits.
    static constexpr int32_t STATE_MOVING = 99;

    // Which dialog is up: STATE_NONE, STATE_MOVING or the value the screen gave its dialog
    // (menu: 2 settings, 3 information; play scenes: 1 pause, 2 replay, 3 result; play-mode
    // dialog: 3 join view, 4 create view).
    static int32_t STATE;
    // The help panel is up; the home, Facebook and help buttons do nothing meanwhile.
    static bool HELP_SHOWN;
    // The help panel finished coming in (0.5 s after opening) and may be closed; cleared 0.5 s
    // after it closed.
    static bool HELP_READY_CLOSE;

    // The drawing order every screen gives its dialogs.
    static constexpr int DIALOG_Z = 100;

    // Dialog names: the overlay's name, for closeDialog.
    static constexpr const char* SETTINGS = "settings";
    static constexpr const char* INFO = "info";
    static constexpr const char* SELECTS = "selects";
    static constexpr const char* PAUSE = "pause";
    static constexpr const char* REPLAY = "replay";
    static constexpr const char* RESULT = "result";
    // Names of the help panel's parts on the screen layer.
    static constexpr const char* HELP_SHADE = "blacky";
    static constexpr const char* HELP_PANEL = "PanelHelp";
    static constexpr const char* HELP_CLOSE_MENU = "PanelHelpButtonClose";
    static constexpr const char* HELP_CLOSE_BUTTON = "PanelButtonClose";

    // Names of elements other code looks for inside the overlays.
    static constexpr const char* BUTTON_MENU = "pMenu";         // every dialog's container
    static constexpr const char* BUTTON_MUSIC = "buttonMusic";  // settings and pause toggles
    static constexpr const char* BUTTON_SFX = "buttonSfx";
    static constexpr const char* BUTTON_NEW_GAME = "buttonNewGame";
    static constexpr const char* BUTTON_LOAD_GAME = "buttonLoadGame";
    static constexpr const char* BUTTON_JOIN_ROOM = "buttonJoinRoom";
    static constexpr const char* BUTTON_CREATE_ROOM = "buttonCreateRoom";
    static constexpr const char* BUTTON_LOGIN_FB = "buttonLoginFb";
    static constexpr const char* BUTTON_HELP = "buttonHelp";
    static constexpr const char* BUTTON_HOME = "buttonHome";
    // Pause columns, by what they do: "columnSave" holds the save button, "labelSave" its text.
    static constexpr const char* PAUSE_COLUMNS[6] = {"Save",   "Home",  "Replay",
                                                     "Resume", "Music", "Sfx"};
    // Result rows: "resultRow0" is rank 1; its children "rank", "chara", "turns", "jumps".
    static constexpr const char* RESULT_ROW = "resultRow";

    using Callback = engine::MenuCallback;

    // ---- Dialogs ----
    // Music and effects toggles (each starts "off" when its switch is off) and a close button.
    static void showSettings(engine::Node* layer, int z, Callback close, Callback music,
                             Callback effects);
    // Credits, the studio logo (its web page), rate, more games and mail.
    static void showInfo(engine::Node* layer, int z, Callback close, Callback studioPage,
                         Callback rate, Callback moreGames, Callback mail);
    // The play-mode choice: new or saved game offline, join or create a room online. Load game
    // shows its disabled look when no game is saved; without a Facebook login the login and help
    // buttons stand where the room buttons would be.
    static void showSelects(engine::Node* layer, int z, Callback newGame, Callback loadGame,
                            Callback joinRoom, Callback createRoom);
    // Four columns: offline save, home, replay, resume; online music, effects, home, resume.
    static void showPause(engine::Node* layer, int z, Callback save, Callback home, Callback replay,
                          Callback resume, Callback music, Callback effects, bool online);
    // "Play again?" with yes and no.
    static void showReplay(engine::Node* layer, int z, Callback yes, Callback no);
    // The ranking of seats 0 .. seatCount - 1 that made at least one move, fewest moves first
    // and, for equal moves, fewest hops (seats equal in both keep their seat order). Offline it
    // reads CustomVar::Players; online the roster of onlineResult, whose own seat's row grows a
    // little larger.
    static void showResult(engine::Node* layer, int z, Callback done, int32_t seatCount,
                           bool online);
    // The help panel, straight on the layer.
    static void showHelp(engine::Node* layer);
    // Takes the help panel's parts off the layer (they shrink or fade away, 0.25 s): HELP_SHOWN
    // clears at once, HELP_READY_CLOSE 0.5 s later.
    static void closeHelp(engine::Node* layer);
    // Takes the named dialog down: its parts shrink away and the overlay fades out (0.25 s) and
    // is removed. A name no child bears is logged and ignored.
    static void closeDialog(engine::Node* layer, const std::string& name);

    // ---- Buttons the kit wires itself ----
    // Home from a dialog: stops everything the running screen animates, fades to the menu.
    static void homeCallback(engine::Ref* item);
    // Facebook login from the play-mode choice (nothing when logged in already).
    static void FBCallback(engine::Ref* item);
    // Opens the help panel over the screen the pressed button's dialog belongs to.
    static void helpCallback(engine::Ref* item);
    // The help panel's close button.
    static void closeDialogCallback(engine::Ref* item);

    // ---- Result ranking ----
    struct Finisher {
        int32_t seat;
        int32_t jmlJump;
        int32_t jmlTurn;
        bool operator==(const Finisher&) const = default;
    };
    using Roster = std::array<CustomVar::Player, CustomVar::SEAT_COUNT>;
    // The rows of the result dialog, best first.
    static std::vector<Finisher> rankFinishers(const Roster& roster, int32_t seatCount);
    // The looping animation of a result row's character: "Senang" for the winner, "Sedih" for
    // the last of several, "Idle" between.
    static const char* resultAnimation(int32_t rank, int32_t count);

    // ---- Online result ----
    // Online, seat k plays the character of its point, ONLINE_CHARACTER[k].
    static constexpr const rules::SeatTable& ONLINE_CHARACTER = rules::ONLINE_SEAT_TABLE;
    struct OnlineResult {
        const Roster* roster = nullptr;  // nullptr: no online game
        int32_t ownSeat = -1;            // this device's seat
    };
    // The online roster and this device's seat; the screens layer installs it with the other
    // screens at start-up. Without it an online result lists nobody.
    static std::function<OnlineResult()> onlineResult;
};
