#pragma once

#include "plugin_api/CPlugInPort.h"

//==============================================================================
/** An output port: it joins its plug-in's output set and registers as an output
    when made (index 0: one more than the plug-in's output count), and leaves both
    when destroyed.
*/
class CPlugInOutput : public CPlugInPort
{
public:
    CPlugInOutput (CPlugIn* owner, int32_t index);
};
