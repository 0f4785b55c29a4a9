#pragma once
// The play-mode dialog as the host bridge sees it. A Facebook login and the answers to the
// location requests act on it when it is the running screen (the running scene's child with
// tag 1); on any other screen they do nothing to it.

class RoomDialogActions {
  public:
    virtual ~RoomDialogActions() = default;
    // A Facebook login succeeded: derive and save the player name, reload the dialog.
    virtual void onFBConnected() = 0;
    // Repeat the Create room or Join room step after a permission or setting answer.
    virtual void callCreate() = 0;
    virtual void callJoin() = 0;

    // The running screen when it is the play-mode dialog, else nullptr.
    static RoomDialogActions* running();
};
