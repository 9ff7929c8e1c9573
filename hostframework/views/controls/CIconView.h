#pragma once

#include "views/base/CCustomView.h"

#include <cstdint>

//==============================================================================
/** An icon ('ICON' resource of the plug-in's resource file) plotted into the frame,
    with no background behind it.
*/
class CIconView : public CCustomView
{
public:
    static constexpr int32_t kNoIcon = -1;

    CIconView() = default;
    ~CIconView() override;

    /** Loads icon `id` (kNoIcon: none), giving up the one held; the same id again does
        nothing. A missing icon leaves the view without one.
    */
    void SetIconId (int32_t id);
    int32_t GetIconId() const noexcept            { return fIconId; }
    HostExt::Handle GetIcon() const noexcept      { return fIcon; }

    void PaintContent (const Rect& area) override;

private:
    int32_t fIconId = kNoIcon;
    HostExt::Handle fIcon = nullptr;
};
