#pragma once

#include "process/IProcessView.h"

#include <cstdint>

//==============================================================================
/** Makes the framework's own view for an instance: a dialog view built from the
    dialog resource `dialogId` of the plug-in's resource file, not yet initialised.
    Answers null when it cannot be allocated.

    The views live in the layers above the instances, which define it; every view
    kind of the description language is known before the dialog builds its items,
    so a module whose own code names no view class still shows every kind its
    resources describe.
*/
IProcessView* CreateDialogView (uint16_t dialogId);
