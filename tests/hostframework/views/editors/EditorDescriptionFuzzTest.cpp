/*
 * Feeds mutated editor descriptions to the view factory and puts the editors that result through a
 * short life beside a control in a root view. A description is tried with four frames; a refused
 * one is skipped, an accepted one is initialized, drawn, clicked and redrawn, then destroyed with
 * its root. A CEngineError during that life counts as an ordinary outcome, while the count of
 * built editors shows that mutations still get past the parser.
 */
#include "views/editors/CControlEditor.h"

#include "views/controls/CControlView.h"

#include "util/CEngineError.h"

#include "EditorTestSupport.h"
#include "MutationFuzzer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

using namespace EditorTest;

namespace
{
    class EditorDescriptionFuzzTest : public EditorFixture {};
}

// Descriptions come from the plug-in's item lists and frames from the host: any
// editor they build must connect, draw, take a click and go without a fault,
// whatever its frame.
TEST_F (EditorDescriptionFuzzTest, MutatedEditorsBuildConnectDrawAndGo)
{
    const std::vector<std::string> corpus {
        "!Slider(('sldr') ('valu') (reverse))", "!Dial(('dial') ('valu') (cyclical reverse))",
        "!TextEditor(('edit') (reverse 'valu'))", "!RadioGroup(('grup') ('valu') (\"EnableHighlight\"))",
        "!Slider(('sldr' plate 2) ('NoID') ())", "!TextPopup(('popu') ('valu'))", "!ViewPopup(('view') ('valu') (500 'sldr' 'labl'))" };

    MutationFuzzer::Options options;
    options.inputs = MutationFuzzer::inputsForThisBuild (20000);
    options.maxSize = 255;
    options.dictionary = { "Slider", "Dial", "TextEditor", "RadioGroup", "TextPopup", "ViewPopup", "reverse", "cyclical", "'valu'", "'text'",
                           "(", ")", "\"", "70000" };

    // In turn an ordinary frame, an empty one, one whose bottom and right lie before its top and
    // left, and one a single pixel high.
    const Rect frames[] = { { 10, 10, 40, 110 }, { 10, 10, 10, 10 }, { 40, 110, 10, 10 }, { 0, 0, 1, 300 } };
    auto* port = HostDrawingSimulation::NewPort ("port");

    long built = 0;
    const auto result = MutationFuzzer::run (corpus, [&] (std::string_view text)
    {
        for (const auto& frame : frames)
        {
            // describe passes the length as one byte, so a longer text would be sent with a wrong
            // size: 256 would become 0.
            const std::string description (text.substr (0, 255));
            auto editor = describe<CControlEditor> (description, frame);

            if (editor == nullptr)
                continue;

            ++built;
            auto root = std::make_unique<CCustomView>();
            root->SetFrameRect ({ 0, 0, 200, 300 });
            auto* control = new CControlView();
            // The corpus names 'valu', so the editors can find this control when they are
            // initialized.
            control->SetId (code ("valu"));
            control->SetNumSteps (4);
            root->AddSubView (control, false);
            auto* raw = editor.release();
            root->AddSubView (raw, false);

            try
            {
                raw->Initialize();
                root->Initialize();
                root->SetPort (port);
                root->Activate();
                root->Invalidate (nullptr);
                HostDrawingSimulation::ScriptMouse ({ { true, { 20, 20 } }, { true, { 35, 100 } } });
                const auto event = click ({ 20, 20 });
                root->HandleMouseDownAt (&event);
                control->SetValue (INT32_MAX);
                control->NotifyEditors();
                raw->Redraw();
            }
            catch (const CEngineError&) {}

            // Empties the call record, which would otherwise grow over the whole run.
            HostDrawingSimulation::TakeCalls();
        }
    }, options);

    EXPECT_EQ (result.inputsRun, options.inputs);
    EXPECT_GT (built, 0) << "the run reaches descriptions that make an editor";
}
