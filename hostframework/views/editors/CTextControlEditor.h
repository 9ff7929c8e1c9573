#pragma once

#include "views/editors/CTextEditEditor.h"

#include <cstdint>
#include <string>

class CStaticTextView;

//==============================================================================
/** The value as text, typed in (kind "TextEditor"). The text is shown by the
    child static text with id 'text', which takes this editor's frame; an edit
    draws over it through the host's text-edit record, right-aligned.

    Return and Tab accept an edit, Escape and a click elsewhere cancel it. An
    accepted edit of a changed text is converted by the control (its first 30
    characters); a text the control refuses, an unchanged or an empty one, leaves
    the value alone and shows the current value again. Without its 'text' child
    the editor takes no focus and opens no edit.
*/
class CTextControlEditor : public CTextEditEditor
{
public:
    static constexpr uint32_t kTextViewId = 0x74657874;   // 'text'

    /** How many characters of an edit the control converts. */
    static constexpr int kMaxConvertedLength = 30;

    /** The longest value text asked of the control. */
    static constexpr int32_t kMaxValueTextLength = 255;

    CTextControlEditor();
    ~CTextControlEditor() override;

    static CCustomView* Create();

    CStaticTextView* GetTextView() const noexcept  { return fTextView; }

    void ConnectViews() override;
    void DisconnectViews() override;
    void UpdateFromControl() override;
    void PaintContent (const Rect& area) override;
    void Paint (const Rect& area) override;
    void BeginEditing() override;
    void EndEditing (bool accept) override;
    bool WantsFocus() override;

protected:
    /** A text view that leaves the editor's sub-tree is forgotten. */
    void SubViewRemoved (CPlugInView* gone) override;

private:
    /** The text settings of the text view, in the current port. */
    void UseTextViewSettings();

    /** The control's text for its current value; empty without a control view. */
    std::string GetValueText();

    /** Converts an accepted text; false when the control refuses it. */
    bool ConvertEditedText (HostExt::TEHandle record, int32_t* value);

    CStaticTextView* fTextView = nullptr;
    Colour fSavedForeColour {};
    Colour fSavedBackColour {};
};
