/*
 * Each view owns one detached icon handle: SetIconId swaps it, PaintContent plots it and the
 * destructor disposes of it.
 */
#include "views/controls/CIconView.h"

#include "abi/FourCharCode.h"
#include "util/PlugInResourceFile.h"

#include "host_extension/HostControls.h"

#include <limits>

namespace
{
    constexpr uint32_t kIconType = static_cast<uint32_t> (FourCC ("ICON"));
}

CIconView::~CIconView()
{
    if (fIcon != nullptr)
        HostExt::DisposeHandle (fIcon);
}

void CIconView::SetIconId (int32_t id)
{
    if (id == fIconId)
        return;

    if (fIcon != nullptr)
        HostExt::DisposeHandle (fIcon);

    // Cleared before the range test, because an id that skips the load would otherwise leave the
    // disposed handle to be plotted.
    fIcon = nullptr;
    fIconId = id;

    // Resource ids are 16-bit: a wider id names no icon.
    if (id != kNoIcon && id >= std::numeric_limits<int16_t>::min() && id <= std::numeric_limits<int16_t>::max())
        fIcon = GetDetachedPlugInResource (kIconType, static_cast<int16_t> (id));
}

void CIconView::PaintContent (const Rect&)
{
    if (fIcon != nullptr)
        HostExt::PlotIcon (&GetFrameRect(), fIcon);
}
