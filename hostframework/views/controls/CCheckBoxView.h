#pragma once

#include "views/controls/CMacControlView.h"

//==============================================================================
/** The host's native control as a check box (kind "CheckBox"). */
class CCheckBoxView : public CMacControlView
{
public:
    static CCustomView* Create();

    int16_t GetProcId() override;
};
