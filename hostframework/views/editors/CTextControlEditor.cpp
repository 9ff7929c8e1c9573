/*
 * Shows a control's value as text through a child view and lets the user replace it by typing into
 * a host text-edit record laid over that child. BeginEditing opens the record with the child's
 * text selected, the base class feeds it keys, and EndEditing reads and closes it, then sets the
 * converted value or shows the current one again. The child pointer is found in ConnectViews and
 * cleared when the child goes, so the methods that use it test it for null first or rely on a
 * caller that did.
 */
#include "views/editors/CTextControlEditor.h"

#include "views/controls/CControlView.h"
#include "views/controls/CStaticTextView.h"

#include "util/ErrorChecks.h"

#include "host_extension/HostFigures.h"

#include <algorithm>
#include <new>

namespace
{
    constexpr int16_t kRightAligned = -1;

    HostExt::GrafPtr currentPort()
    {
        HostExt::GrafPtr port = nullptr;
        HostExt::GetPort (&port);
        return port;
    }
}

//==============================================================================
CTextControlEditor::CTextControlEditor() = default;
CTextControlEditor::~CTextControlEditor() = default;

CCustomView* CTextControlEditor::Create()
{
    return new (std::nothrow) CTextControlEditor();
}

bool CTextControlEditor::WantsFocus()
{
    return fTextView != nullptr;
}

//==============================================================================
void CTextControlEditor::ConnectViews()
{
    fTextView = dynamic_cast<CStaticTextView*> (FindSubViewById (kTextViewId));

    if (fTextView != nullptr)
        fTextView->SetFrameRect (GetFrameRect());

    CTextEditEditor::ConnectViews();
}

void CTextControlEditor::DisconnectViews()
{
    fTextView = nullptr;
    CTextEditEditor::DisconnectViews();
}

void CTextControlEditor::SubViewRemoved (CPlugInView* gone)
{
    // Containment is tested rather than equality, so the pointer is also dropped when a parent of
    // the text view is taken out.
    if (gone->Contains (fTextView))
        fTextView = nullptr;
}

std::string CTextControlEditor::GetValueText()
{
    auto* view = GetControlView();

    if (view == nullptr)
        return {};

    // A length byte followed by up to 255 characters. The zero fill makes the result an empty
    // string if the control writes nothing.
    unsigned char text[kMaxValueTextLength + 1] {};
    view->GetValueString (GetValue(), text, kMaxValueTextLength);
    return std::string (reinterpret_cast<const char*> (text + 1), text[0]);
}

void CTextControlEditor::UpdateFromControl()
{
    if (fTextView == nullptr)
        return;

    const auto text = GetValueText();

    // Stopping here when nothing changed also leaves the text and selection of an open edit alone.
    if (text == fTextView->GetText())
        return;

    fTextView->SetText (text);
    auto* record = GetEditRecord();

    if (record == nullptr || GetPort() == nullptr)
        return;

    const DrawingBracket bracket (*this, nullptr);
    const EditColoursScope colours;
    HostExt::TESetText (text.data(), static_cast<int32_t> (text.size()), record);
    // Selecting the whole new text lets the next typed key replace it.
    HostExt::TESetSelect (0, static_cast<int32_t> (text.size()), record);
    Rect visible {};
    GetVisibleRect (&visible);
    HostExt::TEUpdate (&visible, record);
}

//==============================================================================
void CTextControlEditor::PaintContent (const Rect& area)
{
    if (GetEditRecord() != nullptr && IsActive())
        HostExt::TEUpdate (&area, GetEditRecord());
}

void CTextControlEditor::Paint (const Rect& area)
{
    // The edited text is drawn over the text view.
    for (auto* child = GetFirstSubView(); child != nullptr; child = child->GetNextSibling())
    {
        Rect part {};

        if (HostExt::SectRect (&area, &child->GetFrameRect(), &part))
            child->Paint (part);
    }

    PaintContent (area);
}

//==============================================================================
void CTextControlEditor::UseTextViewSettings()
{
    // Changes the current port and uses fTextView untested, so both callers check the pointer and
    // hold a TextSettingsScope first.
    HostExt::TextSettings settings {};
    HostExt::GetTextSettings (currentPort(), &settings);
    settings.mode = kEditMode;
    settings.font = fTextView->GetFont();
    settings.size = fTextView->GetTextSize();
    settings.face = fTextView->GetTextFace();
    HostExt::SetTextSettings (&settings);
}

void CTextControlEditor::BeginEditing()
{
    // A second call during an open edit would replace the record pointer and overwrite the saved
    // colours.
    if (fTextView == nullptr || GetEditRecord() != nullptr || GetPort() == nullptr)
        return;

    const DrawingBracket bracket (*this, nullptr);
    const TextSettingsScope savedSettings;
    UseTextViewSettings();

    Rect r {};
    GetVisibleRect (&r);
    fTextView->GetEditRect (&r);
    // Kept in members, not in a local scope, because EndEditing puts them back when the edit
    // closes.
    HostExt::GetForeColour (&fSavedForeColour);
    HostExt::GetBackColour (&fSavedBackColour);
    HostExt::ForeColor (HostExt::kBlackColour);
    HostExt::BackColor (HostExt::kWhiteColour);
    // A new record takes its font, size and mode from the current port, so UseTextViewSettings has
    // to come before this.
    auto* record = HostExt::TENew (&r, &r);

    // No scope object restores these two colours, so they are put back by hand before the throw.
    if (record == nullptr)
    {
        HostExt::SetForeColour (&fSavedForeColour);
        HostExt::SetBackColour (&fSavedBackColour);
        ThrowIfNull (record);
    }

    SetEditRecord (record);
    HostExt::TESetAlignment (kRightAligned, record);
    fTextView->SetPressed (true);
    Invalidate (nullptr);
    const auto& text = fTextView->GetText();
    HostExt::TESetText (text.data(), static_cast<int32_t> (text.size()), record);
    HostExt::BackColor (HostExt::kWhiteColour);
    HostExt::TESetSelect (0, static_cast<int32_t> (text.size()), record);
    HostExt::TEUpdate (&r, record);
    HostExt::TEActivate (record);
    // Only keys typed from here on count as an edit; EndEditing converts nothing without them.
    SetEdited (false);
}

bool CTextControlEditor::ConvertEditedText (HostExt::TEHandle record, int32_t* value)
{
    auto* view = GetControlView();

    if (view == nullptr)
        return false;

    char text[kMaxConvertedLength + 1] {};
    const auto length = HostExt::TEGetText (record, text, kMaxConvertedLength);
    // The reported length is capped before it is used as an index: 3 characters end at text[3], 45
    // at text[30], the last element.
    text[std::min (length, static_cast<int32_t> (kMaxConvertedLength))] = 0;
    return view->ConvertStringToValue (text, value) == 0;
}

void CTextControlEditor::EndEditing (bool accept)
{
    auto* record = GetEditRecord();

    // Without a port nothing can be drawn, so the edit is dropped whatever accept says and the
    // value stays.
    if (GetPort() == nullptr)
    {
        if (fTextView != nullptr)
            fTextView->SetPressed (false);

        DisposeEditRecord();
        return;
    }

    if (record == nullptr)
        return;

    const DrawingBracket bracket (*this, nullptr);
    const TextSettingsScope savedSettings;

    if (fTextView != nullptr)
        UseTextViewSettings();

    // With a maximum of 0 no text is wanted, only the length.
    char probe = 0;
    const auto length = HostExt::TEGetText (record, &probe, 0);
    const bool convert = accept && length > 0 && IsEdited();
    int32_t value = 0;
    // The text must be converted before the record that holds it is disposed of.
    const bool converted = convert && ConvertEditedText (record, &value);

    DisposeEditRecord();
    HostExt::SetForeColour (&fSavedForeColour);
    HostExt::SetBackColour (&fSavedBackColour);

    if (fTextView != nullptr)
        fTextView->SetPressed (false);

    // The record is already gone, so an UpdateFromControl that follows changes the text view only.
    if (converted)
        SetValue (value);
    else
        UpdateFromControl();
}
