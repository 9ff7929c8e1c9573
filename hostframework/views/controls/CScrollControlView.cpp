#include "views/controls/CScrollControlView.h"

#include "views/controls/CItemListView.h"

#include "util/ControlValueConversions.h"
#include "util/ErrorChecks.h"

#include <algorithm>

namespace
{
    int16_t toCoordinate (int32_t distance) noexcept
    {
        return static_cast<int16_t> (std::clamp<int32_t> (distance, INT16_MIN, INT16_MAX));
    }
}

CScrollControlView::CScrollControlView() = default;
CScrollControlView::~CScrollControlView() = default;

//==============================================================================
bool CScrollControlView::HasExtent() const noexcept
{
    return fScrolledView != nullptr && (fOrientation == kHorizontal || fOrientation == kVertical);
}

CScrollControlView::Extent CScrollControlView::MeasureExtent() const
{
    Rect frame {}, content {};
    fScrolledView->GetFrameRect (&frame);
    fScrolledView->GetContentBounds (&content);

    if (fOrientation == kHorizontal)
        return { content.right - content.left, frame.right - frame.left, frame.left - content.left };

    return { content.bottom - content.top, frame.bottom - frame.top, frame.top - content.top };
}

void CScrollControlView::SetScrolledView (CItemListView* view, uint16_t orientation)
{
    fScrolledView = view;
    fOrientation = orientation;

    if (view == nullptr)
        return;

    fStepCount = 1;
    auto value = kControlValueMin;

    if (HasExtent())
    {
        const auto extent = MeasureExtent();
        ThrowIfFalse (extent.offset >= 0 ? 1 : 0);

        if (extent.Scrolls())
        {
            fStepCount = (extent.contentSize + extent.viewSize - 1) / extent.viewSize;
            value = LongToControlValue (extent.offset, 0, extent.MaxOffset());
        }
    }

    CControlView::SetValue (value);
}

int32_t CScrollControlView::GetNumSteps()
{
    return fStepCount;
}

void CScrollControlView::SetValue (int32_t value)
{
    if (HasExtent())
    {
        const auto extent = MeasureExtent();

        if (extent.Scrolls())
        {
            const auto by = toCoordinate (extent.offset - ControlValueToLong (value, 0, extent.MaxOffset()));

            if (fOrientation == kHorizontal)
                fScrolledView->ScrollContent (by, 0);
            else
                fScrolledView->ScrollContent (0, by);
        }
    }

    CControlView::SetValue (value);
}
