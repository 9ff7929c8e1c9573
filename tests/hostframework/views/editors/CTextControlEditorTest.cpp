/*
 * Drives a text editor bound to a five-step control through clicks and key presses, and checks
 * when typed text reaches the control and what the text view shows afterwards. A click sent to the
 * root opens an edit record in the editor, keys change its text, and return or escape closes it.
 * The control keeps a list of the texts it was asked to convert, which tells an edit that was
 * dropped from one that was refused. Tests that loop over cases call SetUp themselves to start
 * from a new tree.
 */
#include "views/editors/CTextControlEditor.h"

#include "views/controls/CControlView.h"
#include "views/controls/CStaticTextView.h"

#include "EditorTestSupport.h"

#include "host_extension/HostTextEditSimulation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace EditorTest;

namespace
{
    constexpr int16_t kReturn = 13;
    constexpr int16_t kEscape = 27;
    constexpr int16_t kBackspace = 8;

    /** A control of five steps shown as their numbers; digits and backspace are its
        keys, and it takes a number of a step, noting each text it converts.
    */
    class CStepsView : public CControlView
    {
    public:
        CStepsView()
        {
            SetNumSteps (5);
            SetId (code ("valu"));
        }

        void GetValueString (int32_t value, unsigned char* text, int32_t) override
        {
            // The text goes out with its length in the first byte and no terminator: step 3
            // becomes the bytes 1 and '3'.
            const auto shown = std::to_string (ValueToStep (value));
            text[0] = static_cast<unsigned char> (shown.size());
            std::copy (shown.begin(), shown.end(), text + 1);
        }

        int32_t ConvertStringToValue (const char* text, int32_t* value) override
        {
            // Noted before the range check, so a refused text such as "9" is listed too.
            converted.emplace_back (text);
            // A text without digits reads as 0, which is a valid step. An emptied edit must
            // therefore not get this far, or it would set step 0.
            const auto step = std::atoi (text);

            if (step < 0 || step >= GetNumSteps())
                return -1;

            *value = StepToValue (step);
            return 0;
        }

        // Return, escape and the arrows are not among these keys, so the editor has to deal with
        // them before it asks the control.
        void IsKeyValid (char key, bool* valid) override
        {
            *valid = (key >= '0' && key <= '9') || key == kBackspace;
        }

        std::vector<std::string> converted;
    };

    class CTextControlEditorTest : public EditorFixture
    {
    protected:
        void SetUp() override
        {
            EditorFixture::SetUp();
            HostTextEditSimulation::Reset();
            root = std::make_unique<CCustomView>();
            root->SetFrameRect ({ 0, 0, 100, 200 });
            control = new CStepsView();
            root->AddSubView (control, false);
        }

        CTextControlEditor* addEditor (const std::string& options, bool withText = true)
        {
            auto editor = describe<CTextControlEditor> ("!TextEditor(('edit') (" + options + "))", { 10, 10, 30, 90 });
            auto* raw = editor.release();

            if (withText)
            {
                textView = new CStaticTextView();
                textView->SetId (code ("text"));
                // Two units smaller than the editor on all sides, so that a test can see the
                // editor stretch it to its own frame.
                textView->SetFrameRect ({ 12, 12, 28, 88 });
                raw->AddSubView (textView, false);
            }

            root->AddSubView (raw, false);
            root->ConnectViews();
            // The port and the activation come after the tree is complete and connected, as a
            // click may open an edit straight away and that edit draws in the port.
            root->SetPort (HostDrawingSimulation::NewPort ("port"));
            root->Activate();
            return raw;
        }

        // The click enters at the root, so finding the view and giving it the focus are tested as
        // well. The point lies inside the editor's frame of 10 10 30 90.
        void clickOn (CTextControlEditor*)
        {
            const auto event = click ({ 20, 50 });
            root->HandleMouseDownAt (&event);
        }

        // Tells whether a view took the key. The key goes to the root, so it reaches the editor
        // only through the focus.
        bool key (int16_t character)
        {
            const HostExt::EventRecord event { 3, static_cast<uint32_t> (character), 0, {}, 0 };
            bool handled = false;
            root->HandleKeyDown (&event, &handled);
            return handled;
        }

        void type (const std::string& keys)
        {
            for (const auto c : keys)
                key (c);
        }

        std::unique_ptr<CCustomView> root;
        CStepsView* control = nullptr;
        CStaticTextView* textView = nullptr;
    };
}

TEST_F (CTextControlEditorTest, TheTextViewTakesTheFrameAndShowsTheValue)
{
    auto* editor = addEditor ("'valu'");
    EXPECT_EQ (editor->GetTextView(), textView);
    EXPECT_EQ (text (textView->GetFrameRect()), "10 10 30 90");
    EXPECT_EQ (textView->GetText(), "0");

    control->SetStep (3);
    control->NotifyEditors();
    EXPECT_EQ (textView->GetText(), "3");
    EXPECT_FALSE (editor->IsHighlighted());
}

TEST_F (CTextControlEditorTest, ArrowsStepAndStopAtTheEnds)
{
    struct Case { const char* options; int32_t start; int16_t key; int32_t expected; };

    // The steps run from 0 to 4, so an arrow that would leave this range changes nothing but still
    // counts as handled. With "reverse" the arrows swap: up takes 2 to 1.
    const Case cases[] = {
        { "'valu'",         2, CTextEditEditor::kUpArrow,   3 },
        { "'valu'",         4, CTextEditEditor::kUpArrow,   4 },
        { "'valu'",         2, CTextEditEditor::kDownArrow, 1 },
        { "'valu'",         0, CTextEditEditor::kDownArrow, 0 },
        { "reverse 'valu'", 2, CTextEditEditor::kUpArrow,   1 },
        { "reverse 'valu'", 0, CTextEditEditor::kUpArrow,   0 },
        { "reverse 'valu'", 2, CTextEditEditor::kDownArrow, 3 },
        { "reverse 'valu'", 4, CTextEditEditor::kDownArrow, 4 },
    };

    for (const auto& c : cases)
    {
        SetUp();
        auto* editor = addEditor (c.options);
        control->SetStep (c.start);
        clickOn (editor);
        ASSERT_NE (editor->GetEditRecord(), nullptr);
        // Leaves a typed 1 pending to show that an arrow drops it and counts from the control's
        // own step: from 2, up gives 3 and not 2.
        type ("1");
        EXPECT_TRUE (key (c.key)) << c.options << " " << c.start;
        EXPECT_EQ (control->GetStep(), c.expected) << c.options << " " << c.start << " key " << c.key;
        EXPECT_FALSE (editor->IsEdited());
        EXPECT_FALSE (key ('x'));   // neither the control's key nor an arrow
    }
}

TEST_F (CTextControlEditorTest, EndingAnEditConvertsOnlyAnAcceptedChangedText)
{
    struct Case { const char* name; std::string typed; int16_t end; std::vector<std::string> converted; int32_t step; };

    // Five characters more than the edit keeps, so the control must be handed exactly 30 of them.
    const std::string longText (35, '1');

    // The edit opens with its whole text selected, so typing "3" over the shown "1" gives "3" and
    // not "13", and a single backspace empties it.
    const Case cases[] = {
        { "accept",         "3",      kReturn, { "3" },                        3 },
        { "cancel",         "3",      kEscape, {},                             1 },
        { "unedited",       "",       kReturn, {},                             1 },
        { "emptied",        { char (kBackspace) }, kReturn, {},                1 },
        { "refused",        "9",      kReturn, { "9" },                        1 },
        { "cut at 30",      longText, kReturn, { std::string (30, '1') },      1 },
    };

    for (const auto& c : cases)
    {
        SetUp();
        auto* editor = addEditor ("'valu'");
        // Starting from 1 rather than 0 makes an unwanted conversion of an empty text visible,
        // since that would end at step 0.
        control->SetStep (1);
        control->NotifyEditors();
        clickOn (editor);
        ASSERT_NE (editor->GetEditRecord(), nullptr) << c.name;
        EXPECT_TRUE (textView->IsPressed());
        type (c.typed);
        key (c.end);

        // Comparing the whole list also catches a text that is converted twice.
        EXPECT_EQ (control->converted, c.converted) << c.name;
        EXPECT_EQ (control->GetStep(), c.step) << c.name;
        EXPECT_EQ (editor->GetEditRecord(), nullptr);
        // Closing has to dispose of the edit record in the accepted, cancelled and refused cases
        // alike.
        EXPECT_EQ (HostTextEditSimulation::GetLiveRecordCount(), 0u);
        EXPECT_FALSE (textView->IsPressed());

        // What shows is the control's value, whatever was typed.
        control->NotifyEditors();
        EXPECT_EQ (textView->GetText(), std::to_string (c.step)) << c.name;
    }
}

TEST_F (CTextControlEditorTest, TheEditTypesBlackOnWhiteAndGivesThePortItsColoursBack)
{
    auto* editor = addEditor ("'valu'");
    auto* port = editor->GetPort();
    const auto colours = [port]
    {
        const auto f = HostDrawingSimulation::GetForeColour (port), b = HostDrawingSimulation::GetBackColour (port);
        return std::vector<int> { f.red, f.green, f.blue, b.red, b.green, b.blue };
    };
    // Taken before the click, because opening the edit changes the port's colours until the edit
    // ends.
    const auto before = colours();
    clickOn (editor);
    EXPECT_EQ (colours(), (std::vector<int> { 0, 0, 0, 0xFFFF, 0xFFFF, 0xFFFF }));

    HostTextEditSimulation::RecordState state {};
    ASSERT_TRUE (HostTextEditSimulation::GetRecordState (editor->GetEditRecord(), &state));
    EXPECT_EQ (state.text, "0");
    EXPECT_EQ (state.selectionStart, 0);
    // The selection from 0 to 1 covers the whole text "0", so the first key typed replaces it.
    EXPECT_EQ (state.selectionEnd, 1);
    EXPECT_EQ (state.justification, -1);
    EXPECT_TRUE (state.active);

    // A value that changes while the edit is open replaces the edited text.
    control->SetStep (4);
    control->NotifyEditors();
    ASSERT_TRUE (HostTextEditSimulation::GetRecordState (editor->GetEditRecord(), &state));
    EXPECT_EQ (state.text, "4");

    // A click in the open edit places the caret with the edit's text settings, then gives the port its own back.
    HostDrawingSimulation::TakeCalls();
    clickOn (editor);
    std::vector<std::string> settings;

    // Keeps just the text settings and the click, so the comparison fixes their order. The
    // recorded click reads 50 20 because it names h first, while the point passed in is v 20, h
    // 50.
    for (const auto& line : HostDrawingSimulation::TakeCalls())
        if (line.rfind ("SetTextSettings", 0) == 0 || line.rfind ("TEClick", 0) == 0)
            settings.push_back (line);

    EXPECT_EQ (settings, (std::vector<std::string> { "SetTextSettings font 3 size 9 face 0 mode 2", "TEClick 50 20",
                                                     "SetTextSettings font 0 size 0 face 0 mode 1" }));

    key (kEscape);
    EXPECT_EQ (colours(), before);
}

TEST_F (CTextControlEditorTest, WithoutItsTextChildTheEditorTakesNoFocusAndOpensNoEdit)
{
    auto* editor = addEditor ("'valu'", false);
    EXPECT_EQ (editor->GetTextView(), nullptr);
    EXPECT_FALSE (editor->WantsFocus());

    clickOn (editor);
    EXPECT_EQ (root->GetFocusView(), nullptr);
    EXPECT_EQ (editor->GetEditRecord(), nullptr);
    // No view has the focus, so the key is not taken although it is one of the control's digits.
    EXPECT_FALSE (key ('3'));

    // Called directly, past the focus check, to show that beginning and ending are harmless
    // without a text view. Ending with true has no text to accept, so the list of conversions
    // stays empty.
    editor->BeginEditing();
    EXPECT_EQ (editor->GetEditRecord(), nullptr);
    editor->EndEditing (true);
    control->SetStep (2);
    control->NotifyEditors();
    root->SetPort (nullptr);
    EXPECT_EQ (control->converted, std::vector<std::string> {});
}

TEST_F (CTextControlEditorTest, DescriptionTakesTheIdAndReverseInAnyOrder)
{
    struct Case { const char* list; bool ok; bool reverse; uint32_t id; };

    // An empty list leaves the id at NONE. The id has to be written in single quotes; the same
    // letters as a double-quoted string are refused. For refused lists the last two columns are
    // not compared.
    const Case cases[] = {
        { "",                true,  false, code ("NONE") },
        { "'valu' reverse",  true,  true,  code ("valu") },
        { "reverse 'valu'",  true,  true,  code ("valu") },
        { "cyclical",        false, false, 0 },
        { "\"valu\"",        false, false, 0 },
    };

    for (const auto& c : cases)
    {
        auto editor = describe<CTextControlEditor> (std::string ("!TextEditor(('edit') (") + c.list + "))", { 0, 0, 10, 10 });
        ASSERT_EQ (editor != nullptr, c.ok) << c.list;

        if (editor != nullptr)
        {
            EXPECT_EQ (editor->IsReverse(), c.reverse) << c.list;
            EXPECT_EQ (editor->GetControlViewId(), c.id) << c.list;
        }
    }
}
