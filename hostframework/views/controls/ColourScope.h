#pragma once

#include "host_extension/HostDrawing.h"

//==============================================================================
/** Saves the current port's foreground and background colours and puts them
    back when the scope ends, however it ends.
*/
class ColourScope
{
public:
    ColourScope()
    {
        HostExt::GetForeColour (&fFore);
        HostExt::GetBackColour (&fBack);
    }

    ~ColourScope()
    {
        HostExt::SetForeColour (&fFore);
        HostExt::SetBackColour (&fBack);
    }

    ColourScope (const ColourScope&) = delete;
    ColourScope& operator= (const ColourScope&) = delete;

    const HostExt::RGBColour& GetFore() const noexcept { return fFore; }
    const HostExt::RGBColour& GetBack() const noexcept { return fBack; }

private:
    HostExt::RGBColour fFore {};
    HostExt::RGBColour fBack {};
};
