#pragma once

#include "views/editors/CControlEditor.h"
#include "views/controls/ColourScope.h"
#include "views/editors/TextSettingsScope.h"

#include "host_extension/HostTextEdit.h"

#include <cstdint>

//==============================================================================
/** A control editor that takes keys through the host's text-edit record: keys
    the control accepts are typed into the record, and the up and down arrows
    step the control ("reverse" swaps them). The record exists only while an edit
    is open (BeginEditing to EndEditing, which subclasses provide).
*/
class CTextEditEditor : public CControlEditor
{
public:
    static constexpr int16_t kUpArrow = 30;
    static constexpr int16_t kDownArrow = 31;

    /** The text settings a click is tracked with. */
    static constexpr int16_t kEditFont = 3;
    static constexpr int16_t kEditSize = 9;
    static constexpr int16_t kEditMode = 2;

    CTextEditEditor();
    ~CTextEditEditor() override;

    static CCustomView* Create();

    bool IsReverse() const noexcept           { return fReverse != 0; }
    bool IsEdited() const noexcept            { return fEdited != 0; }
    HostExt::TEHandle GetEditRecord() const noexcept { return fRecord; }

    void Activate() override;
    void Deactivate() override;
    void HandleKey (int16_t character, bool* handled) override;
    void EndEditing (bool accept) override;
    bool WantsFocus() override;
    void TrackClick (const EventRecord* event, bool simulated) override;
    void Idle (int32_t argument) override;
    bool IsHighlighted() override;

    /** The base's list, then one list of the control-view id and "reverse", in any order. */
    void ReadDescription (CViewDescriptionParser& parser) override;

protected:
    /** Black on white while the record draws; the previous colours come back after. */
    class EditColoursScope : private ColourScope
    {
    public:
        EditColoursScope();
    };

    void SetEditRecord (HostExt::TEHandle record) noexcept  { fRecord = record; }
    void SetEdited (bool edited) noexcept                   { fEdited = edited ? 1 : 0; }

    /** Deactivates and disposes of the record, if there is one. */
    void DisposeEditRecord();

private:
    void StepByArrow (bool up);

    HostExt::TEHandle fRecord = nullptr;
    uint8_t fReverse = 0;
    uint8_t fEdited = 0;
};
