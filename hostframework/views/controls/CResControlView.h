#pragma once

#include "views/controls/CMacControlView.h"

//==============================================================================
/** A native control that a control resource ('CNTL') of the plug-in's resource
    file describes. It is placed at the view's top-left corner and keeps the size
    the resource gives it: the view's frame becomes the control's rect.
*/
class CResControlView : public CMacControlView
{
public:
    static constexpr int16_t kNoResource = -1;

    void SetResourceId (int16_t id) noexcept  { fResourceId = id; }
    int16_t GetResourceId() const noexcept    { return fResourceId; }

    /** Without a resource id -7400; without the resource -7053. */
    HostExt::ControlHandle CreateControl() override;

private:
    int16_t fResourceId = kNoResource;
};
