/*
 * Builds views from parsed descriptions and draws their bevelled plates. CreateFromDescription
 * parses an item, calls the factory its kind carries and hands the parser to ReadDescription,
 * which takes the id and the plate settings. Painting picks one row of the colour table from the
 * pressed, highlighted or plain state and draws the bevel as lines around a filled face. Two
 * background patterns are shared through a use count: the constructor and ReadDescription try to
 * take a hold, and the destructor gives it up.
 */
#include "views/base/CCustomView.h"

#include "util/CEngineError.h"
#include "util/ErrorChecks.h"

#include <algorithm>
#include <memory>

namespace
{
    constexpr int16_t kDefaultStyle = 0;

    struct SharedPatterns
    {
        HostExt::PixPatHandle plain = nullptr;
        HostExt::PixPatHandle styled = nullptr;
        int useCount = 0;
    };

    SharedPatterns& shared()
    {
        // Built on first use, so a view made while other static objects are still being set up
        // finds it ready.
        static SharedPatterns patterns;
        return patterns;
    }

    // A word's position is the value its token carries, so the order is fixed: "plate" at 8 and
    // "inversePlate" at 12 must agree with kPlateKeyword and kInversePlateKeyword.
    const char* const keywords[] = {
        "left", "right", "top", "bottom", "center", "default", "reverse", "cyclical", "plate", "normal",
        "clicked", "disabled", "inversePlate", "editable", "horizontal", "vertical", "round", "square", "frame",
        "green", "darkGreen", "red", "darkRed", "blue", "darkBlue", "amber", "darkAmber", "ASCII" };

    // Numbered from 0 again, like the keywords; the token type tells the two apart.
    const char* const functions[] = { "getList", "getString", "shortVersion", "longVersion" };

    /** Highlight numbers 0 to 3 and the plate states they show. */
    constexpr int16_t highlightStates[] = { 2, 5, 3, 6 };

    struct Registration
    {
        Registration() { CCustomView::RegisterStandardKinds(); }
    };

    // Its constructor runs during static initialization and enters the words without a call from
    // elsewhere.
    const Registration registration;

    uint32_t fourCharCode (const SViewToken& token)
    {
        return static_cast<uint32_t> (token.value);
    }
}

// Columns 0 and 1 colour the top and left edges, 2 the face, 3 the line between, 4 and 5 the
// bottom and right edges. An inverse plate swaps 0 with 5 and 1 with 4.
const HostExt::RGBColour CCustomView::kPlateColourTable[kPlateStates][kPlateColours] = {
    { { 0xDDDD, 0xDDDD, 0xDDDD }, { 0xBBBB, 0xBBBB, 0xBBBB }, { 0xAAAA, 0xAAAA, 0xAAAA }, { 0x8888, 0x8888, 0x8888 }, { 0x5555, 0x5555, 0x5555 }, { 0x2222, 0x2222, 0x2222 } },
    { { 0xFFFF, 0xFFFF, 0xFFFF }, { 0xFFFF, 0xFFFF, 0xFFFF }, { 0xEEEE, 0xEEEE, 0xEEEE }, { 0xCCCC, 0xCCCC, 0xCCCC }, { 0x8888, 0x8888, 0x8888 }, { 0x3333, 0x3333, 0x3333 } },
    { { 0xFFFF, 0xCCCC, 0xCCCC }, { 0xFFFF, 0x9999, 0x9999 }, { 0xFFFF, 0x9999, 0x9999 }, { 0xFFFF, 0x6666, 0x6666 }, { 0xFFFF, 0x3333, 0x3333 }, { 0x6666, 0x0000, 0x0000 } },
    { { 0xCCCC, 0xFFFF, 0xCCCC }, { 0xCCCC, 0xFFFF, 0x9999 }, { 0x9999, 0xCCCC, 0x9999 }, { 0x6666, 0x9999, 0x6666 }, { 0x3333, 0x6666, 0x3333 }, { 0x0000, 0x3333, 0x0000 } },
    { { 0xEEEE, 0xEEEE, 0xEEEE }, { 0xEEEE, 0xEEEE, 0xEEEE }, { 0xDDDD, 0xDDDD, 0xDDDD }, { 0xBBBB, 0xBBBB, 0xBBBB }, { 0x7777, 0x7777, 0x7777 }, { 0x3333, 0x3333, 0x3333 } },
    { { 0xFFFF, 0xFFFF, 0xFFFF }, { 0xCCCC, 0xFFFF, 0xFFFF }, { 0x9999, 0xCCCC, 0xFFFF }, { 0x6666, 0x9999, 0xCCCC }, { 0x3333, 0x6666, 0x9999 }, { 0x0000, 0x3333, 0x6666 } },
    { { 0xFFFF, 0xFFFF, 0xCCCC }, { 0xFFFF, 0xFFFF, 0x9999 }, { 0xCCCC, 0xCCCC, 0x6666 }, { 0x9999, 0x9999, 0x3333 }, { 0x6666, 0x6666, 0x0000 }, { 0x3333, 0x3333, 0x0000 } },
};

void CCustomView::RegisterStandardKinds()
{
    for (int32_t i = 0; i < static_cast<int32_t> (std::size (keywords)); ++i)
        RegisterKeyword (keywords[i], EViewTokenType::kKeyword, i);

    for (int32_t i = 0; i < static_cast<int32_t> (std::size (functions)); ++i)
        RegisterKeyword (functions[i], EViewTokenType::kFunction, i);
}

//==============================================================================
CCustomView::CCustomView()
{
    HoldSharedPatterns();
}

CCustomView::~CCustomView()
{
    auto& s = shared();

    // The flag is tested before the count is lowered, because a view that found no pattern was not
    // counted. With two holders, the first to go lowers 2 to 1 and returns; the second reaches 0
    // and disposes of both patterns.
    if (! fHoldsPatterns || --s.useCount > 0)
        return;

    if (s.plain != nullptr)
        HostExt::DisposePixPat (s.plain);

    if (s.styled != nullptr)
        HostExt::DisposePixPat (s.styled);

    // Cleared so that a later view loads the patterns afresh instead of using disposed handles.
    s.plain = s.styled = nullptr;
}

void CCustomView::HoldSharedPatterns()
{
    auto& s = shared();

    // A missing pattern (or resource file) leaves the plate plain; the next view tries again.
    try
    {
        if (s.plain == nullptr)
            s.plain = LoadPattern (kPlainPatternId);

        if (s.styled == nullptr)
            s.styled = LoadPattern (kStyledPatternId);
    }
    catch (const CEngineError&) {}

    // Each view counts once, whenever it first finds the patterns there.
    if (! fHoldsPatterns && (s.plain != nullptr || s.styled != nullptr))
    {
        fHoldsPatterns = true;
        ++s.useCount;
    }
}

int CCustomView::GetSharedPatternUseCount() noexcept
{
    return shared().useCount;
}

//==============================================================================
CCustomView* CCustomView::CreateFromDescription (const SViewItem* item, bool* ok)
{
    // A null item throws out of this method; it is not reported through `ok`.
    ThrowIfNull (item);
    *ok = false;
    CViewDescriptionParser parser (*item);

    if (! parser.Parse())
        return nullptr;

    const auto factory = parser.GetKindToken().factory;
    // This check stands outside the try below, so a kind without a factory reaches the caller as
    // an exception and not as a null view.
    ThrowIfNull (reinterpret_cast<const void*> (factory));
    // Owned here until the release at the end, so a view that refuses its settings is deleted on
    // the way out.
    std::unique_ptr<CCustomView> view (factory());
    ThrowIfNull (view.get());

    // These are set before the virtual ReadDescription runs, so an override can rely on the frame
    // and the source item.
    view->SetClickable ((item->type & SViewItem::kDisabledBit) == 0);
    view->SetFrameRect (item->rect);
    view->SetSourceItem (*item);

    try
    {
        view->ReadDescription (parser);
    }
    catch (const CEngineError&)
    {
        return nullptr;
    }

    *ok = true;
    return view.release();
}

void CCustomView::ReadDescription (CViewDescriptionParser& parser)
{
    // The list must open with a four-character id; the entries after it may come in any order. An
    // id followed by inversePlate and 3 gives a sunk plate of style 3.
    const auto& list = parser.TakeNextList();
    ThrowIfFalse (! list.empty() && list.front().type == EViewTokenType::kFourChar ? 1 : 0);
    SetId (fourCharCode (list.front()));

    for (auto at = list.begin() + 1; at != list.end(); ++at)
    {
        if (at->type == EViewTokenType::kKeyword && at->value == kPlateKeyword)
        {
            fPlate = 1;
        }
        else if (at->type == EViewTokenType::kKeyword && at->value == kInversePlateKeyword)
        {
            fPlate = 1;
            fInversePlate = 1;
        }
        else if (at->type == EViewTokenType::kInteger)
        {
            // A style the colour table does not have is a fault of the description.
            ThrowIfFalse (at->value >= 0 && at->value < kPlateStates ? 1 : 0);
            // A style alone leaves fPlate at 0: no plate is drawn unless plate or inversePlate is
            // given too.
            fPlateStyle = static_cast<uint16_t> (at->value);
        }
        else
        {
            ThrowIfFalse (0);
        }
    }

    HoldSharedPatterns();
}

//==============================================================================
int16_t CCustomView::ClampedStyle (int32_t style) noexcept
{
    // Style -1 becomes 0 and 9 becomes 6, which keeps the index inside the table's seven rows.
    return static_cast<int16_t> (std::clamp<int32_t> (style, 0, kPlateStates - 1));
}

// Leaves fInversePlate as the description set it. Without a port the new values are stored and
// show at the next paint.
void CCustomView::SetPlate (bool on, int16_t style, uint16_t extras)
{
    fPlate = on ? 1 : 0;
    fPlateStyle = static_cast<uint16_t> (ClampedStyle (style));
    fPlateExtras = extras;

    if (GetPort() != nullptr)
        Invalidate (&GetFrameRect());
}

// Pressed wins over highlighted, and highlighted over the view's own style. Highlight number 1
// gives state 5; a number such as 4 lies outside the list and falls through to the style.
int16_t CCustomView::GetPlateState()
{
    if (IsPressed())
        return kPressedState;

    if (IsHighlighted())
    {
        int16_t first = 0, second = 0;
        unsigned char text[256] {};
        GetHighlightInfo (&first, &second, text);

        if (first >= 0 && first < static_cast<int16_t> (std::size (highlightStates)))
            return highlightStates[first];
    }

    return ClampedStyle (fPlateStyle);
}

// Column 2 is the face colour. Views inside the plate that ask their parent for a background get
// this colour.
void CCustomView::GetBackColor (Colour* colour)
{
    if (fPlate == 0)
    {
        CPlugInView::GetBackColor (colour);
        return;
    }

    *colour = kPlateColourTable[ClampedStyle (GetPlateState())][2];
}

HostExt::PixPatHandle CCustomView::GetBackgroundPattern()
{
    if (fPlate == 0)
        return CPlugInView::GetBackgroundPattern();

    // Chosen by the style and not by the current state, so pressing or highlighting changes the
    // colours but keeps the pattern. The answer is null when the pattern did not load.
    return fPlateStyle != kDefaultStyle ? shared().styled : shared().plain;
}

void CCustomView::PaintBackground (const Rect& area)
{
    if (fPlate != 0)
    {
        PaintPlate (area);
        return;
    }

    Rect part {};
    HostExt::SectRect (&area, &GetFrameRect(), &part);
    CPlugInView::PaintBackground (part);
}

//==============================================================================
void CCustomView::PaintPlate (const Rect&)
{
    // GetPlateState is virtual, so its answer is clamped again before it indexes the table.
    const auto& e = kPlateColourTable[ClampedStyle (GetPlateState())];
    const auto& f = GetFrameRect();
    const int l = f.left, t = f.top, r = f.right, b = f.bottom;
    const bool inverse = fInversePlate != 0;

    const auto pen = [] (const Colour& colour) { HostExt::SetForeColour (&colour); };
    const auto move = [] (int h, int v) { HostExt::MoveTo (static_cast<int16_t> (h), static_cast<int16_t> (v)); };
    const auto line = [] (int h, int v) { HostExt::LineTo (static_cast<int16_t> (h), static_cast<int16_t> (v)); };
    // Takes left, top, right, bottom and puts them in the top, left, bottom, right order of Rect.
    const auto rect = [] (int left, int top, int right, int bottom)
    {
        return Rect { static_cast<int16_t> (top), static_cast<int16_t> (left), static_cast<int16_t> (bottom), static_cast<int16_t> (right) };
    };

    Colour saved {};
    HostExt::GetForeColour (&saved);

    pen (e[2]);
    // The wider margin lies on the bottom and right of a raised plate and on the top and left of a
    // sunk one. A raised frame from 0 to 20 has its face from 2 to 17, a sunk one from 3 to 18.
    const auto face = inverse ? rect (l + 3, t + 3, r - 2, b - 2) : rect (l + 2, t + 2, r - 3, b - 3);
    HostExt::PaintRect (&face);

    // The outer left and top edges stop one pixel short of the bottom-left and top-right corners,
    // which the column 3 line fills below.
    pen (inverse ? e[5] : e[0]);
    move (l, b - 2);
    line (l, t);
    line (r - 2, t);

    // DrawRidges uses the pen colour set at that moment, so each direction needs two passes: kinds
    // 0 and 2 here in the outer edge colour, 1 and 3 later in column 3.
    if ((fPlateExtras & kHorizontalRidges) != 0) DrawRidges (0);
    if ((fPlateExtras & kVerticalRidges) != 0)   DrawRidges (2);

    pen (inverse ? e[4] : e[1]);
    move (l + 1, b - 3);
    line (l + 1, t + 1);
    line (r - 3, t + 1);

    // One path joins the bottom-left and top-right corners. On a raised plate it follows the
    // bottom and right of the face, on a sunk one the left and top.
    pen (e[3]);
    move (l, b - 1);
    line (l + 2, b - 3);

    if (inverse)
        line (l + 2, t + 2);
    else
        line (r - 3, b - 3);

    line (r - 3, t + 2);
    line (r - 1, t);

    if ((fPlateExtras & kHorizontalRidges) != 0) DrawRidges (1);
    if ((fPlateExtras & kVerticalRidges) != 0)   DrawRidges (3);

    // The bottom and right edges take the colours opposite to the top and left ones, which makes
    // the plate look raised or sunk.
    pen (inverse ? e[1] : e[4]);
    move (l + 2, b - 2);
    line (r - 2, b - 2);
    line (r - 2, t + 2);

    pen (inverse ? e[0] : e[5]);
    move (l + 1, b - 1);
    line (r - 1, b - 1);
    line (r - 1, t + 1);

    HostExt::SetForeColour (&saved);
}

// Kinds 0 and 1 draw horizontal ridges, 2 and 3 vertical ones, three pixels apart and clear of the
// bevel. A frame 26 high leaves 20 inside, hence 6 ridges; where no ridge fits, the loop does not
// run.
void CCustomView::DrawRidges (int kind)
{
    auto inset = GetFrameRect();
    HostExt::InsetRect (&inset, 3, 3);
    const bool horizontal = kind < 2;
    int h = inset.bottom - inset.top;
    int w = inset.right - inset.left;
    const int count = horizontal ? h / 3 : w / 3;

    // With 20 pixels inside, w becomes 18: kind 0 starts at 1 and ends at 19, the last pixel.
    if (horizontal)
        w -= 2;
    else
        h -= 2;

    const auto move = [] (int dh, int dv) { HostExt::Move (static_cast<int16_t> (dh), static_cast<int16_t> (dv)); };
    const auto line = [] (int dh, int dv) { HostExt::Line (static_cast<int16_t> (dh), static_cast<int16_t> (dv)); };

    HostExt::MoveTo (inset.left, inset.top);

    for (int i = 0; i < count; ++i)
    {
        // The moves are relative, so each case must end at the start of the next ridge. In kind 0
        // the steps across add up to 1 + w - (w + 1) = 0 and those down to 1 - 1 + 3 = 3.
        switch (kind)
        {
            case 0:  move (1, 1); line (w, 0);  line (0, -1); move (-(w + 1), 3); break;
            case 1:  move (0, 1); line (0, -1); line (w, 0);  move (-w, 3);       break;
            case 2:  move (1, 1); line (0, h);  line (-1, 0); move (3, -(h + 1)); break;
            default: move (1, 0); line (-1, 0); line (0, h);  move (3, -h);       break;
        }
    }
}
