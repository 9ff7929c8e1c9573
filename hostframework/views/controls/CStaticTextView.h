#pragma once

#include "views/base/CCustomView.h"

#include "host_extension/HostTextEdit.h"

#include <cstdint>
#include <string>

//==============================================================================
/** A text in a box (kind "StaticText"): one line cut from its end until it fits and
    justified, or wrapped by the host when the box holds a whole line.

    A class that wants the keyboard focus edits the text through the host's
    text-edit record: the record exists only between BeginEditing and EndEditing,
    draws black on white, and hands its text back to SetText when the edit ends.
*/
class CStaticTextView : public CCustomView
{
public:
    static constexpr int16_t kJustifyLeft = -2;
    static constexpr int16_t kJustifyRight = -1;
    static constexpr int16_t kJustifyCentre = 1;
    static constexpr int16_t kJustifyDefault = 0;

    static constexpr std::size_t kMaxTextLength = 255;

    /** How many characters an edit hands back. */
    static constexpr int32_t kMaxEditedLength = 254;

    /** The key whose press turns 'V' into a paste. */
    static constexpr int32_t kPasteModifierKey = 58;

    static CCustomView* Create();

    CStaticTextView() = default;
    ~CStaticTextView() override;

    /** After the base's list: "left", "right", "center", "default" and strings, which
        append to the text.
    */
    void ReadDescription (CViewDescriptionParser& parser) override;

    /** Stores the text (cut at 255 characters) and redraws the view; the same text
        again does nothing.
    */
    void SetText (const std::string& text);
    void SetTextP (const unsigned char* text);
    const std::string& GetText() const noexcept { return fText; }

    /** Copies the text length-prefixed into 256 bytes. */
    void GetTextP (unsigned char* text) const;

    void SetJustification (int16_t justification) noexcept  { fJustification = justification; }
    int16_t GetJustification() const noexcept               { return fJustification; }

    bool IsModified() const noexcept                        { return fModified != 0; }
    HostExt::TEHandle GetEditRecord() const noexcept        { return fEditRecord; }

    /** The host's font identifiers to draw with. */
    virtual int16_t GetFont();
    virtual int16_t GetTextSize();
    virtual int16_t GetTextFace();

    /** Turns a visible rect into the rect the edit record draws in. */
    virtual void GetEditRect (Rect* rect);

    /** The host clipboard's text. */
    virtual void GetScrapText (std::string* text);

    /** Draws the text in the frame inset by 3, in the view's colours and font. */
    virtual void DrawText (const Rect& area);

    /** Draws `length` characters of `text` into `box`: wrapped by the host when the
        box holds a line, else line by line, each cut to fit.
    */
    virtual void DrawTextBox (const char* text, int16_t length, const Rect& box, int16_t justification);

    void PaintContent (const Rect& area) override;
    void GetForeColor (Colour* colour) override;
    void Activate() override;
    void Deactivate() override;
    bool WantsFocus() override;
    void BeginEditing() override;
    void EndEditing (bool accept) override;
    void HandleKey (int16_t character, bool* handled) override;
    void TrackClick (const EventRecord* event, bool simulated) override;
    void Idle (int32_t argument) override;

protected:
    /** Draws one line into `box`, dropping characters from its end until it fits; a
        single character that does not fit is not drawn.
    */
    void DrawLine (const char* text, int16_t length, const Rect& box, int16_t justification);

private:
    void ReplaceEditedText (const std::string& text);

    uint8_t fModified = 0;
    HostExt::TEHandle fEditRecord = nullptr;
    std::string fText;
    int16_t fJustification = kJustifyDefault;
    Colour fSavedPenColour {};
    Colour fSavedBackColour {};
};
