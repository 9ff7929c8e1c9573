/*
 * Checks a text view through the calls it leaves in a simulated host: what it draws, where its
 * text goes, which pen colour it picks and how an edit record opens and closes. Plain tests build
 * a view, attach a port, empty the call log and compare what the next change draws. The editing
 * tests share a fixture in which a clickable field sits inside a root view, and send most events
 * through that root. A port must be attached before anything is drawn, and it is detached again
 * before the root goes away.
 */
#include "views/controls/CStaticTextView.h"

#include "ThrownStatus.h"
#include "ViewTestSupport.h"

#include <cstring>

namespace
{
    using Calls = std::vector<std::string>;

    /** A text view that takes the focus, as an editable field does. */
    class EditableText : public CStaticTextView
    {
    public:
        bool WantsFocus() override { return true; }
    };

    class CStaticTextViewTest : public ViewTest
    {
    protected:
        /** What the view draws of its text in a frame `width` + 6 wide and `height` + 6 high. */
        static Calls DrawnText (const std::string& text, int16_t width, int16_t height, int16_t justification)
        {
            // A new view for each call keeps one case's text and justification out of the next.
            CStaticTextView view;
            // The extra 6 is the inset of 3 on both sides, so the text box comes out exactly
            // `width` by `height`: with 61 and 10 it runs from 13 to 23 down and from 23 to 84
            // across.
            view.SetFrameRect ({ 10, 20, static_cast<int16_t> (16 + height), static_cast<int16_t> (26 + width) });
            view.SetText (text);
            view.SetJustification (justification);
            view.SetPort (NewWindowPort ("port"));
            // Attaching the port may already have drawn something, so the log is emptied to leave
            // just the calls of the redraw below.
            HostDrawingSimulation::TakeCalls();
            view.Invalidate (nullptr);
            // The text's own gaps are erased from the raised top edge, 11, so this filter keeps
            // them and passes over erasing that starts at another height.
            return TakeCalls ({ "DrawText", "TextBox", "EraseRect 11" });
        }
    };

    //==============================================================================
    /** Text boxes start at (13, 23): the frame inset by 3. One-line boxes (10 or 11
        high, raised by 2) are drawn line by line, cut from the end until they fit.
    */
    TEST_F (CStaticTextViewTest, ALineIsCutUntilItFitsAndItsGapPlacedByTheJustification)
    {
        const std::string grey = " colour 8888 8888 8888 pattern 0";
        // A character is 6 wide here, so "Hello" takes 30 of 61 and leaves 31. Centred, 15 of that
        // go to the left (23 to 38) and 16 to the right (68 to 84). In a width of 40, "Longer"
        // takes 36 and the space after it would need 42, so the cut falls there and 4 are erased.
        // "W" does not fit in 5, and then no gap is erased either.
        const struct { std::string text; int16_t width; int16_t justification; Calls drawn; } cases[] = {
            { "Hello", 61, CStaticTextView::kJustifyCentre,
              { "EraseRect 11 23 23 38" + grey, "EraseRect 11 68 23 84" + grey, "DrawText Hello at 38 20" } },
            { "Hello", 61, CStaticTextView::kJustifyRight, { "EraseRect 11 23 23 54" + grey, "DrawText Hello at 54 20" } },
            { "Hello", 61, CStaticTextView::kJustifyLeft, { "EraseRect 11 53 23 84" + grey, "DrawText Hello at 23 20" } },
            { "Hello", 30, CStaticTextView::kJustifyDefault, { "DrawText Hello at 23 20" } },
            { "Longer text", 40, CStaticTextView::kJustifyDefault, { "EraseRect 11 59 23 63" + grey, "DrawText Longer at 23 20" } },
            { "W", 5, CStaticTextView::kJustifyDefault, {} },
            { "ab\ncd", 12, CStaticTextView::kJustifyDefault, { "DrawText ab at 23 20" } },
        };

        for (const auto& c : cases)
            EXPECT_EQ (DrawnText (c.text, c.width, 10, c.justification), c.drawn) << c.text << " in " << c.width;

        EXPECT_EQ (DrawnText ("Hi", 30, 9, 0), Calls {}) << "raised by 2, 11 high: no whole line";
        // One line takes 12, from 11 to 23. This box reaches down to 24, yet the erased gap still
        // ends at 23, with the line and not with the box.
        const Calls twelveHigh { "EraseRect 11 35 23 53" + grey, "DrawText Hi at 23 20" };
        EXPECT_EQ (DrawnText ("Hi", 30, 11, 0), twelveHigh);
    }

    TEST_F (CStaticTextViewTest, ABoxThatHoldsALineIsWrappedByTheHost)
    {
        // At 24 high the top stays at 13 instead of being raised, the text is passed on uncut, and
        // the justification goes to the host as it is.
        EXPECT_EQ (DrawnText ("A long text that wraps", 50, 24, CStaticTextView::kJustifyRight),
                   Calls { "TextBox 13 23 37 73 justification -1 A long text that wraps" });
    }

    TEST_F (CStaticTextViewTest, TheEditRectIsInsetAndCentredOnOneLine)
    {
        // The frame is inset by 3, then top and left move out by 2. What the height then exceeds a
        // 12 high line by is halved and added to top and bottom. For the last case 13 to 47
        // becomes 11 to 47, which is 36 high, so (36 - 12) / 2 = 12 gives 23 to 59. The third case
        // is 10 high after raising, less than a line, and is not moved up.
        const struct { HostExt::Rect in; HostExt::Rect out; } cases[] = {
            { { 0, 0, 20, 100 }, { 3, 1, 19, 97 } },   // 14 high: moved down by 2
            { { 0, 0, 17, 50 },  { 1, 1, 14, 47 } },   // 11 high: only the top raised
            { { 0, 0, 14, 50 },  { 1, 1, 11, 47 } },
            { { 10, 10, 50, 60 }, { 23, 11, 59, 57 } } // 34 high: moved down by 12
        };

        CStaticTextView view;

        for (const auto& c : cases)
        {
            // GetEditRect changes the rectangle it is given, so it works on a copy of the constant
            // case.
            auto r = c.in;
            view.GetEditRect (&r);
            EXPECT_EQ ((std::vector<int16_t> { r.top, r.left, r.bottom, r.right }),
                       (std::vector<int16_t> { c.out.top, c.out.left, c.out.bottom, c.out.right }));
        }
    }

    TEST_F (CStaticTextViewTest, TheDescriptionSetsTextAndJustificationOrIsRefused)
    {
        // The two strings are joined although a justification word stands between them, so words
        // and strings may be mixed in the list.
        auto view = Describe ("!StaticText(('stxt') (\"Gain\" center \" (dB)\"))");
        auto* text = dynamic_cast<CStaticTextView*> (view.get());
        ASSERT_NE (text, nullptr);
        EXPECT_EQ (text->GetText(), "Gain (dB)");
        EXPECT_EQ (text->GetJustification(), CStaticTextView::kJustifyCentre);

        // A number, an unknown word and a missing list each refuse the whole view, even where a
        // valid word such as `left` came first.
        EXPECT_EQ (Describe ("!StaticText(('stxt') (left 5))"), nullptr);
        EXPECT_EQ (Describe ("!StaticText(('stxt') (top))"), nullptr);
        EXPECT_EQ (Describe ("!StaticText(('stxt'))"), nullptr);

        view = Describe ("!StaticText(('stxt') (right))");
        // Assigning to `view` destroyed the first view, so the old pointer must be fetched anew
        // before it is used.
        text = dynamic_cast<CStaticTextView*> (view.get());
        ASSERT_NE (text, nullptr);
        EXPECT_EQ (text->GetText(), "");
        EXPECT_EQ (text->GetJustification(), CStaticTextView::kJustifyRight);
    }

    TEST_F (CStaticTextViewTest, ANewTextRedrawsTheParentOnceAndTheSameTextNothing)
    {
        CPlugInView root;
        root.SetFrameRect ({ 0, 0, 100, 200 });
        // Made with new and handed to the root; the test never deletes it itself.
        auto* text = new CStaticTextView();
        text->SetFrameRect ({ 10, 20, 30, 120 });
        root.AddSubView (text, false);

        text->SetText ("Off");
        EXPECT_TRUE (HostDrawingSimulation::TakeCalls().empty()) << "no port, no drawing";

        // Text set without a port must still be stored: the same "Off" set again after this line
        // counts as no change and draws nothing.
        root.SetPort (NewWindowPort ("port"));
        HostDrawingSimulation::TakeCalls();
        text->SetText ("Off");
        EXPECT_TRUE (HostDrawingSimulation::TakeCalls().empty());

        text->SetText ("On");
        // The single entry proves one redraw. The box is the frame inset by 3, and at 14 high it
        // is already left to the host to wrap.
        EXPECT_EQ (TakeCalls ({ "DrawText", "TextBox" }), Calls { "TextBox 13 23 27 117 justification 0 On" });
        root.SetPort (nullptr);
    }

    /** The length byte says how long a text is, also when it holds a zero byte. */
    TEST_F (CStaticTextViewTest, LengthPrefixedTextsGoInAndOutWhole)
    {
        CStaticTextView view;
        // The length byte is 4, so the text is a, zero, b, c. Reading on to the terminator would
        // bring in LEFT OUT, and stopping at the zero byte would give just "a".
        const unsigned char held[] = "\004a\0bcLEFT OUT";
        view.SetTextP (held);
        EXPECT_EQ (view.GetText(), std::string ("a\0bc", 4));

        unsigned char out[256] {};
        // The filler shows how far GetTextP writes: the byte after the length and the four
        // characters must still be 0xEE.
        std::memset (out, 0xEE, sizeof (out));
        view.GetTextP (out);
        EXPECT_EQ (std::string (reinterpret_cast<const char*> (out), 6), std::string ("\004a\0bc\xEE", 6));

        // 255 is the most a length byte can say, and with that byte in front the text fills the
        // 256 byte buffer exactly.
        const std::string longest (255, 'x');
        view.SetText (longest);
        view.GetTextP (out);
        EXPECT_EQ (out[0], 255);
        EXPECT_EQ (std::string (reinterpret_cast<const char*> (out + 1), 255), longest);

        // A null pointer is taken as an empty text and clears the long one set before.
        view.SetTextP (nullptr);
        EXPECT_EQ (view.GetText(), "");
    }

    /** A parent that shows a highlight with the given first number. */
    class HighlightedParent : public CPlugInView
    {
    public:
        bool IsHighlighted() override { return true; }

        void GetHighlightInfo (int16_t* first, int16_t* second, unsigned char* text) override
        {
            *first = highlight;
            *second = 0;
            text[0] = 0;
        }

        int16_t highlight = 0;
    };

    TEST_F (CStaticTextViewTest, ThePenColourFollowsAPressedHighlightThenThePlateStyle)
    {
        const HostExt::RGBColour plain { 0x0000, 0x0000, 0x2222 };
        const HostExt::RGBColour pressed { 0x0000, 0x6666, 0xFFFF };
        // The parent's highlight number counts when the text is pressed and the parent is
        // clickable: 1 and 3 pick a row of the plate table, while 7 falls back to the pressed
        // colour. A parent that takes no clicks gives the pressed colour even with number 1. When
        // the text is not pressed, the style number after 'stxt' decides, and style 2 has no
        // colour of its own.
        const struct { const char* name; bool clickableParent; bool isPressed; int16_t highlight; const char* description; HostExt::RGBColour colour; } cases[] = {
            { "highlight 1: plate state 5", true, true, 1, "!StaticText(('stxt') ())", CCustomView::kPlateColourTable[5][4] },
            { "highlight 3: plate state 6", true, true, 3, "!StaticText(('stxt') ())", CCustomView::kPlateColourTable[6][4] },
            { "another highlight number", true, true, 7, "!StaticText(('stxt') ())", pressed },
            { "not pressed", true, false, 1, "!StaticText(('stxt') ())", plain },
            { "parent takes no clicks", false, true, 1, "!StaticText(('stxt') ())", pressed },
            { "style 1", true, false, 1, "!StaticText(('stxt' 1) ())", { 0x0000, 0x6666, 0xFFFF } },
            { "style 4", true, false, 1, "!StaticText(('stxt' 4) ())", { 0x0000, 0x0000, 0xAAAA } },
            { "style 2", true, false, 1, "!StaticText(('stxt' 2) ())", plain },
        };

        for (const auto& c : cases)
        {
            HighlightedParent parent;
            parent.highlight = c.highlight;
            parent.SetClickable (c.clickableParent);
            // The pointer is released because the view goes into the parent, which is made anew
            // for each case.
            auto* text = Describe (c.description).release();
            ASSERT_NE (text, nullptr);
            parent.AddSubView (text, false);
            text->SetPressed (c.isPressed);

            HostExt::RGBColour colour {};
            text->GetForeColor (&colour);
            EXPECT_EQ ((std::vector<uint16_t> { colour.red, colour.green, colour.blue }),
                       (std::vector<uint16_t> { c.colour.red, c.colour.green, c.colour.blue })) << c.name;
        }
    }

    //==============================================================================
    class CStaticTextEditingTest : public CStaticTextViewTest
    {
    protected:
        void SetUp() override
        {
            CStaticTextViewTest::SetUp();
            root.SetFrameRect ({ 0, 0, 100, 200 });
            root.SetClickable (true);
            field = new EditableText();
            field->SetFrameRect ({ 10, 20, 30, 120 });
            field->SetClickable (true);
            field->SetText ("Gain");
            root.AddSubView (field, false);
            port = NewWindowPort ("port");
            root.SetPort (port);
            root.Activate();
            // Makes the port current before its colours are set. Both differ from the black and
            // white used while editing, so a later check can tell restored colours from ones left
            // behind.
            HostExt::SetPort (port);
            HostExt::SetForeColour (&kPortPen);
            HostExt::SetBackColour (&kPortBack);
        }

        static constexpr HostExt::RGBColour kPortPen { 0x1111, 0x2222, 0x3333 };
        static constexpr HostExt::RGBColour kPortBack { 0x4444, 0x5555, 0x6666 };

        void TearDown() override
        {
            // A test may end with a record still open. Detaching the port closes it while the
            // field and the simulated host still exist.
            root.SetPort (nullptr);
            CStaticTextViewTest::TearDown();
        }

        void Click (HostExt::Point where, uint16_t modifiers = 0)
        {
            const HostExt::EventRecord event { 1, 0, 0, where, modifiers };
            // Starts at the root, so the click has to find its way to the field by position, as a
            // real one does.
            root.HandleMouseDownAt (&event);
        }

        bool Key (int16_t character)
        {
            // Starts as false, so a true result can come only from the field having taken the key.
            bool handled = false;
            field->HandleKey (character, &handled);
            return handled;
        }

        HostTextEditSimulation::RecordState Record() const
        {
            HostTextEditSimulation::RecordState state {};
            // EXPECT and not ASSERT, since ASSERT needs a function that returns void. If the
            // lookup fails, the zeroed state is returned and the checks on it fail in turn.
            EXPECT_TRUE (HostTextEditSimulation::GetRecordState (field->GetEditRecord(), &state));
            return state;
        }

        CPlugInView root;
        EditableText* field = nullptr;
        HostExt::GrafPtr port = nullptr;
    };

    TEST_F (CStaticTextEditingTest, AClickOpensARecordOverTheEditRectThatTakesKeysAndHandsTheTextBack)
    {
        EXPECT_FALSE (Key ('x')) << "no record, no key";

        Click ({ 15, 30 });
        ASSERT_NE (field->GetEditRecord(), nullptr);
        auto record = Record();
        // From the frame 10, 20, 30, 120: inset to 13, 23, 27, 117, top and left moved out to 11
        // and 21, then 16 - 12 leaves a shift of 2 down, to 13 and 29.
        EXPECT_EQ ((std::vector<int16_t> { record.destination.top, record.destination.left, record.destination.bottom, record.destination.right }),
                   (std::vector<int16_t> { 13, 21, 29, 117 }));
        EXPECT_EQ (record.text, "Gain");
        // The whole text is selected on opening, which is why the keys typed below replace "Gain"
        // instead of adding to it.
        EXPECT_EQ (record.selectionStart, 0);
        EXPECT_EQ (record.selectionEnd, 4);
        EXPECT_TRUE (record.active);
        EXPECT_TRUE (field->IsPressed());
        EXPECT_EQ (HostDrawingSimulation::GetForeColour (port).red, 0x0000);
        EXPECT_EQ (HostDrawingSimulation::GetBackColour (port).red, 0xFFFF);

        EXPECT_TRUE (Key ('-'));
        EXPECT_TRUE (Key ('6'));
        EXPECT_TRUE (field->IsModified());
        // The record's left edge is 21 and a character is 6 wide, so this point lies just after
        // the first character.
        Click ({ 15, 21 + 6 * 1 }, CPlugInView::kShiftKey);
        EXPECT_EQ (Record().selectionEnd, 1) << "shift-click extends the selection";

        root.Idle (0);
        EXPECT_EQ (Record().blinks, 1);

        bool handled = false;
        // Return goes through the root and not through Key, so this also covers the way from the
        // root to the field being edited.
        const HostExt::EventRecord returnKey { 3, '\r', 0, {}, 0 };
        root.HandleKeyDown (&returnKey, &handled);
        EXPECT_EQ (field->GetEditRecord(), nullptr);
        EXPECT_EQ (HostTextEditSimulation::GetLiveRecordCount(), 0u);
        EXPECT_EQ (field->GetText(), "-6");
        EXPECT_FALSE (field->IsPressed());
        EXPECT_EQ (HostDrawingSimulation::GetForeColour (port).red, kPortPen.red);
        EXPECT_EQ (HostDrawingSimulation::GetBackColour (port).red, kPortBack.red) << "the port's own colours are back";
    }

    TEST_F (CStaticTextEditingTest, CommandVPastesTheClipboardAsTheNewText)
    {
        HostTextEditSimulation::SetScrapText ("-12.5");
        Click ({ 15, 30 });
        // Typing first leaves an "x" in the record, so the check below shows that pasting replaces
        // the text and also clears the modified state.
        EXPECT_TRUE (Key ('x'));
        // HandleKey is given a character without modifiers, so the field has to ask the host
        // whether the modifier key is down.
        HostExtensionSimulation::SetKeyDown (CStaticTextView::kPasteModifierKey, true);
        EXPECT_TRUE (Key ('v'));
        EXPECT_EQ (Record().text, "-12.5");
        EXPECT_FALSE (field->IsModified());
    }

    TEST_F (CStaticTextEditingTest, DetachingThePortOrAFailedRecordLeavesNoRecordBehind)
    {
        Click ({ 15, 30 });
        EXPECT_EQ (HostTextEditSimulation::GetLiveRecordCount(), 1u);
        // The port is taken from the root and not from the field, so the parent has to pass the
        // change on for the record to be closed.
        root.SetPort (nullptr);
        EXPECT_EQ (HostTextEditSimulation::GetLiveRecordCount(), 0u);
        EXPECT_EQ (field->GetText(), "Gain");

        root.SetPort (port);
        // Sets a known pen again, so that the check after the failure does not depend on what the
        // first editing session left.
        HostExt::SetForeColour (&kPortPen);
        HostTextEditSimulation::SetCreationFails (true);
        EXPECT_EQ (ThrownStatus ([this] { field->BeginEditing(); }), -7053);
        EXPECT_EQ (field->GetEditRecord(), nullptr);
        // The failure comes after drawing has been set up, so BeginEditing must undo that on its
        // way out: a depth other than 0 or a changed pen would carry over into later drawing.
        EXPECT_EQ (field->GetDrawingDepth(), 0);
        EXPECT_EQ (HostDrawingSimulation::GetForeColour (port).red, kPortPen.red);
    }
}
