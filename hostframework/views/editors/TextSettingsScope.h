#pragma once

#include "host_extension/HostDrawing.h"

//==============================================================================
/** Saves the current port's text settings (font, size, face, mode) and puts
    them back when the scope ends, however it ends.
*/
class TextSettingsScope
{
public:
    TextSettingsScope()
    {
        HostExt::GrafPtr port = nullptr;
        HostExt::GetPort (&port);
        HostExt::GetTextSettings (port, &fSaved);
    }

    ~TextSettingsScope()
    {
        HostExt::SetTextSettings (&fSaved);
    }

    TextSettingsScope (const TextSettingsScope&) = delete;
    TextSettingsScope& operator= (const TextSettingsScope&) = delete;

    const HostExt::TextSettings& GetSaved() const noexcept { return fSaved; }

private:
    HostExt::TextSettings fSaved {};
};
