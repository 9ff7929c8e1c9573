#pragma once

#include "views/controls/CMacControlView.h"

//==============================================================================
/** The host's native control as a radio button (kind "RadioButton"). */
class CRadioButtonView : public CMacControlView
{
public:
    static CCustomView* Create();

    int16_t GetProcId() override;
};
