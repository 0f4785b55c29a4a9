#pragma once
// The application object the engine calls three times: once the application has launched, and
// each time it goes to the background or comes back.
#include <functional>

class AppDelegate {
  public:
    static constexpr const char* VIEW_NAME = "QRD0417_Halma_Nuvi";
    static constexpr double FRAME_INTERVAL = 1.0 / 60.0;
    // The screen that starts the game.
    static constexpr const char* FIRST_SCREEN = "SceneSplash";

    // Makes the drawing view (RGBA 8-8-8-8, 24-bit depth, 8-bit stencil) under the given name
    // when the platform has none yet; empty where the platform made its view before start-up.
    std::function<void(const char* viewName)> createView;

    // Frame rate, design resolution 1366 x 768 at fixed height, the screen metrics, the nearby
    // identity, then the first scene. Answers true.
    bool applicationDidFinishLaunching();
    // Stops the frame loop and the sound; remembers whether music played and whether a room
    // was under way.
    void applicationDidEnterBackground();
    // Restarts the frame loop and the sound; a room that was under way is reset.
    void applicationWillEnterForeground();
    // The desktop window's close button: true when the running screen takes it and the game goes
    // on (Screen::onCloseRequest); false to quit.
    bool applicationCloseRequested();

    bool musicWasPlaying() const { return musicWasPlaying_; }
    bool roomResetPending() const { return roomResetPending_; }

  private:
    bool musicWasPlaying_ = false;
    bool roomResetPending_ = false;
};
