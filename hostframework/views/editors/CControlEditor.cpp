/*
 * Gives an editor its link to the control view whose value it shows. The id read from the
 * description is resolved in ConnectViews, which joins the control view's editor list; from then
 * on the value calls are passed to that view, while an unbound editor works on a value of its own.
 * Disconnecting or destroying the editor takes it out of the list again. A mouse down runs inside
 * a gesture: touch, then tracking or a reset to the default, then a wait for the button, then
 * release.
 */
#include "views/editors/CControlEditor.h"

#include "views/controls/CProcessControlView.h"
#include "views/editors/EditorDescription.h"

#include "process/CProcess.h"
#include "util/CEngineError.h"
#include "util/ErrorChecks.h"

#include <memory>
#include <new>

namespace
{
    constexpr uint32_t kNoIdUpper = 0x4E6F4944;   // 'NoID'
    constexpr uint32_t kNoIdMixed = 0x4E6F4964;   // 'NoId'

    bool namesNoView (uint32_t id)
    {
        return id == kNoIdUpper || id == kNoIdMixed || id == CPlugInView::kNoId;
    }

    /** Sends the release of a touched control however the click ends. */
    class GestureBracket
    {
    public:
        // A null fProcess stands both for "no process bound" and for "no touch wanted", so the
        // destructor sends a release only where a touch was sent.
        GestureBracket (CProcess* process, int32_t index, bool touch) : fProcess (touch ? process : nullptr), fIndex (index)
        {
            if (fProcess != nullptr)
                fProcess->TouchControl (fIndex);
        }

        ~GestureBracket()
        {
            if (fProcess == nullptr)
                return;

            // The release must not escape while a failure of the click unwinds.
            try
            {
                fProcess->ReleaseControl (fIndex);
            }
            catch (const CEngineError&) {}
        }

        // A copy would send a second release for the same touch.
        GestureBracket (const GestureBracket&) = delete;
        GestureBracket& operator= (const GestureBracket&) = delete;

    private:
        CProcess* fProcess;
        int32_t fIndex;
    };
}

//==============================================================================
CControlEditor::CControlEditor() : fControlViewId (kNoId) {}

// The control view's list holds a plain pointer to this editor, so the editor must leave the list
// before its memory goes.
CControlEditor::~CControlEditor()
{
    UnbindControlView();
}

CCustomView* CControlEditor::Create()
{
    return new (std::nothrow) CControlEditor();
}

//==============================================================================
CControlView* CControlEditor::FindOrCreateControlView (CPlugInView* start, uint32_t id)
{
    if (start == nullptr || namesNoView (id))
        return nullptr;

    auto* top = start;

    // Asks the start view, then each ancestor in turn, so the match nearest to the editor wins.
    // When nothing matches, `top` ends as the root.
    for (auto* view = start; view != nullptr; view = view->GetParent())
    {
        // The first view with the id ends the search even if the cast gives null, so no hidden
        // control is made with an id that another view already uses.
        if (auto* found = view->FindSubViewById (id))
            return dynamic_cast<CControlView*> (found);

        top = view;
    }

    auto* first = top->GetFirstSubView();

    if (first == nullptr)
        return nullptr;

    // The unique_ptr frees the new view if setting its id or linking it throws. It lets go only
    // once the view is linked, and Initialize then runs on a view that already has its place in
    // the tree.
    auto created = std::unique_ptr<CProcessControlView> (new (std::nothrow) CProcessControlView());
    ThrowIfNull (created.get());
    created->SetId (id);
    first->AddSibling (created.get());
    auto* view = created.release();
    view->Initialize();
    return view;
}

IControlEditor* CControlEditor::GetNextEditor() const
{
    return fNextEditor;
}

void CControlEditor::SetNextEditor (IControlEditor* next)
{
    fNextEditor = next;
}

void CControlEditor::SetControlView (CControlView* view)
{
    // Allowed are binding an unbound editor, unbinding with null, and naming the same view again.
    ThrowIfFalse (fControlView == nullptr || view == nullptr || view == fControlView ? 1 : 0);
    fControlView = view;
}

void CControlEditor::UnbindControlView()
{
    // The editor's own links are cleared only after the removal, so the list can still be followed
    // through this editor while it is taken out.
    if (fControlView != nullptr)
        fControlView->RemoveEditor (this);

    fControlView = nullptr;
    fNextEditor = nullptr;
}

//==============================================================================
int32_t CControlEditor::GetNumSteps()
{
    // Unbound, the editor has one step and GetStep gives 0, so code that works by steps sees a
    // single position.
    return fControlView != nullptr ? fControlView->GetNumSteps() : 1;
}

int32_t CControlEditor::GetValue()
{
    return fControlView != nullptr ? fControlView->GetValue() : fOwnValue;
}

int32_t CControlEditor::GetDefaultValue()
{
    return fControlView != nullptr ? fControlView->GetDefaultValue() : 0;
}

void CControlEditor::SetValue (int32_t value)
{
    // fOwnValue is not carried over when a control view is bound: GetValue then reads the
    // control's value, and the old own value shows again after unbinding.
    if (fControlView != nullptr)
        fControlView->SetValue (value);
    else
        fOwnValue = value;
}

int32_t CControlEditor::StepToValue (int32_t step)
{
    return fControlView != nullptr ? fControlView->StepToValue (step) : 0;
}

int32_t CControlEditor::ValueToStep (int32_t value)
{
    return fControlView != nullptr ? fControlView->ValueToStep (value) : 0;
}

int32_t CControlEditor::GetStep()
{
    return fControlView != nullptr ? fControlView->GetStep() : 0;
}

void CControlEditor::SetStep (int32_t step)
{
    // Goes straight to the control view, not through the virtual SetValue, so an override of
    // SetValue does not see step changes. Unbound, the step is dropped.
    if (fControlView != nullptr)
        fControlView->SetValue (fControlView->StepToValue (step));
}

void CControlEditor::UpdateFromControl() {}
void CControlEditor::Redraw() {}

void CControlEditor::GetCenter (Point* center)
{
    const auto& f = GetFrameRect();
    center->v = static_cast<int16_t> ((f.top + f.bottom) / 2);
    center->h = static_cast<int16_t> ((f.left + f.right) / 2);
}

//==============================================================================
void CControlEditor::GetControlIndex (int32_t* index)
{
    // Without a process control `*index` keeps what the caller put there, so callers should set it
    // first.
    if (fControlView != nullptr && fControlView->IsProcessControlView())
        *index = fControlView->GetProcessControlIndex();
}

bool CControlEditor::IsHighlighted()
{
    return fControlView != nullptr && fControlView->IsHighlighted();
}

void CControlEditor::GetHighlightInfo (int16_t* first, int16_t* second, unsigned char* text)
{
    if (fControlView != nullptr)
    {
        fControlView->GetHighlightInfo (first, second, text);
        return;
    }

    *first = 0;
    *second = 0;

    if (text != nullptr)
        text[0] = 0;
}

CProcess* CControlEditor::GetBoundProcess (int32_t* index)
{
    // The cast gives null both for an unbound editor and for a control view of another kind;
    // `*index` is then left alone.
    auto* view = dynamic_cast<CProcessControlView*> (fControlView);

    if (view == nullptr)
        return nullptr;

    *index = view->GetProcessControlIndex();
    return view->GetProcess();
}

//==============================================================================
void CControlEditor::ConnectViews()
{
    // The search starts at the parent; an editor without one gets null and stays unbound.
    auto* view = FindOrCreateControlView (GetParent(), fControlViewId);

    // Connecting twice must not link this editor into the list a second time.
    if (view != nullptr && view != fControlView)
    {
        // An editor whose id changed while bound must be disconnected before it connects again, or
        // this throws.
        ThrowIfFalse (fControlView == nullptr ? 1 : 0);
        view->AddEditor (this);
    }

    CPlugInView::ConnectViews();
}

void CControlEditor::DisconnectViews()
{
    UnbindControlView();
    CPlugInView::DisconnectViews();
}

//==============================================================================
void CControlEditor::HandleMouseDown (const EventRecord* event)
{
    if (event == nullptr)
        return;

    int32_t index = 0;
    auto* process = GetBoundProcess (&index);
    // Built before the branch, so the release comes after either path has finished waiting for the
    // button, and also when one of them throws. Other event kinds send no gesture.
    const GestureBracket gesture (process, index, event->what == kMouseDownEvent);

    if ((event->modifiers & kOptionKey) == 0)
    {
        CPlugInView::HandleMouseDown (event);
        // Tracking may return while the button is still down; waiting here keeps the gesture open
        // until it is up.
        WaitForMouseUp (true);
        return;
    }

    SetValue (GetDefaultValue());
    WaitForMouseUp (false);
}

void CControlEditor::WaitForMouseUp (bool idleThisView)
{
    while (HostExt::StillDown())
    {
        Point where {};
        HostExt::GetMouse (&where);

        // After tracking, this view and its process get idle time; after a reset only the control
        // view does. The process is looked up on each pass, as the binding may change during Idle.
        if (idleThisView)
        {
            Idle (0);

            int32_t index = 0;

            if (auto* process = GetBoundProcess (&index))
                process->Idle (nullptr);
        }
        else if (fControlView != nullptr)
        {
            fControlView->Idle (0);
        }
    }
}

//==============================================================================
void CControlEditor::ReadDescription (CViewDescriptionParser& parser)
{
    CCustomView::ReadDescription (parser);
    // The lists are taken in order: those of the base class, then one holding just the control id,
    // then whatever a derived class reads.
    fControlViewId = EditorDescription::ReadSoleFourChar (parser.TakeNextList());
}
