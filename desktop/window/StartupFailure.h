#pragma once
// Why the game could not start, said where the player looks: on stderr ("halma: TEXT"), and,
// for a game that was to open a window, in a message box with the same words as well, so that a
// game started from the desktop's menu (no terminal) does not just vanish. No box headless, or
// where there is no display to show one on (no DISPLAY, or a video driver that draws nowhere).
#include <string>

namespace desktop {

void sayStartupFailure(const std::string& text, bool windowed);

}  // namespace desktop
