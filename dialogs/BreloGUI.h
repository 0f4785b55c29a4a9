#pragma once
// The dialog kit: modal dialogs built on top of whatever screen runs. STATE names the dialog
// shown now; the screens set it (the kit itself never does) and their back key dispatches on it.
#include <cstdint>

class BreloGUI {
  public:
    BreloGUI() = delete;

    // No dialog is up.
    static constexpr int32_t STATE_NONE = 0;
    // A dialog is coming in or going out; input that would open or close one waits.
    static constexpr int32_t STATE_MOVING = 99;

    // Which dialog is up: STATE_NONE, STATE_MOVING or the value the screen gave its dialog.
    static int32_t STATE;
};
