/*
 * Makes a port in the input set of owner, which must not be null.
 */
#include "plugin_api/CPlugInInput.h"

#include "plugin_api/CPlugIn.h"

CPlugInInput::CPlugInInput (CPlugIn* owner, int32_t index)
    : CPlugInPort (owner, index, owner->GetInputSet(), kPlugInKind_Input)
{
}
