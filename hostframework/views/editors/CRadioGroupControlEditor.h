#pragma once

#include "views/editors/CControlEditor.h"

#include <cstdint>

//==============================================================================
/** One child button per step (kind "RadioGroup"): child i, in sibling order,
    stands for step i and is shown pressed while the control is at that step.
    Children beyond the control's steps take no clicks.

    The string option "EnableHighlight" (written exactly so) frames the group in
    the colour of a control surface's highlight while it lasts.
*/
class CRadioGroupControlEditor : public CControlEditor
{
public:
    CRadioGroupControlEditor();
    ~CRadioGroupControlEditor() override;

    static CCustomView* Create();

    CPlugInView* GetSelectedButton() const noexcept  { return fSelected; }
    bool IsHighlightFrameEnabled() const noexcept    { return fHighlightFrame != 0; }

    /** The child at `index`, null when there are fewer children. */
    CPlugInView* GetButton (int32_t index) const;

    void ReadDescription (CViewDescriptionParser& parser) override;
    void TrackClick (const EventRecord* event, bool simulated) override;
    void GetCenter (Point* center) override;
    void UpdateFromControl() override;
    void Redraw() override;
    void PaintContent (const Rect& area) override;

protected:
    /** A selected button that leaves the group is forgotten. */
    void SubViewRemoved (CPlugInView* gone) override;

private:
    CPlugInView* fSelected = nullptr;
    uint8_t fHighlightFrame = 0;
    uint8_t fHighlightFrameDrawn = 0;
};
