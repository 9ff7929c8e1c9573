/*
 * Makes a port in the output set of owner, which must not be null.
 */
#include "plugin_api/CPlugInOutput.h"

#include "plugin_api/CPlugIn.h"

CPlugInOutput::CPlugInOutput (CPlugIn* owner, int32_t index)
    : CPlugInPort (owner, index, owner->GetOutputSet(), kPlugInKind_Output)
{
}
