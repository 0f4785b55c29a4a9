#pragma once
// Where the window of one of several devices started together on one screen goes
// (scripts/lan_game.sh): side by side in rows where all fit on the screen, cascaded where not,
// so that every device's window can be seen and clicked.
namespace desktop {

struct TileRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// Room a window manager adds around a window's drawable (borders, title bar); what a common
// desktop's frame takes, a little more rather than less.
constexpr int TILE_FRAME_WIDTH = 8;
constexpr int TILE_FRAME_HEIGHT = 32;
// How far each cascaded window is moved from the last.
constexpr int TILE_CASCADE_STEP = 40;

// Where window `index` (0-based) of `count`, each `width` x `height` points, goes on a screen
// whose usable part is `screen`: the position to ask for, which window managers take as the
// top-left corner of the window's frame (its gravity is the default, north-west).
TileRect tileWindow(const TileRect& screen, int width, int height, int index, int count);

}  // namespace desktop
