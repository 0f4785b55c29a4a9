#pragma once
// A driver script: one command a line, run in order against game time.
//
//   wait SECONDS                 let the game run
//   tap X Y                      touch down and up at design coordinates (origin bottom-left)
//   drag X1 Y1 X2 Y2 SECONDS     touch down, move in a straight line over SECONDS, touch up
//   key back                     press and release the back key
//   text STRING                  type the rest of the line into the focused text field
//   screenshot FILE.png          save what the screen shows
//   save-board FILE              write the play scene's board, counters and result rows as text
//                                (fails when no board is shown)
//   expect-screen NAME           the running screen (the scene's layer with tag 1) is a NAME
//   expect-node NAME             that screen has a descendant named NAME
//   wait-node NAME SECONDS       wait until it has one, failing after SECONDS
//   expect-no-node NAME          that screen has no descendant named NAME
//   wait-screen NAME SECONDS     wait until the running screen is a NAME, failing after SECONDS
//   wait-no-node NAME SECONDS    wait until the screen has no descendant named NAME (a dialog
//                                closed), failing after SECONDS
//   expect-text NAME TEXT        that screen's descendant NAME is a label showing the rest of the
//                                line
//   close                        press the window's close button: the game takes it (an offline
//                                game pauses) or ends
//   quit                         end the game
//
// Blank lines and lines starting with '#' are skipped.
#include <string>
#include <vector>

namespace desktop {

struct ScriptCommand {
    enum class Kind {
        WAIT,
        TAP,
        DRAG,
        KEY_BACK,
        TEXT,
        SCREENSHOT,
        SAVE_BOARD,
        EXPECT_SCREEN,
        EXPECT_NODE,
        WAIT_NODE,
        EXPECT_NO_NODE,
        WAIT_SCREEN,
        WAIT_NO_NODE,
        EXPECT_TEXT,
        CLOSE,
        QUIT
    };
    Kind kind = Kind::QUIT;
    int line = 0;                 // 1-based line in the script
    std::vector<double> numbers;  // coordinates and seconds, in the order written
    std::string text;             // text, file name or node/class name
    std::string expected;         // expect-text: the text the node should show
};

struct Script {
    std::vector<ScriptCommand> commands;
    std::string error;  // "line N: ..." when the script cannot be read; empty otherwise
    int errorLine = 0;
    bool ok() const { return error.empty(); }
};

Script parseScript(const std::string& text);
// Reads and parses a file; a file that cannot be read gives an error on line 0.
Script loadScript(const std::string& path);

}  // namespace desktop
