/*
 * Turns a control value into the scroll position of a linked item list, and the list's position
 * into a value. SetScrolledView makes the link: it measures the list's frame and content, fixes
 * the leading margin, and derives the step count and starting value. Each later SetValue measures
 * afresh, since scrolling moves the content, and shifts the list by the difference.
 */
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
CScrollControlView::~CScrollControlView()
{
    if (fScrolledView != nullptr)
        fScrolledView->ForgetScrollControl (this);
}

//==============================================================================
bool CScrollControlView::HasExtent() const noexcept
{
    return fScrolledView != nullptr && (fOrientation == kHorizontal || fOrientation == kVertical);
}

CScrollControlView::Span CScrollControlView::MeasureSpan() const
{
    Rect frame {}, content {};
    fScrolledView->GetFrameRect (&frame);
    fScrolledView->GetContentBounds (&content);

    if (fOrientation == kHorizontal)
        return { frame.left, frame.right, content.left, content.right };

    return { frame.top, frame.bottom, content.top, content.bottom };
}

CScrollControlView::Extent CScrollControlView::MeasureExtent() const
{
    // The margin before the first item belongs to the content: the content's own
    // start lies that far before its first item, and scrolls with it.
    const auto span = MeasureSpan();
    // With the view at 0 to 100, content at 10 to 260 and a margin of 10, the start becomes 0, so
    // the size is 260 and the offset 0.
    const auto contentStart = span.contentStart - fLeadingMargin;
    return { span.contentEnd - contentStart, span.viewEnd - span.viewStart, span.viewStart - contentStart };
}

void CScrollControlView::SetScrolledView (CItemListView* view, uint16_t orientation)
{
    fScrolledView = view;
    fOrientation = orientation;
    fLeadingMargin = 0;

    if (view == nullptr)
        return;

    fStepCount = 1;
    auto value = kControlValueMin;

    if (HasExtent())
    {
        // Content that starts inside the list (a margin) is where scrolling starts;
        // content that starts before it is scrolled already.
        const auto span = MeasureSpan();
        ThrowIfFalse (span.viewEnd >= span.viewStart && span.contentEnd >= span.contentStart ? 1 : 0);
        // Must be set before MeasureExtent, which subtracts it. It is kept from then on, because
        // scrolled content no longer shows where it began.
        fLeadingMargin = std::max (0, span.contentStart - span.viewStart);

        const auto extent = MeasureExtent();

        if (extent.Scrolls())
        {
            // Rounds up: 260 of content in a view of 100 gives 359 / 100 = 3 steps.
            fStepCount = (extent.contentSize + extent.viewSize - 1) / extent.viewSize;
            value = LongToControlValue (extent.offset, 0, extent.MaxOffset());
        }
    }

    // Calls the base directly, so the value is stored without scrolling a list that already stands
    // there.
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
            // Current offset less target: going from 40 to 100 gives -60, which moves the
            // content's start backwards.
            const auto by = toCoordinate (extent.offset - ControlValueToLong (value, 0, extent.MaxOffset()));

            if (fOrientation == kHorizontal)
                fScrolledView->ScrollContent (by, 0);
            else
                fScrolledView->ScrollContent (0, by);
        }
    }

    CControlView::SetValue (value);
}
