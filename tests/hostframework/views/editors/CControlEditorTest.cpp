/*
 * Tests how control editors find, share and let go of the control view that their id names, and
 * how a click on an editor becomes a touch, value and release gesture. The first fixture builds a
 * bare view tree, in which editors sit in a panel and control views beside it, and binding happens
 * when ConnectViews runs. The second fixture binds a control view to a process instance and reads
 * the gestures back from the tokens the simulated host engine recorded.
 */
#include "views/editors/CControlEditor.h"
#include "views/editors/CSliderControlEditor.h"
#include "views/editors/CTextEditEditor.h"

#include "views/base/ViewSymbolTable.h"
#include "views/controls/CDialogView.h"
#include "views/controls/CProcessControlView.h"

#include "EditorTestSupport.h"
#include "ProcessTestFixture.h"
#include "ThrownStatus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

using namespace EditorTest;

namespace
{
    constexpr Rect kRootFrame { 0, 0, 200, 300 };

    /** An editor that notes its updates and can be told to fail while tracking. */
    class CNotedEditor : public CControlEditor
    {
    public:
        // The frame spans 10 to 30 both ways, so the clicks at (20, 20) in the gesture tests land
        // inside it.
        explicit CNotedEditor (uint32_t id, Rect frame = { 10, 10, 30, 30 })
        {
            SetControlViewId (id);
            SetFrameRect (frame);
            SetClickable (true);
        }

        void UpdateFromControl() override { ++updates; }

        void TrackClick (const EventRecord* event, bool simulated) override
        {
            // Noted before the possible throw, so a test can tell a failure during tracking from a
            // click that never got as far.
            tracked = true;

            if (failsToTrack)
                throw CEngineError (-7400);

            // As a radio group's does, the tracking may end while the button is still down.
            if (! endsTrackingAtOnce)
                CControlEditor::TrackClick (event, simulated);
        }

        // Counts the calls that replace the base class's update, which is not run for this editor.
        int updates = 0;
        bool tracked = false;
        bool failsToTrack = false;
        bool endsTrackingAtOnce = false;
    };

    /** A tree: a root with a panel holding the editors, and views beside it. */
    class CControlEditorTest : public EditorFixture
    {
    protected:
        void SetUp() override
        {
            EditorFixture::SetUp();
            root = std::make_unique<CCustomView>();
            root->SetFrameRect (kRootFrame);
            panel = new CCustomView();
            panel->SetFrameRect ({ 0, 0, 100, 100 });
            root->AddSubView (panel, false);
        }

        // The editor is only placed in the tree here. It stays unbound until a test calls
        // ConnectViews, which lets several editors be added before any of them looks for its view.
        CNotedEditor* addEditor (uint32_t id)
        {
            auto* editor = new CNotedEditor (id);
            panel->AddSubView (editor, false);
            return editor;
        }

        // Adds the view as a child of the root, after the panel. A test calls this before
        // ConnectViews when the editors should find an existing view instead of having one made.
        template <typename View>
        View* addBeside (uint32_t id)
        {
            auto* view = new View();
            view->SetId (id);
            root->AddSubView (view, false);
            return view;
        }

        // Counts the root's direct children only. The panel alone gives 1, so a count of 2 means
        // one view stands beside it, and editors inside the panel do not show.
        int childCount() const
        {
            int count = 0;

            for (auto* child = root->GetFirstSubView(); child != nullptr; child = child->GetNextSibling())
                ++count;

            return count;
        }

        std::unique_ptr<CCustomView> root;
        // Points into the tree under the root, so it is valid only as long as the root is.
        CCustomView* panel = nullptr;
    };
}

TEST_F (CControlEditorTest, IdsThatNameNoViewLeaveTheEditorUnboundWithItsOwnValue)
{
    for (const auto* id : { "NoID", "NoId", "NONE" })
    {
        // The loop variable is a plain pointer and has lost the literal's array type. The cast
        // gives it back as five characters: four for the id and one for the terminator.
        auto* editor = addEditor (code (*reinterpret_cast<const char (*)[5]> (id)));
        root->ConnectViews();
        EXPECT_EQ (editor->GetControlView(), nullptr) << id;
        // Without a view the editor reports one step, and setting a step has no effect, while a
        // plain value is still kept in the editor itself.
        EXPECT_EQ (editor->GetNumSteps(), 1);
        editor->SetValue (77);
        EXPECT_EQ (editor->GetValue(), 77);
        EXPECT_EQ (editor->GetDefaultValue(), 0);
        editor->SetStep (3);
        EXPECT_EQ (editor->GetStep(), 0);
        EXPECT_EQ (editor->StepToValue (3), 0);
        EXPECT_FALSE (editor->IsHighlighted());

        // 55 is a marker: an unbound editor has no index to give and must leave the caller's
        // variable untouched.
        int32_t index = 55;
        editor->GetControlIndex (&index);
        EXPECT_EQ (index, 55);
    }

    // Still only the panel, so none of the three ids caused a control view to be made at the root.
    EXPECT_EQ (childCount(), 1);
}

TEST_F (CControlEditorTest, AMissingControlViewIsMadeOnceAtTheRootAndShared)
{
    // Both editors name an id that no view has yet. The first one to connect gets the view made,
    // and the second then finds that same view.
    auto* first = addEditor (code ("gain"));
    auto* second = addEditor (code ("gain"));
    root->ConnectViews();

    auto* made = first->GetControlView();
    ASSERT_NE (made, nullptr);
    EXPECT_TRUE (made->IsProcessControlView());
    EXPECT_EQ (made->GetId(), code ("gain"));
    EXPECT_EQ (second->GetControlView(), made);
    EXPECT_EQ (childCount(), 2);
    EXPECT_EQ (panel->GetNextSibling(), made);   // appended as the root's last child

    // Both in its list, each told the value once on attaching.
    EXPECT_EQ (made->GetFirstEditor(), first);
    EXPECT_EQ (first->GetNextEditor(), second);
    EXPECT_EQ (first->updates, 1);
    EXPECT_EQ (second->updates, 1);

    // Connecting again neither relinks nor duplicates.
    first->ConnectViews();
    EXPECT_EQ (made->GetFirstEditor(), first);
    EXPECT_EQ (first->GetNextEditor(), second);
    EXPECT_EQ (second->GetNextEditor(), nullptr);
    EXPECT_EQ (childCount(), 2);
}

TEST_F (CControlEditorTest, AViewWithTheIdThatIsNoControlViewLeavesTheEditorUnbound)
{
    // The id is taken by a view of the wrong class. The editor must neither bind to it nor add a
    // second view with the same id, so the count stays at the panel plus this view.
    addBeside<CCustomView> (code ("gain"));
    auto* editor = addEditor (code ("gain"));
    root->ConnectViews();
    EXPECT_EQ (editor->GetControlView(), nullptr);
    EXPECT_EQ (childCount(), 2);

    // A lone view has no root child to add a made view beside.
    CCustomView lone;
    EXPECT_EQ (CControlEditor::FindOrCreateControlView (&lone, code ("gain")), nullptr);
}

TEST_F (CControlEditorTest, ValuesGoToTheBoundViewAndReplacingItIsRefused)
{
    auto* view = addBeside<CControlView> (code ("gain"));
    // With three steps, the middle step 1 stands for the value 0 and the last step 2 for
    // INT32_MAX, which the checks below trace in both directions.
    view->SetNumSteps (3);
    view->SetDefaultValue (0x1234);
    auto* editor = addEditor (code ("gain"));
    root->ConnectViews();
    ASSERT_EQ (editor->GetControlView(), view);

    EXPECT_EQ (editor->GetNumSteps(), 3);
    EXPECT_EQ (editor->GetDefaultValue(), 0x1234);
    EXPECT_EQ (editor->StepToValue (1), 0);
    EXPECT_EQ (editor->ValueToStep (0), 1);
    editor->SetStep (2);
    EXPECT_EQ (view->GetValue(), INT32_MAX);
    EXPECT_EQ (editor->GetStep(), 2);
    editor->SetValue (0);
    EXPECT_EQ (view->GetValue(), 0);

    view->SetHighlighted (true);
    view->SetHighlightInfo (2, 3, reinterpret_cast<const unsigned char*> ("hi"));
    int16_t a = 0, b = 0;
    unsigned char text[256] {};
    editor->GetHighlightInfo (&a, &b, text);
    EXPECT_TRUE (editor->IsHighlighted());
    EXPECT_EQ (a, 2);
    EXPECT_EQ (b, 3);

    CControlView other;
    // A bound editor refuses a different view and keeps its binding, but accepts the view it
    // already has. A status of 0 here means that nothing was thrown.
    EXPECT_EQ (ThrownStatus ([&] { editor->SetControlView (&other); }), -7400);
    EXPECT_EQ (editor->GetControlView(), view);
    EXPECT_EQ (ThrownStatus ([&] { editor->SetControlView (view); }), 0);

    // Disconnecting unbinds both sides.
    root->DisconnectViews();
    EXPECT_EQ (editor->GetControlView(), nullptr);
    EXPECT_EQ (view->GetFirstEditor(), nullptr);
}

TEST_F (CControlEditorTest, UnbindingLeavesTheRestOfTheEditorListWhole)
{
    auto* view = addBeside<CControlView> (code ("gain"));
    auto* a = addEditor (code ("gain"));
    auto* b = addEditor (code ("gain"));
    auto* c = addEditor (code ("gain"));
    root->ConnectViews();

    // The middle one of three is taken out, the case where its neighbours have to be joined: the
    // list a, b, c becomes a, c.
    b->UnbindControlView();
    EXPECT_EQ (b->GetControlView(), nullptr);
    EXPECT_EQ (view->GetFirstEditor(), a);
    EXPECT_EQ (a->GetNextEditor(), c);

    // An editor that goes leaves the list too.
    panel->RemoveSubView (a);
    delete a;
    EXPECT_EQ (view->GetFirstEditor(), c);

    // A control view that goes first leaves its editors unbound.
    root->RemoveSubView (view);
    delete view;
    EXPECT_EQ (c->GetControlView(), nullptr);
    EXPECT_EQ (c->GetNextEditor(), nullptr);
}

TEST_F (CControlEditorTest, DescriptionHoldsExactlyOneControlViewId)
{
    // The status tells the failures apart: -7053 when the list or its element is absent, -7400
    // when an element has the wrong type or there is one too many.
    struct Case { const char* lists; int32_t status; };

    const Case cases[] = {
        { "('edit') ('gain')", 0 },
        { "('edit')", -7053 },               // no list
        { "('edit') ()", -7053 },            // no element
        { "('edit') (5)", -7400 },           // not a four-character constant
        { "('edit') ('gain' 'more')", -7400 },
    };

    for (const auto& c : cases)
    {
        // The first case becomes "!Slider(('edit') ('gain'))". The kind name only makes the text
        // complete, since the editor below is constructed directly and not through a factory.
        const std::string description = std::string ("!Slider(") + c.lists + ")";
        // The item points into the description's own bytes, so the string has to outlive the
        // parser. The length must fit in one byte, which limits a description to 255 characters.
        const SViewItem item { { 0, 0, 10, 10 }, 0, reinterpret_cast<const uint8_t*> (description.data()),
                               static_cast<uint8_t> (description.size()) };
        CViewDescriptionParser parser (item);
        // Each text is well formed, so parsing succeeds even in the failing cases and the status
        // below comes from reading the lists.
        ASSERT_TRUE (parser.Parse()) << c.lists;
        CControlEditor editor;
        EXPECT_EQ (ThrownStatus ([&] { editor.ReadDescription (parser); }), c.status) << c.lists;

        if (c.status == 0)
        {
            EXPECT_EQ (editor.GetControlViewId(), code ("gain"));
        }
    }
}

/** The factories of the classes that have no kind of their own make their class for
    a kind that an author registers, and the view reads its description.
*/
TEST_F (CControlEditorTest, TheBaseFactoriesMakeTheirClassForAKindAnAuthorRegisters)
{
    struct Case { const char* kind; ViewFactory factory; const char* lists; const std::type_info& made; uint32_t id; };
    const Case cases[] = {
        { "AuthorsEditor",   CControlEditor::Create,  "('edit') ('gain')",         typeid (CControlEditor),  code ("edit") },
        { "AuthorsTextEdit", CTextEditEditor::Create, "('text') ('gain' reverse)", typeid (CTextEditEditor), code ("text") },
        { "AuthorsDialog",   CDialogView::Create,     "('dlog') (300)",            typeid (CDialogView),     code ("dlog") },
    };

    for (const auto& c : cases)
    {
        // The kind has to be registered before the description is read, because the name after the
        // exclamation mark selects the factory.
        RegisterViewKind (c.kind, c.factory);
        const auto view = describe<CCustomView> (std::string ("!") + c.kind + "(" + c.lists + ")", { 0, 0, 10, 10 });
        ASSERT_NE (view, nullptr) << c.kind;
        // Compares the dynamic type, so a factory that made a base or a derived class would fail
        // here. The null check above has to stop the test first, since typeid of a dereferenced
        // null pointer throws.
        EXPECT_EQ (typeid (*view), c.made) << c.kind;
        EXPECT_EQ (view->GetId(), c.id) << c.kind;
    }
}

//==============================================================================
/** Editors bound to a control of a recorded instance. */
class CControlEditorGestureTest : public ProcessTestFixture
{
protected:
    void SetUp() override
    {
        ProcessTestFixture::SetUp();
        HostDrawingSimulation::Reset();
        root = std::make_unique<CCustomView>();
        root->SetFrameRect (kRootFrame);
        control = new CProcessControlView();
        control->SetId (code ("mode"));
        root->AddSubView (control, false);
        control->SetProcessControl (process, kMode, false);
        sent();
    }

    void TearDown() override
    {
        // Both settings live outside the fixture. The hook captures a test's local variables by
        // reference, so it must not stay installed once the test has ended, even if the test left
        // early.
        CPlugInView::SetGroup (nullptr);
        HostExtensionSimulation::SetEventPollHook ({});
        ProcessTestFixture::TearDown();
    }

    /** The tokens sent since the last call (which `take` forgets); a new value with the value posted. */
    static std::vector<std::string> gestures (bool take = true)
    {
        std::vector<std::string> lines;

        for (const auto& token : HostEngineSimulation::GetDispatchedTokens())
        {
            // The kind is the word at byte 8. A touch token stands for both ends of a gesture,
            // with byte 38 nonzero for the press and zero for the release; tokens of other kinds
            // are skipped.
            const auto kind = SdsControlToken::Word32At (token.data(), 8);

            if (kind == FourCC ("CTCH"))
                lines.push_back (token[38] != 0 ? "touch" : "release");
            else if (kind == FourCC ("CAVL"))
                lines.push_back ("value " + std::to_string (SdsControlToken::Word32At (token.data(), SdsControlToken::kPayloadAt)));
        }

        // With false the tokens stay recorded, so the poll hook can look at an open gesture again
        // and again and the final call still sees all of it.
        if (take)
            HostEngineSimulation::ClearDispatchedTokens();

        return lines;
    }

    std::unique_ptr<CCustomView> root;
    CProcessControlView* control = nullptr;
};

TEST_F (CControlEditorGestureTest, EveryClickIsBracketedByTouchAndRelease)
{
    auto slider = describe<CSliderControlEditor> ("!Slider(('sldr') ('mode') ())", { 0, 0, 20, 100 });
    // Gives up the smart pointer's ownership, because the editor is used from here on as part of
    // the root's tree.
    auto* editor = slider.release();
    root->AddSubView (editor, false);
    editor->Initialize();
    root->ConnectViews();
    ASSERT_EQ (editor->GetControlView(), control);
    // The lowest value puts the thumb at the left end, and the update moves it there before the
    // click. The click at 5 across then hits the thumb, and the drag to 90 takes it to the other
    // end.
    process->SetControlValue (kMode, INT32_MIN);
    editor->UpdateFromControl();
    sent();

    // A drag of the thumb to the right end.
    HostDrawingSimulation::ScriptMouse ({ { true, { 10, 90 } }, { false, { 10, 90 } } });
    auto event = click ({ 10, 5 });
    editor->HandleMouseDown (&event);

    EXPECT_EQ (gestures(), (Log { "touch", "value " + std::to_string (INT32_MAX), "release" }));

    // The option-click sets the default and never tracks: the thumb is not pressed, the drag is ignored.
    HostDrawingSimulation::ScriptMouse ({ { true, { 10, 5 } }, { false, { 10, 5 } } });
    // The thumb now rests at the right end, so this click would catch it if tracking ran. The
    // single value 0, and not one from the scripted position at 5, shows that it did not.
    event = click ({ 10, 90 }, CControlEditor::kOptionKey);
    editor->HandleMouseDown (&event);
    EXPECT_EQ (gestures(), (Log { "touch", "value 0", "release" }));
    EXPECT_FALSE (editor->GetThumb()->IsPressed());
}

TEST_F (CControlEditorGestureTest, AClickThatFailsStillReleasesTheControl)
{
    auto* editor = new CNotedEditor (code ("mode"));
    root->AddSubView (editor, false);
    root->ConnectViews();
    editor->failsToTrack = true;

    const auto event = click ({ 20, 20 });
    // The error must reach the caller, yet the release has to be sent on the way out, or the
    // control would stay touched in the host.
    EXPECT_EQ (ThrownStatus ([&] { editor->HandleMouseDown (&event); }), -7400);
    EXPECT_TRUE (editor->tracked);

    EXPECT_EQ (gestures(), (Log { "touch", "release" }));

    // A bound editor overwrites the marker with the index of its control, unlike the unbound
    // editor above.
    int32_t index = -1;
    editor->GetControlIndex (&index);
    EXPECT_EQ (index, kMode);
}

/** The click's tracking may end before the button is released (an option-click
    tracks nothing at all). Until the release the host runs: the editor idles,
    giving the group lock up each round, and the instance takes the host's tokens;
    the gesture stays open until the release and is closed once.
*/
TEST_F (CControlEditorGestureTest, WhileTheButtonIsHeldTheHostRunsAndTheGestureStaysOpen)
{
    struct Case { const char* name; uint16_t modifiers; Log whileHeld; };
    const Case cases[] = {
        { "a click", 0, { "touch" } },
        { "an option-click", CControlEditor::kOptionKey, { "touch", "value 0" } },
    };

    auto* editor = new CNotedEditor (code ("mode"));
    // With tracking over at once, the waiting for the button has to happen in HandleMouseDown
    // itself.
    editor->endsTrackingAtOnce = true;
    root->AddSubView (editor, false);
    root->ConnectViews();
    CPlugInView::SetGroup (&group);
    HostExtensionSimulation::SetTicks (100, 0);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Reset in each round, so that the option-click's default of 0 is a real change and gets
        // posted.
        process->SetControlValue (kMode, INT32_MIN);
        sent();
        log.clear();

        // The host tells the instance a value of its own while the button is held.
        auto current = incoming (process->GetControlSdsIdOf (kMode), "CURV", "CAVL");
        // Byte 38 is the last byte of the value, so the log should show "refresh 2 7" once the
        // instance has taken the token.
        current[38] = 7;
        HostEngineSimulation::QueueIncomingToken (current);

        int yields = 0;
        bool tokensTakenWhileHeld = false;
        Log whileHeld;
        HostExtensionSimulation::SetEventPollHook ([&]
        {
            ++yields;
            // Stays true once the refresh has been seen. The recorded gesture is instead replaced
            // at each poll, so it ends up as the state at the last poll before the release.
            tokensTakenWhileHeld = tokensTakenWhileHeld || std::find (log.begin(), log.end(), "refresh 2 7") != log.end();
            whileHeld = gestures (false);
        });

        HostDrawingSimulation::ScriptMouse ({ { true, { 20, 20 } }, { true, { 20, 20 } }, { true, { 20, 20 } }, { false, { 20, 20 } } });
        const auto event = click ({ 20, 20 }, c.modifiers);
        editor->HandleMouseDown (&event);
        // Removed before the counters it refers to go out of scope at the end of the round.
        HostExtensionSimulation::SetEventPollHook ({});

        EXPECT_GE (yields, 3) << "a yield each round the button is down";
        EXPECT_TRUE (tokensTakenWhileHeld);
        EXPECT_EQ (whileHeld, c.whileHeld);
        // The whole gesture must be what was seen while the button was down plus exactly one
        // release; an early or a second release would break the match.
        auto all = c.whileHeld;
        all.push_back ("release");
        EXPECT_EQ (gestures(), all);
    }
}
