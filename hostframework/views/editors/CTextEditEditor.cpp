/*
 * Passes keys and clicks to a host text-edit record on behalf of a control. HandleKey asks the
 * control about each key, types the valid ones into the record and lets the arrows step the value.
 * A click goes to the open record or, on an active editor without one, to BeginEditing. The record
 * pointer doubles as the sign that an edit is open, and DisposeEditRecord clears it, at the latest
 * on destruction.
 */
#include "views/editors/CTextEditEditor.h"

#include "views/controls/CControlView.h"
#include "views/editors/EditorDescription.h"

#include "util/ErrorChecks.h"

#include "host_extension/HostFigures.h"

#include <new>

namespace
{
    HostExt::GrafPtr currentPort()
    {
        HostExt::GrafPtr port = nullptr;
        HostExt::GetPort (&port);
        return port;
    }
}

//==============================================================================
CTextEditEditor::EditColoursScope::EditColoursScope()
{
    // The ColourScope base is constructed before this body runs, so it has the old colours by now.
    HostExt::ForeColor (HostExt::kBlackColour);
    HostExt::BackColor (HostExt::kWhiteColour);
}

//==============================================================================
CTextEditEditor::CTextEditEditor() = default;

CTextEditEditor::~CTextEditEditor()
{
    DisposeEditRecord();
}

CCustomView* CTextEditEditor::Create()
{
    return new (std::nothrow) CTextEditEditor();
}

void CTextEditEditor::ReadDescription (CViewDescriptionParser& parser)
{
    // This calls CCustomView's reader directly and bypasses the one of CControlEditor, which is
    // why the control-view id is read below.
    CCustomView::ReadDescription (parser);

    for (const auto& token : parser.TakeNextList())
    {
        if (token.type == EViewTokenType::kFourChar)
            SetControlViewId (static_cast<uint32_t> (token.value));
        else if (EditorDescription::IsKeyword (token, "reverse"))
            fReverse = 1;
        else
            ThrowIfFalse (0);
    }
}

//==============================================================================
bool CTextEditEditor::WantsFocus()      { return true; }
bool CTextEditEditor::IsHighlighted()   { return false; }

void CTextEditEditor::Activate()
{
    SetActiveFlag (true);

    if (fRecord != nullptr)
        Invalidate (nullptr);
}

void CTextEditEditor::Deactivate()
{
    SetActiveFlag (false);

    if (fRecord != nullptr)
        Invalidate (nullptr);
}

void CTextEditEditor::Idle (int32_t argument)
{
    CControlEditor::Idle (argument);

    // Regular idle calls keep the insertion point blinking.
    if (fRecord != nullptr)
        HostExt::TEIdle (fRecord);
}

//==============================================================================
void CTextEditEditor::HandleKey (int16_t character, bool* handled)
{
    *handled = false;
    auto* view = GetControlView();

    if (fRecord == nullptr || view == nullptr)
        return;

    bool valid = false;
    view->IsKeyValid (static_cast<char> (character), &valid);

    // Validity is tested before the arrows, so an arrow code that the control accepts is typed and
    // does not step.
    if (valid)
    {
        *handled = true;
        const EditColoursScope colours;
        HostExt::TEKey (character, fRecord);
        fEdited = 1;
        Rect visible {};
        GetVisibleRect (&visible);
        HostExt::TEUpdate (&visible, fRecord);
        return;
    }

    if (character == kUpArrow || character == kDownArrow)
    {
        StepByArrow (character == kUpArrow);
        *handled = true;
        // The step has set the value itself, so a later accept must not convert the record's text.
        fEdited = 0;
    }
}

void CTextEditEditor::StepByArrow (bool up)
{
    const auto step = GetStep();
    // Either up or "reverse" alone moves towards the last step; both together move towards the
    // first. With 10 steps, step 9 is the last and stays put.
    const bool towardsLast = up != (fReverse != 0);

    if (towardsLast && step < GetNumSteps() - 1)
        SetStep (step + 1);
    else if (! towardsLast && step > 0)
        SetStep (step - 1);
}

//==============================================================================
void CTextEditEditor::TrackClick (const EventRecord* event, bool)
{
    // The scope also spans BeginEditing, so settings changed there are undone on return.
    const TextSettingsScope saved;
    HostExt::TextSettings settings {};
    HostExt::GetTextSettings (currentPort(), &settings);
    settings.mode = kEditMode;
    settings.font = kEditFont;
    settings.size = kEditSize;
    HostExt::SetTextSettings (&settings);

    // With Shift held, the click extends the selection.
    if (fRecord != nullptr)
        HostExt::TEClick (event->where, (event->modifiers & kShiftKey) != 0, fRecord);
    else if (IsActive())
        BeginEditing();
}

void CTextEditEditor::EndEditing (bool)
{
    DisposeEditRecord();
}

void CTextEditEditor::DisposeEditRecord()
{
    if (fRecord == nullptr)
        return;

    // The member is cleared before the host calls, so code reached from them finds no open edit.
    auto* record = fRecord;
    fRecord = nullptr;
    HostExt::TEDeactivate (record);
    HostExt::TEDispose (record);
}
