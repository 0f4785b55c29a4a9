#include "dialogs/BreloGUI.h"

int32_t BreloGUI::STATE = BreloGUI::STATE_NONE;
