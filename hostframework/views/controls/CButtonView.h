#pragma once

#include "views/controls/CMacControlView.h"

//==============================================================================
/** The host's native control as a push button (kind "Button"). */
class CButtonView : public CMacControlView
{
public:
    static CCustomView* Create();

    int16_t GetProcId() override;
};
