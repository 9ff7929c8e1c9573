/*
 * Maps the control's step to a child by its position and keeps that child pressed. A click only
 * finds the child under the mouse and sets its index as the step; the pressed look changes in
 * UpdateFromControl, which moves fSelected from the old button to the new one. Painting adds
 * nothing but an optional highlight frame, and fHighlightFrameDrawn remembers that one must be
 * cleared later.
 */
#include "views/editors/CRadioGroupControlEditor.h"

#include "util/ErrorChecks.h"

#include "host_extension/HostFigures.h"
#include "host_extension/HostStrings.h"

#include <algorithm>
#include <new>
#include <string>

namespace
{
    // A Pascal string: the octal 017 is the length byte, 15 characters.
    const unsigned char kHighlightOption[] = "\017EnableHighlight";

    /** The frame's colour by the first highlight number; green for any other. */
    constexpr HostExt::RGBColour kHighlightColours[] = {
        { 0xFFFF, 0x0000, 0x0000 }, { 0x0000, 0x0000, 0xAAAA }, { 0x0000, 0xDDDD, 0x0000 }, { 0xFFFF, 0xCCCC, 0x0000 } };
    constexpr int kOtherHighlight = 2;

    bool isHighlightOption (const std::string& text)
    {
        unsigned char option[256] {};
        // The length must fit in one byte, so longer text is cut at 255 characters. The comparison
        // heeds case and accents.
        option[0] = static_cast<unsigned char> (std::min<std::size_t> (text.size(), 255));
        std::copy_n (text.begin(), option[0], option + 1);
        return HostExt::CompareString (option, kHighlightOption, true, true) == 0;
    }
}

//==============================================================================
CRadioGroupControlEditor::CRadioGroupControlEditor() = default;
CRadioGroupControlEditor::~CRadioGroupControlEditor() = default;

CCustomView* CRadioGroupControlEditor::Create()
{
    return new (std::nothrow) CRadioGroupControlEditor();
}

void CRadioGroupControlEditor::ReadDescription (CViewDescriptionParser& parser)
{
    CControlEditor::ReadDescription (parser);

    // The list may be empty or hold several strings; unknown ones are ignored, but a token that is
    // not a string throws.
    for (const auto& token : parser.TakeNextList())
    {
        ThrowIfFalse (token.type == EViewTokenType::kString ? 1 : 0);

        if (isHighlightOption (token.text))
            fHighlightFrame = 1;
    }
}

//==============================================================================
CPlugInView* CRadioGroupControlEditor::GetButton (int32_t index) const
{
    auto* child = GetFirstSubView();

    for (int32_t i = 0; child != nullptr && i < index; ++i)
        child = child->GetNextSibling();

    // A negative index skips the loop with the first child still in hand, so it is refused here.
    return index >= 0 ? child : nullptr;
}

void CRadioGroupControlEditor::UpdateFromControl()
{
    // An unbound group is at step 0 and so shows its first child pressed. A step without a child
    // gives null, which leaves no button pressed.
    auto* button = GetButton (GetStep());

    if (button == fSelected)
        return;

    // The old button is let go before the new one is pressed, so the group does not show two at
    // once.
    if (fSelected != nullptr)
        fSelected->SetPressed (false);

    if (button != nullptr)
        button->SetPressed (true);

    fSelected = button;
}

void CRadioGroupControlEditor::SubViewRemoved (CPlugInView* gone)
{
    // Also covers a removed view that holds the button deeper inside. Otherwise the next update
    // would call SetPressed on a view that has left.
    if (gone->Contains (fSelected))
        fSelected = nullptr;
}

void CRadioGroupControlEditor::Redraw()
{
    UpdateFromControl();
}

void CRadioGroupControlEditor::GetCenter (Point* center)
{
    // Asks for the current step, not fSelected, so the answer is right even before the buttons
    // have been updated.
    auto* button = GetButton (GetStep());

    if (button == nullptr)
    {
        CControlEditor::GetCenter (center);
        return;
    }

    const auto& f = button->GetFrameRect();
    center->v = static_cast<int16_t> ((f.top + f.bottom) / 2);
    center->h = static_cast<int16_t> ((f.left + f.right) / 2);
}

//==============================================================================
void CRadioGroupControlEditor::PaintContent (const Rect&)
{
    if (fHighlightFrame == 0)
        return;

    if (IsHighlighted())
    {
        int16_t first = 0, second = 0;
        unsigned char text[256] {};
        GetHighlightInfo (&first, &second, text);
        const auto& colour = kHighlightColours[first >= 0 && first < 4 ? first : kOtherHighlight];

        Colour saved {};
        HostExt::GetForeColour (&saved);
        HostExt::SetForeColour (&colour);
        HostExt::FrameRect (&GetFrameRect());
        HostExt::SetForeColour (&saved);
        fHighlightFrameDrawn = 1;
    }
    else if (fHighlightFrameDrawn != 0)
    {
        // The flag is cleared before the area is invalidated, so the repaint this causes does not
        // invalidate it again.
        fHighlightFrameDrawn = 0;
        HostExt::InvalWindowRect (HostExt::GetPortWindow (GetPort()), &GetFrameRect());
    }
}

//==============================================================================
void CRadioGroupControlEditor::TrackClick (const EventRecord*, bool simulated)
{
    Rect visible {};
    GetVisibleRect (&visible);

    // A real click is handled once; a simulated one follows the mouse from button to button until
    // the mouse button is up.
    do
    {
        Point m {};
        HostExt::GetMouse (&m);

        if (! HostExt::PtInRect (m, &visible))
            return;

        int32_t index = 0;
        auto* button = GetFirstSubView();

        // Where children overlap, the first sibling wins. The children are walked afresh on each
        // pass, since they may change while the host runs.
        while (button != nullptr && ! HostExt::PtInRect (m, &button->GetFrameRect()))
        {
            button = button->GetNextSibling();
            ++index;
        }

        // A gap between buttons ends the tracking, and so does a child without a step: with 4
        // steps, the fifth child has index 4 and is refused.
        if (button == nullptr || index >= GetNumSteps())
            return;

        // Resting on the selected button must not set the same step over and over.
        if (button != fSelected)
        {
            SetStep (index);
            YieldToHost();
        }
    }
    while (simulated && HostExt::StillDown());
}
