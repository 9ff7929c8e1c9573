/*
 * Draws a short text in a box and lets the user edit it in place through a host text-edit record.
 * Painting sets the view's colours and font on the port, lets DrawTextBox choose between host
 * wrapping and its own line drawing, then restores the port. An edit runs from BeginEditing to
 * EndEditing, and fEditRecord being non-null is what marks it as running: keys, clicks and idle
 * time go to the record only then. BeginEditing saves the port's colours in members and EndEditing
 * puts them back, so the two calls must pair up.
 */
#include "views/controls/CStaticTextView.h"

#include "util/ErrorChecks.h"
#include "util/HostQueries.h"
#include "views/controls/ColourScope.h"
#include "views/controls/DescriptionTokens.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>
#include <utility>

namespace
{
    constexpr int16_t kTextInset = 3;
    constexpr int16_t kSourceCopyMode = 1;
    constexpr int16_t kRaisedLineTop = 2;
    constexpr int16_t kEditLineHeight = 11;

    constexpr HostExt::RGBColour kEditText { 0x0000, 0x0000, 0x0000 };
    constexpr HostExt::RGBColour kEditBackground { 0xFFFF, 0xFFFF, 0xFFFF };

    /** Highlight numbers 0 to 3 and the plate states whose colours a pressed text takes. */
    constexpr int16_t highlightStates[] = { 2, 5, 3, 6 };
    constexpr int kHighlightColour = 4;

    constexpr HostExt::RGBColour kStyleOneText { 0x0000, 0x6666, 0xFFFF };
    constexpr HostExt::RGBColour kStyleFourText { 0x0000, 0x0000, 0xAAAA };

    bool isLineBreak (char c)
    {
        return c == '\r' || c == '\n';
    }

    int16_t height (const HostExt::Rect& r)
    {
        return static_cast<int16_t> (r.bottom - r.top);
    }

    int16_t width (const HostExt::Rect& r)
    {
        return static_cast<int16_t> (r.right - r.left);
    }
}

CCustomView* CStaticTextView::Create()
{
    return new (std::nothrow) CStaticTextView();
}

CStaticTextView::~CStaticTextView()
{
    // A view destroyed in mid-edit drops the record without handing its text back.
    if (fEditRecord != nullptr)
        HostExt::TEDispose (fEditRecord);
}

//==============================================================================
void CStaticTextView::ReadDescription (CViewDescriptionParser& parser)
{
    CCustomView::ReadDescription (parser);
    fText.clear();
    fJustification = kJustifyDefault;

    using namespace DescriptionTokens;

    // A token that is neither one of the four keywords nor a string throws. The cut applies after
    // each join, so strings of 200 and 100 characters keep 55 of the second.
    for (const auto& token : parser.TakeNextList())
    {
        if (IsKeyword (token, "left"))
            fJustification = kJustifyLeft;
        else if (IsKeyword (token, "right"))
            fJustification = kJustifyRight;
        else if (IsKeyword (token, "center"))
            fJustification = kJustifyCentre;
        else if (IsKeyword (token, "default"))
            fJustification = kJustifyDefault;
        else if (IsString (token))
            fText = (fText + token.text).substr (0, kMaxTextLength);
        else
            ThrowIfFalse (0);
    }
}

//==============================================================================
void CStaticTextView::SetText (const std::string& text)
{
    // Cut before comparing, so a long text whose first 255 characters match the stored ones counts
    // as unchanged.
    const auto stored = text.substr (0, kMaxTextLength);

    if (stored == fText)
        return;

    fText = stored;

    // Without a port there is nothing to redraw; the text is stored and appears at the next paint.
    if (GetPort() == nullptr)
        return;

    const DrawingBracket bracket (*this, nullptr);
    auto* owner = GetParent() != nullptr ? GetParent() : this;
    owner->Invalidate (&GetFrameRect());
}

void CStaticTextView::SetTextP (const unsigned char* text)
{
    // The first byte is the length and the characters follow it; null stands for an empty text.
    SetText (text != nullptr ? std::string (reinterpret_cast<const char*> (text + 1), text[0]) : std::string());
}

void CStaticTextView::GetTextP (unsigned char* text) const
{
    // The length fits in one byte because both SetText and ReadDescription cut at 255. No
    // terminator is written.
    text[0] = static_cast<unsigned char> (fText.size());
    std::memcpy (text + 1, fText.data(), fText.size());
}

int16_t CStaticTextView::GetFont()      { return 3; }
int16_t CStaticTextView::GetTextSize()  { return 9; }
int16_t CStaticTextView::GetTextFace()  { return 0; }

void CStaticTextView::GetEditRect (Rect* r)
{
    r->top = static_cast<int16_t> (r->top + 3);
    r->bottom = static_cast<int16_t> (r->bottom - 3);
    r->left = static_cast<int16_t> (r->left + 1);
    r->right = static_cast<int16_t> (r->right - 3);

    // A rect from 0 to 20 is now 3 to 17, 14 high, so it moves down by (14 - 11) / 2 + 1 = 2 to 5
    // to 19. The last step then raises the top to 3, leaving the bottom at 19.
    if (height (*r) > kEditLineHeight)
    {
        const auto down = static_cast<int16_t> ((height (*r) - kEditLineHeight) / 2 + 1);
        r->top = static_cast<int16_t> (r->top + down);
        r->bottom = static_cast<int16_t> (r->bottom + down);
    }

    r->top = static_cast<int16_t> (r->top - 2);
}

void CStaticTextView::GetScrapText (std::string* text)
{
    char buffer[kMaxTextLength] {};
    const auto length = HostExt::GetScrapText (buffer, static_cast<int32_t> (sizeof (buffer)));
    text->assign (buffer, static_cast<std::size_t> (length));
}

//==============================================================================
void CStaticTextView::PaintContent (const Rect& area)
{
    PaintBackground (area);
    DrawText (area);
}

void CStaticTextView::DrawText (const Rect&)
{
    auto box = GetFrameRect();
    HostExt::InsetRect (&box, kTextInset, kTextInset);

    // Declared before the colours change, so the port's own colours return even if drawing throws.
    const ColourScope colours;
    Colour pen {}, back {};
    GetForeColor (&pen);
    GetBackColor (&back);
    HostExt::SetForeColour (&pen);
    HostExt::SetBackColour (&back);

    HostExt::TextSettings saved {};
    HostExt::GetTextSettings (GetPort(), &saved);
    // Must be in force before DrawTextBox runs, which measures the port's current font to find the
    // line height.
    const HostExt::TextSettings drawing { GetFont(), GetTextSize(), GetTextFace(), kSourceCopyMode };
    HostExt::SetTextSettings (&drawing);

    // Text settings have no scope object here, so they are put back by hand on both the throwing
    // and the normal path.
    try
    {
        DrawTextBox (fText.data(), static_cast<int16_t> (fText.size()), box, fJustification);
    }
    catch (...)
    {
        HostExt::SetTextSettings (&saved);
        throw;
    }

    HostExt::SetTextSettings (&saved);
}

void CStaticTextView::DrawTextBox (const char* text, int16_t length, const Rect& box, int16_t justification)
{
    HostExt::FontInfo font {};
    HostExt::GetFontInfo (&font);
    const auto lineHeight = static_cast<int16_t> (font.ascent + font.descent + font.leading);

    // A line height of zero or less also goes to the host, which keeps the division below from
    // dividing by zero.
    if (lineHeight <= 0 || height (box) >= lineHeight)
    {
        HostExt::TextBox (text, length, &box, justification);
        return;
    }

    auto line = box;
    line.top = static_cast<int16_t> (line.top - kRaisedLineTop);
    int16_t start = 0;

    for (int lines = height (line) / lineHeight; lines > 0 && start < length; --lines)
    {
        int16_t end = start;

        while (end < length && ! isLineBreak (text[end]))
            ++end;

        line.bottom = static_cast<int16_t> (line.top + lineHeight);
        DrawLine (text + start, static_cast<int16_t> (end - start), line, justification);
        line.top = line.bottom;
        // Steps over one break character, so a carriage return followed by a line feed counts as
        // two breaks with an empty line between. At the end of the text, start reaches length and
        // the loop stops.
        start = static_cast<int16_t> (end < length ? end + 1 : end);
    }
}

void CStaticTextView::DrawLine (const char* text, int16_t length, const Rect& box, int16_t justification)
{
    if (length <= 0)
        return;

    // Measures again after each dropped character, and gives up at one so the length never reaches
    // zero.
    while (HostExt::TextWidth (text, 0, length) > width (box))
    {
        if (length == 1)
            return;

        --length;
    }

    const auto gap = static_cast<int16_t> (width (box) - HostExt::TextWidth (text, 0, length));
    // Centring rounds the left share down: a gap of 7 leaves 3 on the left and 4 on the right.
    const auto leftGap = static_cast<int16_t> (justification == kJustifyRight ? gap : justification == kJustifyCentre ? gap / 2 : 0);
    const auto rightGap = static_cast<int16_t> (gap - leftGap);

    const Rect left { box.top, box.left, box.bottom, static_cast<int16_t> (box.left + leftGap) };
    const Rect right { box.top, static_cast<int16_t> (box.right - rightGap), box.bottom, box.right };

    // Clears the strips beside the text, which the text itself does not cover; a side without a
    // gap has an empty rect and is skipped.
    for (const auto& part : { left, right })
        if (! HostExt::EmptyRect (&part))
            HostExt::EraseRect (&part);

    HostExt::FontInfo font {};
    HostExt::GetFontInfo (&font);
    // The pen sits on the baseline, raised from the bottom by the descent so that descenders stay
    // inside the box.
    HostExt::MoveTo (static_cast<int16_t> (box.left + leftGap), static_cast<int16_t> (box.bottom - font.descent));
    HostExt::DrawText (text, 0, length);
}

void CStaticTextView::GetForeColor (Colour* colour)
{
    auto* parent = GetParent();

    // Being highlighted and pressed outranks the plate style. Once this branch is taken, a
    // highlight number outside 0 to 3 goes straight to the base's colour, not to the style colours
    // below.
    if ((parent == nullptr || parent->IsClickable()) && IsHighlighted() && IsPressed())
    {
        int16_t first = 0, second = 0;
        unsigned char text[256] {};
        GetHighlightInfo (&first, &second, text);

        // The range check guards the table index: number 1, for example, picks plate state 5.
        if (first >= 0 && first < static_cast<int16_t> (std::size (highlightStates)))
        {
            *colour = kPlateColourTable[highlightStates[first]][kHighlightColour];
            return;
        }
    }
    else if (GetPlateStyle() == 1)
    {
        *colour = kStyleOneText;
        return;
    }
    else if (GetPlateStyle() == 4)
    {
        *colour = kStyleFourText;
        return;
    }

    CCustomView::GetForeColor (colour);
}

//==============================================================================
void CStaticTextView::Activate()
{
    SetActiveFlag (true);

    if (fEditRecord != nullptr)
        Invalidate (nullptr);
}

void CStaticTextView::Deactivate()
{
    SetActiveFlag (false);

    if (fEditRecord != nullptr)
        Invalidate (nullptr);
}

bool CStaticTextView::WantsFocus()
{
    return false;
}

void CStaticTextView::BeginEditing()
{
    // A second call during an edit keeps the running record and its text.
    if (fEditRecord != nullptr || GetPort() == nullptr)
        return;

    const DrawingBracket bracket (*this, nullptr);
    // Kept in members, not in a ColourScope, because the colours must outlast this call and return
    // only in EndEditing.
    HostExt::GetForeColour (&fSavedPenColour);
    HostExt::GetBackColour (&fSavedBackColour);
    HostExt::SetForeColour (&kEditText);
    HostExt::SetBackColour (&kEditBackground);

    Rect area {};
    GetVisibleRect (&area);
    GetEditRect (&area);
    fEditRecord = HostExt::TENew (&area, &area);

    // On failure the colours go back before the throw, and the null record leaves the view in its
    // non-editing state.
    if (fEditRecord == nullptr)
    {
        HostExt::SetForeColour (&fSavedPenColour);
        HostExt::SetBackColour (&fSavedBackColour);
        ThrowIfNull (fEditRecord);
    }

    HostExt::TESetAlignment (fJustification, fEditRecord);
    SetPressed (true);
    // Loads the text fully selected, so the first typed character replaces it all.
    ReplaceEditedText (fText);
    HostExt::TEActivate (fEditRecord);
}

void CStaticTextView::ReplaceEditedText (const std::string& text)
{
    HostExt::TESetText (text.data(), static_cast<int32_t> (text.size()), fEditRecord);
    HostExt::TESetSelect (0, static_cast<int32_t> (text.size()), fEditRecord);
}

void CStaticTextView::EndEditing (bool)
{
    if (fEditRecord == nullptr)
        return;

    // The member is cleared first, so whatever the calls below trigger already sees the edit as
    // over.
    auto* record = std::exchange (fEditRecord, nullptr);

    // With no port the edited text is dropped and fText keeps its old value.
    if (GetPort() == nullptr)
    {
        HostExt::TEDispose (record);
        return;
    }

    char edited[kMaxEditedLength] {};
    // Caps the reported length at the buffer's size, so a report of 300 yields 254 and the string
    // below stays within the buffer.
    const auto length = std::min (HostExt::TEGetText (record, edited, kMaxEditedLength), kMaxEditedLength);
    HostExt::TEDispose (record);

    {
        const DrawingBracket bracket (*this, nullptr);
        HostExt::SetForeColour (&fSavedPenColour);
        HostExt::SetBackColour (&fSavedBackColour);
    }

    // The pressed state goes before SetText, so a redraw it causes no longer takes the pressed
    // colours.
    SetPressed (false);
    SetText (std::string (edited, static_cast<std::size_t> (length)));
}

void CStaticTextView::HandleKey (int16_t character, bool* handled)
{
    *handled = false;

    // Outside an edit the key is reported as not handled; during one, every key is taken.
    if (fEditRecord == nullptr)
        return;

    *handled = true;

    // A paste replaces the whole text, not just the selection, and leaves the modified flag clear,
    // where a typed key sets it.
    if ((character == 'V' || character == 'v') && IsKeyDown (kPasteModifierKey))
    {
        std::string pasted;
        GetScrapText (&pasted);
        ReplaceEditedText (pasted.substr (0, kMaxTextLength));
        fModified = 0;
        return;
    }

    HostExt::TEKey (character, fEditRecord);
    fModified = 1;
}

void CStaticTextView::TrackClick (const EventRecord* event, bool)
{
    if (fEditRecord != nullptr)
    {
        // During an edit a click places the insertion point, and with shift it extends the
        // selection.
        HostExt::TEClick (event->where, (event->modifiers & kShiftKey) != 0, fEditRecord);
        return;
    }

    // The click that opens an edit is not passed to the record, so the text stays fully selected.
    if (GetRootView()->IsActive())
        BeginEditing();
}

void CStaticTextView::Idle (int32_t argument)
{
    CCustomView::Idle (argument);

    // Gives the host time to blink the insertion point.
    if (fEditRecord != nullptr)
        HostExt::TEIdle (fEditRecord);
}
