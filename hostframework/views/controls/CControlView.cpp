/*
 * Keeps a control's value, step count, name and highlight state, together with a singly linked
 * list of the editors that show it. Storing a value and telling the editors are separate calls:
 * SetValue only writes, and NotifyEditors makes the editors read again. Highlight changes redraw
 * the editors directly. The step functions go through the virtual getters and SetValue, so a
 * subclass that keeps its value elsewhere can reuse them.
 */
#include "views/controls/CControlView.h"

#include "util/ControlValueConversions.h"
#include "util/ErrorChecks.h"
#include "util/PString.h"

#include <cstring>

CControlView::CControlView() = default;
CControlView::~CControlView()
{
    // Editors outlive a view deleted before them in a tree: none may keep pointing at it.
    RemoveAllEditors();
}

//==============================================================================
void CControlView::ReadDescription (CViewDescriptionParser& parser)
{
    // The base takes its list first, which moves the parser's cursor to the list read here.
    CCustomView::ReadDescription (parser);

    const auto& list = parser.TakeNextList();
    // Size and types are checked before a field is written, so a bad list throws with name, steps
    // and value unchanged.
    ThrowIfFalse (list.size() >= 3 && list.size() <= 4 ? 1 : 0);
    ThrowIfFalse (list[0].type == EViewTokenType::kString ? 1 : 0);

    for (std::size_t i = 1; i < list.size(); ++i)
        ThrowIfFalse (list[i].type == EViewTokenType::kInteger ? 1 : 0);

    // The text is appended, so the name must be emptied first.
    fName[0] = 0;
    PStringAppendText (list[0].text, fName, kMaxNameLength);
    fNumSteps = list[1].value;
    SetValue (list[2].value);

    // Without a fourth entry the default value stays as it was, 0 in a new view.
    if (list.size() == 4)
        fDefaultValue = list[3].value;
}

//==============================================================================
int32_t CControlView::GetNumSteps()       { return fNumSteps; }
int32_t CControlView::GetDefaultValue()   { return fDefaultValue; }
int32_t CControlView::GetValue()          { return fValue; }
void CControlView::SetValue (int32_t value)   { fValue = value; }

void CControlView::GetName (unsigned char* name)
{
    if (name != nullptr)
        PStringCopy (fName, name);
}

void CControlView::GetValueString (int32_t value, unsigned char* text, int32_t maxLength)
{
    if (text == nullptr)
        return;

    unsigned char number[kPStringMaxLength + 1] = { 0 };
    // The shift keeps the sign: 0x7FFFFFFF gives 32767 and 0x80000000 gives -32768.
    PStringAppendNumber (value >> 16, number, 0);
    text[0] = 0;
    PStringAppend (maxLength, number, text);
}

int32_t CControlView::ConvertStringToValue (const char*, int32_t* value)
{
    if (value != nullptr)
        *value = 0;

    return 0;
}

void CControlView::IsKeyValid (char, bool* valid)
{
    if (valid != nullptr)
        *valid = false;
}

//==============================================================================
void CControlView::SetHighlighted (bool highlighted)
{
    const uint8_t flag = highlighted ? 1 : 0;

    if (flag == fHighlighted)
        return;

    fHighlighted = flag;
    InvalidateEditors();
}

void CControlView::SetHighlightInfo (int16_t first, int16_t second, const unsigned char* text)
{
    // Compared before the fields are overwritten; a new text alone does not count as a change.
    const bool changed = first != fHighlightA || second != fHighlightB;
    fHighlightA = first;
    fHighlightB = second;

    // A C text from outside may lack its terminator: never read past what the view keeps.
    std::size_t length = 0;

    if (text != nullptr)
        while (length < kMaxHighlightTextLength && text[length] != 0)
            ++length;

    if (length > 0)
        std::memcpy (fHighlightText, text, length);

    // The length is at most 255, so the terminator fits in the 256-byte buffer.
    fHighlightText[length] = 0;

    if (changed)
        InvalidateEditors();
}

bool CControlView::IsHighlighted()
{
    return fHighlighted != 0;
}

void CControlView::GetHighlightInfo (int16_t* first, int16_t* second, unsigned char* text)
{
    if (first != nullptr)
        *first = fHighlightA;

    if (second != nullptr)
        *second = fHighlightB;

    // Copies the terminator too, so the caller's buffer needs room for up to 256 bytes.
    if (text != nullptr)
        std::memcpy (text, fHighlightText, std::strlen (reinterpret_cast<const char*> (fHighlightText)) + 1);
}

bool CControlView::IsProcessControlView()
{
    return false;
}

void CControlView::SetProcessControl (CProcess*, int32_t, bool) {}
int32_t CControlView::GetProcessControlIndex()   { return 0; }

//==============================================================================
void CControlView::AddEditor (IControlEditor* editor)
{
    if (editor == nullptr || HasEditor (editor))
        return;

    // An editor bound to another view refuses before the list changes.
    editor->SetControlView (this);

    if (fFirstEditor == nullptr)
    {
        fFirstEditor = editor;
    }
    else
    {
        // The walk to the tail keeps the editors in the order of attachment, which is also the
        // order of notification.
        auto* last = fFirstEditor;

        while (last->GetNextEditor() != nullptr)
            last = last->GetNextEditor();

        last->SetNextEditor (editor);
    }

    // The new editor is the tail, so a link left from earlier use must not extend the list.
    editor->SetNextEditor (nullptr);
    // Comes last, when the editor is already bound and linked, so it can read the value from this
    // view.
    editor->UpdateFromControl();
}

bool CControlView::HasEditor (const IControlEditor* editor) const noexcept
{
    for (auto* e = fFirstEditor; e != nullptr; e = e->GetNextEditor())
        if (e == editor)
            return true;

    return false;
}

void CControlView::RemoveEditor (IControlEditor* editor)
{
    if (editor == nullptr)
        return;

    if (fFirstEditor == editor)
    {
        fFirstEditor = editor->GetNextEditor();
    }
    else
    {
        auto* previous = fFirstEditor;

        while (previous != nullptr && previous->GetNextEditor() != editor)
            previous = previous->GetNextEditor();

        // Leaves before the unbinding below, so an editor that belongs to another view keeps its
        // binding.
        if (previous == nullptr)
            return;

        // Must read the editor's link before it is cleared below, or the editors behind it would
        // be lost.
        previous->SetNextEditor (editor->GetNextEditor());
    }

    editor->SetControlView (nullptr);
    editor->SetNextEditor (nullptr);
}

void CControlView::RemoveAllEditors()
{
    // Each pass removes the head and RemoveEditor moves the next editor up, so the loop ends with
    // an empty list.
    while (fFirstEditor != nullptr)
        RemoveEditor (fFirstEditor);
}

void CControlView::NotifyEditors()
{
    // The next link is read after the update, so an editor has to stay linked while it updates.
    for (auto* editor = fFirstEditor; editor != nullptr; editor = editor->GetNextEditor())
        editor->UpdateFromControl();
}

void CControlView::InvalidateEditors()
{
    for (auto* editor = fFirstEditor; editor != nullptr; editor = editor->GetNextEditor())
        editor->GetEditorView().Invalidate (nullptr);
}

//==============================================================================
int32_t CControlView::StepToValue (int32_t step)
{
    const auto steps = GetNumSteps();

    // With fewer than two steps, `steps - 1` would leave no range to scale over.
    if (steps < 2)
        return kControlValueMin;

    // The signed range has no exact middle (it lies at -0.5), so the centre is set by hand: with 5
    // steps, step 2 gives 0, while the others are scaled over 0 to 4.
    if (steps % 2 == 1 && step == steps / 2)
        return 0;

    return LongToControlValue (step, 0, steps - 1);
}

int32_t CControlView::ValueToStep (int32_t value)
{
    const auto steps = GetNumSteps();

    if (steps < 2)
        return 0;

    // The inverse of the centre case in StepToValue: with 5 steps, value 0 gives step 2, so the
    // centre survives a round trip.
    if (steps % 2 == 1 && value == 0)
        return steps / 2;

    return ControlValueToLong (value, 0, steps - 1);
}

int32_t CControlView::GetStep()             { return ValueToStep (GetValue()); }
// Editors are not told here; the caller follows with NotifyEditors if they should show the new
// step.
void CControlView::SetStep (int32_t step)   { SetValue (StepToValue (step)); }
