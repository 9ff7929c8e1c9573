#pragma once

#include "plugin_api/CPlugInPort.h"

//==============================================================================
/** An input port: it joins its plug-in's input set and registers as an input
    when made (index 0: one more than the plug-in's input count), and leaves both
    when destroyed.
*/
class CPlugInInput : public CPlugInPort
{
public:
    CPlugInInput (CPlugIn* owner, int32_t index);
};
