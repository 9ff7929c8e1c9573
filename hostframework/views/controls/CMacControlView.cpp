/*
 * Ties the life of a toolbox control to the port its view is attached to. Title, range and value
 * are kept in the view; SetPort has CreateControl make a hidden control from them, and
 * PaintContent then shows or draws it. The setters change only the view's fields, so a control
 * that already exists keeps what it was made with.
 */
#include "views/controls/CMacControlView.h"

#include "util/ErrorChecks.h"
#include "views/controls/DescriptionTokens.h"

#include <cstring>
#include <limits>

namespace
{
    constexpr std::size_t kDescribedElements = 4;

    int16_t shortOf (const SViewToken& token)
    {
        ThrowIfFalse (DescriptionTokens::IsInteger (token) && token.value >= std::numeric_limits<int16_t>::min()
                      && token.value <= std::numeric_limits<int16_t>::max() ? 1 : 0);
        return static_cast<int16_t> (token.value);
    }
}

CMacControlView::~CMacControlView()
{
    DisposeControl();
}

void CMacControlView::ReadDescription (CViewDescriptionParser& parser)
{
    CCustomView::ReadDescription (parser);
    const auto& list = parser.TakeNextList();
    ThrowIfFalse (list.size() == kDescribedElements && DescriptionTokens::IsString (list[0]) ? 1 : 0);

    // All three numbers are checked before any is stored, so a bad one throws with the earlier
    // title and range intact.
    const auto minimum = shortOf (list[1]);
    const auto maximum = shortOf (list[2]);
    const auto value = shortOf (list[3]);
    SetTitle (list[0].text);
    fMinimum = minimum;
    fMaximum = maximum;
    fValue = value;
}

int16_t CMacControlView::GetProcId()
{
    ThrowIfFalse (0);
    return 0;
}

HostExt::ControlHandle CMacControlView::CreateControl()
{
    // One length byte and at most 255 characters fill this exactly.
    unsigned char title[kMaxTitleLength + 1] {};
    GetTitleP (title);
    const auto& frame = GetFrameRect();
    return HostExt::NewControl (HostExt::GetPortWindow (GetPort()), &frame, title, false, fValue, fMinimum, fMaximum,
                                GetProcId(), this);
}

void CMacControlView::SetPort (GrafPtr port)
{
    CCustomView::SetPort (port);

    // A control belongs to the window it was made in: a new port gets a new one.
    DisposeControl();

    if (port == nullptr)
        return;

    fControl = CreateControl();
    ThrowIfNull (fControl);
    // The new control is hidden, so the next paint has to show it.
    fFirstPaint = 1;
}

void CMacControlView::DisposeControl() noexcept
{
    if (fControl != nullptr)
        HostExt::DisposeControl (fControl);

    fControl = nullptr;
}

void CMacControlView::PaintContent (const Rect&)
{
    if (fControl == nullptr)
        return;

    if (fFirstPaint != 0)
    {
        // ShowControl also draws the control, so this pass needs no draw call.
        HostExt::ShowControl (fControl);
        fFirstPaint = 0;
    }
    else
    {
        HostExt::DrawOneControl (fControl);
    }
}

void CMacControlView::OffsetBy (int16_t dh, int16_t dv)
{
    CCustomView::OffsetBy (dh, dv);

    // MoveControl takes a position, not a distance, so the base must offset the frame first.
    if (fControl != nullptr)
        HostExt::MoveControl (fControl, GetFrameRect().left, GetFrameRect().top);
}

void CMacControlView::HandleMouseDown (const EventRecord* event)
{
    if (fControl != nullptr && event != nullptr)
        HostExt::TrackControl (fControl, event->where, nullptr);
}

void CMacControlView::SetTitle (const std::string& title)
{
    fTitle = title.substr (0, kMaxTitleLength);
}

void CMacControlView::SetTitleP (const unsigned char* title)
{
    SetTitle (title != nullptr ? std::string (reinterpret_cast<const char*> (title + 1), title[0]) : std::string());
}

void CMacControlView::GetTitleP (unsigned char* title) const
{
    // "Mix" is written as 3, 'M', 'i', 'x', with no closing zero. The caller provides up to 256
    // bytes; SetTitle's cut keeps the size within the length byte.
    title[0] = static_cast<unsigned char> (fTitle.size());
    std::memcpy (title + 1, fTitle.data(), fTitle.size());
}
