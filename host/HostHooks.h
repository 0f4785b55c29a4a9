#pragma once
// What the host bridge's effects need from the frame loop and the screens. The application sets
// these at start-up (tests set fakes); an unset hook does nothing, so the bridge works before
// any screen exists.
#include <functional>

// The play-mode dialog as the bridge sees it: the Facebook login and the Google-services answers
// act on it when it is the running screen.
class RoomDialogActions {
  public:
    virtual ~RoomDialogActions() = default;
    // A Facebook login succeeded: derive and save the player name, reload the dialog.
    virtual void onFBConnected() = 0;
    // Repeat the Create room or Join room step after a permission or setting answer.
    virtual void callCreate() = 0;
    virtual void callJoin() = 0;
};

struct HostHooks {
    // The engine's frame loop: stopped while an ad covers the game.
    std::function<void()> stopFrameLoop;
    std::function<void()> startFrameLoop;
    // Ends the director, which ends the application.
    std::function<void()> endDirector;
    // The window's width in pixels divided by its width in design units (1 when unset).
    std::function<float()> pixelsPerDesignUnit;
    // The running scene's child with tag 1 when it is the play-mode dialog, else nullptr.
    std::function<RoomDialogActions*()> runningRoomDialog;

    static HostHooks& shared();

    void callStopFrameLoop() const;
    void callStartFrameLoop() const;
    void callEndDirector() const;
    float pixelScale() const;
    RoomDialogActions* roomDialog() const;
};
