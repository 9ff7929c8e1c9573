#pragma once

#include "process/IControlValueView.h"
#include "views/base/CCustomView.h"
#include "views/controls/IControlEditor.h"

#include <cstdint>

//==============================================================================
/** Holds one control's value and the list of editors that show and change it.

    Values use the whole signed 32-bit range (0x80000000 the minimum, 0x7FFFFFFF
    the maximum). The view never owns its editors: they attach and detach
    themselves, linked through their own next link.

    This view keeps its value itself; CProcessControlView takes it from a
    control of an instance.
*/
class CControlView : public CCustomView,
                     public IControlValueView
{
public:
    static constexpr int kMaxNameLength = 63;
    static constexpr int kMaxHighlightTextLength = 255;

    CControlView();

    /** Unbinds every editor still attached. */
    ~CControlView() override;

    /** Reads ("name", steps, value [, default value]) after the base's list. */
    void ReadDescription (CViewDescriptionParser& parser) override;

    //==============================================================================
    virtual int32_t GetNumSteps();
    virtual int32_t GetDefaultValue();
    virtual int32_t GetValue();

    /** Stores the value; editors are not told (NotifyEditors does that). */
    virtual void SetValue (int32_t value);

    /** Copies the name (length-prefixed, at most 63 characters plus the length byte). */
    virtual void GetName (unsigned char* name);

    /** The decimal text of the value's upper 16 bits, at most `maxLength` characters. */
    virtual void GetValueString (int32_t value, unsigned char* text, int32_t maxLength);

    /** Converts a C text; answers a status. The base takes no text: value 0, status 0. */
    virtual int32_t ConvertStringToValue (const char* text, int32_t* value);
    virtual void IsKeyValid (char key, bool* valid);

    /** Redraws every editor when the flag changes. */
    void SetHighlighted (bool highlighted) override;

    /** Stores the numbers and text; redraws the editors when a number changed. */
    void SetHighlightInfo (int16_t first, int16_t second, const unsigned char* text) override;

    bool IsHighlighted() override;
    void GetHighlightInfo (int16_t* first, int16_t* second, unsigned char* text) override;
    bool IsProcessControlView() override;

    //==============================================================================
    /** Appends the editor (null is ignored), binds it to this view and updates it.
        An editor in the list already changes nothing; one bound to another view
        throws -7400 and the list stays as it was.
    */
    void AddEditor (IControlEditor* editor);
    bool HasEditor (const IControlEditor* editor) const noexcept;

    /** Unlinks the editor and unbinds it; an editor not in the list is left alone. */
    void RemoveEditor (IControlEditor* editor);
    void RemoveAllEditors();

    /** Lets every editor, in list order, take the value again. */
    void NotifyEditors() override;

    /** This view keeps its own value: it binds to no instance and shows no
        instance's control (index 0).
    */
    void SetProcessControl (CProcess* process, int32_t index, bool notify) override;
    int32_t GetProcessControlIndex() override;
    IControlEditor* GetFirstEditor() const noexcept  { return fFirstEditor; }

    //==============================================================================
    /** Steps 0 .. n-1 over the value range; with an odd n the middle step is
        exactly 0. Fewer than two steps map every step to the minimum and every
        value to step 0.
    */
    int32_t StepToValue (int32_t step);
    int32_t ValueToStep (int32_t value);
    int32_t GetStep();
    void SetStep (int32_t step);

    void SetNumSteps (int32_t steps) noexcept        { fNumSteps = steps; }
    void SetDefaultValue (int32_t value) noexcept    { fDefaultValue = value; }

protected:
    /** Redraws every attached editor. */
    void InvalidateEditors();

private:
    IControlEditor* fFirstEditor = nullptr;
    int32_t fNumSteps = 1;
    int32_t fValue = INT32_MIN;
    int32_t fDefaultValue = 0;
    unsigned char fName[kMaxNameLength + 1] {};
    uint8_t fHighlighted = 0;
    int16_t fHighlightA = 0;
    int16_t fHighlightB = 0;
    unsigned char fHighlightText[kMaxHighlightTextLength + 1] {};
};
