#pragma once

#include "views/base/CCustomView.h"
#include "views/controls/IControlEditor.h"

#include <cstdint>

class CControlView;
class CProcess;

//==============================================================================
/** The base of the views that show one control value and let the user change
    it: sliders, dials, text fields, radio groups, pop-ups.

    The value lives in a control view, found by id (or made, hidden, at the root)
    when the views connect; every value operation goes to it, and an editor that
    has none keeps its value itself. A click is bracketed by the control's
    automation gesture (touch before, release after), and an option-click resets
    the control to its default instead of tracking.
*/
class CControlEditor : public CCustomView, public IControlEditor
{
public:
    /** The option key's modifier bit: a click with it resets to the default. */
    static constexpr uint16_t kOptionKey = 0x0800;

    /** The event kind of a mouse down. */
    static constexpr uint16_t kMouseDownEvent = 1;

    CControlEditor();
    ~CControlEditor() override;

    static CCustomView* Create();

    //==============================================================================
    /** The control view with `id` seen from `start` upwards; a view with that id
        that is not a control view gives null. When no view has the id, a hidden
        process control view with it is added as the last child of the root (null
        when the root has no child). 'NoID', 'NoId' and 'NONE' give null.
    */
    static CControlView* FindOrCreateControlView (CPlugInView* start, uint32_t id);

    IControlEditor* GetNextEditor() const override;
    void SetNextEditor (IControlEditor* next) override;

    /** Replacing a bound control view by another throws -7400. */
    void SetControlView (CControlView* view) override;
    CControlView* GetControlView() const noexcept  { return fControlView; }

    /** Leaves the control view's editor list and forgets the view, so that neither
        side points at the other; nothing when unbound.
    */
    void UnbindControlView();

    CPlugInView& GetEditorView() override  { return *this; }

    uint32_t GetControlViewId() const noexcept   { return fControlViewId; }
    void SetControlViewId (uint32_t id) noexcept { fControlViewId = id; }

    //==============================================================================
    int32_t GetNumSteps();
    int32_t GetValue();
    virtual int32_t GetDefaultValue();
    virtual void SetValue (int32_t value);
    int32_t StepToValue (int32_t step);
    int32_t ValueToStep (int32_t value);
    int32_t GetStep();
    void SetStep (int32_t step);

    /** Called whenever the control's value changes; nothing here. */
    void UpdateFromControl() override;

    /** Brings the indicator back in line with the value; nothing here. */
    virtual void Redraw();

    /** The centre of the indicator; here the frame's. */
    virtual void GetCenter (Point* center);

    //==============================================================================
    void GetControlIndex (int32_t* index) override;
    bool IsHighlighted() override;
    void GetHighlightInfo (int16_t* first, int16_t* second, unsigned char* text) override;
    void ConnectViews() override;
    void DisconnectViews() override;
    void HandleMouseDown (const EventRecord* event) override;
    void ReadDescription (CViewDescriptionParser& parser) override;

protected:
    /** The process behind a bound process control view, and the control's index;
        null when there is none.
    */
    CProcess* GetBoundProcess (int32_t* index);

    /** Lets the host run while the button stays down after a click. */
    void WaitForMouseUp (bool idleThisView);

private:
    uint32_t fControlViewId;
    CControlView* fControlView = nullptr;
    int32_t fOwnValue = 0;
    IControlEditor* fNextEditor = nullptr;
};
