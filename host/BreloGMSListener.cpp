#include "host/BreloGMSListener.h"

#include "host/RoomDialogActions.h"

int32_t BreloGMSListener::state = BreloGMSListener::STATE_IDLE;

void BreloGMSListener::onRequestLocationAccessResult(bool) {
    repeatPendingAction();
}

void BreloGMSListener::onRequestEnableLocationResult(bool) {
    repeatPendingAction();
}

// The state goes idle after the repeated action, which sets it again itself; so a second request
// made by that action finds it idle when its answer comes, and nothing repeats twice.
void BreloGMSListener::repeatPendingAction() {
    if (RoomDialogActions* dialog = RoomDialogActions::running()) {
        if (state == STATE_CREATE_ROOM) {
            dialog->callCreate();
        } else if (state == STATE_JOIN_ROOM) {
            dialog->callJoin();
        }
    }
    state = STATE_IDLE;
}
