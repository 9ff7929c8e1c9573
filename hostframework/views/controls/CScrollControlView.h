#pragma once

#include "views/controls/CControlView.h"

#include <cstdint>

class CItemListView;

//==============================================================================
/** A control value view whose value is the scroll position of an item list along
    one orientation: its steps are the pages of content the list shows (content
    size over view size, rounded up), and setting its value scrolls the list.

    The value's minimum is the content's start, its maximum the content's end in
    view, and the offset stays within 0 .. content size - view size. Content that
    fits, or a list of no size along the orientation, gives one step at the
    minimum.
*/
class CScrollControlView : public CControlView
{
public:
    static constexpr uint16_t kHorizontal = 1;
    static constexpr uint16_t kVertical = 2;

    CScrollControlView();

    /** Unlinks itself from the list it scrolls, which may outlive it. */
    ~CScrollControlView() override;

    /** Called by an item list as views connect (with the list) and disconnect (null).
        With a list, the steps and value follow its content, whose extent runs from
        its own start: a margin between the list's start and its first item counts
        as content, so the list opens unscrolled. A list or content of negative
        size along the orientation throws -7400.
    */
    void SetScrolledView (CItemListView* view, uint16_t orientation);
    CItemListView* GetScrolledView() const noexcept   { return fScrolledView; }
    uint16_t GetOrientation() const noexcept          { return fOrientation; }

    int32_t GetNumSteps() override;

    /** Scrolls the list to the offset the value stands for, then stores the value. */
    void SetValue (int32_t value) override;

private:
    /** Where the list stands along the orientation. */
    struct Extent
    {
        int32_t contentSize;
        int32_t viewSize;
        int32_t offset;

        /** Whether there is anything to scroll: content larger than a view of some size. */
        bool Scrolls() const noexcept   { return viewSize > 0 && contentSize > viewSize; }
        int32_t MaxOffset() const noexcept   { return contentSize - viewSize; }
    };

    /** The list's frame and its children's union along the orientation. */
    struct Span
    {
        int32_t viewStart, viewEnd, contentStart, contentEnd;
    };

    bool HasExtent() const noexcept;
    Span MeasureSpan() const;
    Extent MeasureExtent() const;

    CItemListView* fScrolledView = nullptr;
    uint16_t fOrientation = 0;
    int32_t fStepCount = 0;
    int32_t fLeadingMargin = 0;
};
