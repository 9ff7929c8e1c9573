#pragma once

#include "views/editors/CControlEditor.h"

#include <cstdint>

//==============================================================================
/** A thumb dragged along a groove (kind "Slider"). A frame taller than wide is
    vertical, with the maximum at the top; otherwise the maximum is at the right.
    "reverse" swaps the ends.

    Only a drag that starts on the thumb changes the value; with the command key
    held the same mouse distance moves it six times less. A click on the groove
    gives the pressed look only.
*/
class CSliderControlEditor : public CControlEditor
{
public:
    /** The command key's modifier bit: fine adjustment. */
    static constexpr uint16_t kCommandKey = 0x0100;

    /** The thumb's id. */
    static constexpr uint32_t kThumbId = 0x4B6E6F62;   // 'Knob'

    CSliderControlEditor();
    ~CSliderControlEditor() override;

    static CCustomView* Create();

    /** Where the thumb belongs for the current value; a quarter shorter than the
        frame is wide (vertical) or high (horizontal).
    */
    virtual void GetThumbRect (Rect* thumb);

    /** How many times finer a drag with the command key is. */
    virtual int32_t GetFineFactor();

    /** A place a derived slider may use for its own purpose: the slider calls it
        nowhere, and it does nothing here.
    */
    virtual void ExtensionHook (int32_t argument);

    CCustomView* GetThumb() const noexcept  { return fThumb; }

    int32_t FinishCreation() override;
    void PaintBackground (const Rect& area) override;
    void PaintContent (const Rect& area) override;
    void ReadDescription (CViewDescriptionParser& parser) override;
    void UpdateFromControl() override;
    void Redraw() override;
    void GetCenter (Point* center) override;
    void TrackClick (const EventRecord* event, bool simulated) override;

protected:
    /** A thumb that leaves the slider is forgotten; the slider then has none. */
    void SubViewRemoved (CPlugInView* gone) override;

private:
    bool IsVertical() const noexcept;

    CCustomView* fThumb = nullptr;
    uint8_t fReverse = 0;
    int16_t fThumbHeight = 0;
    int16_t fThumbWidth = 0;
};
