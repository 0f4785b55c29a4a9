// Which dialog is up, and the help panel's guards. Kept apart from the dialogs themselves: the
// screen base reads the state without needing the kit's pictures or the host.
#include "dialogs/BreloGUI.h"

int32_t BreloGUI::STATE = BreloGUI::STATE_NONE;
bool BreloGUI::HELP_SHOWN = false;
bool BreloGUI::HELP_READY_CLOSE = false;
