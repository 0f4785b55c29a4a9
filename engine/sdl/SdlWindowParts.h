#pragma once
// The parts of the game's desktop window that need only SDL, shared by the engine's SDL display
// (tests, benchmarks) and the window of the desktop host that embeds the game library: how the
// window is made, whether it is drawn on the CPU, its icon and full screen.
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

// How a window is drawn.
enum class SdlDrawing {
    AUTO,  // the accelerated renderer unless it costs more CPU than CPU_DRAWING_ABOVE_MS
    GPU,   // SDL's accelerated renderer (its software one when there is none)
    CPU,   // the engine's CPU renderer on the window's surface
};
// AUTO draws on the CPU when a probe frame of the accelerated renderer costs more CPU time than
// this: a graphics card needs a fraction of it, a software OpenGL several times it.
constexpr double CPU_DRAWING_ABOVE_MS = 2.0;

// The smallest window the user can resize to, in screen points (or the size asked for, when
// that is smaller): below it the game's buttons and text get too small to use.
constexpr int WINDOW_MINIMUM_WIDTH = 480;
constexpr int WINDOW_MINIMUM_HEIGHT = 360;

// Starts SDL's video and events for a window. A click into a window that does not have the
// focus is taken as a click, as on a phone every touch is: with several windows on one screen
// (the devices of a room, the game beside a chat) a first click is never lost. False (with the
// reason in `why`, also logged) when there is no video, or no display to show a window on. With no
// display at all (an SSH session, a server) SDL falls back to a video driver that draws nowhere,
// and a game would run where nobody can see it: such a driver is taken only when the user chose it
// (SDL_VIDEODRIVER). The caller quits the subsystems (SDL_INIT_VIDEO | SDL_INIT_EVENTS) after a
// true answer.
bool startVideo(std::string& why);

// True when a window of this size is to be drawn on the CPU; the choice and its reason go to the
// log. AUTO on a machine with no graphics device (no render node) draws on the CPU without
// looking further; with one, it measures the accelerated renderer in a child process
// (SdlRendererProbe.h), so that the OpenGL it loads stays out of the game's memory. Call it
// before startVideo.
bool drawWindowOnCpu(SdlDrawing drawing, int width, int height);

// A resizable, HiDPI-aware window, centred unless a position is given, with the minimum size
// above; nullptr (and a log line) when none can be made. Video must be initialised.
SDL_Window* createGameWindow(const char* title, int width, int height, bool fullscreen,
                             int x = SDL_WINDOWPOS_CENTERED, int y = SDL_WINDOWPOS_CENTERED);
// Readies the window's own surface for CPU drawing (the window system's image, shared memory on
// X11, not a texture of yet another renderer); false when the window system has none.
bool useWindowSurface(SDL_Window* window);
// SDL's accelerated renderer, vsynced, or its software one; nullptr (and a log line) when none.
SDL_Renderer* createWindowRenderer(SDL_Window* window, bool& vsync);

// Copies boxes of an RGBA picture of the surface's size (rows `stride` bytes apart) into a
// window's surface, in the surface's own pixel order; the boxes must lie inside the surface.
void copyRgbaToSurface(SDL_Surface* surface, const uint8_t* rgba, int stride, const SDL_Rect* boxes,
                       int count);

// The window's icon from a picture file; false (and a log line) when it cannot be read.
bool setWindowIcon(SDL_Window* window, const std::filesystem::path& imageFile);
// Between the desktop's full screen and the window it came from.
void toggleFullscreen(SDL_Window* window);
bool isFullscreen(SDL_Window* window);

}  // namespace engine
