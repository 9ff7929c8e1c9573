#pragma once

#include "views/editors/CControlEditor.h"

#include <cstdint>

//==============================================================================
/** A round knob (kind "Dial"): a face, a ring and a pointer line whose angle
    shows the value, turned by dragging round the centre.

    The value range spans 288 degrees, centred at 12 o'clock with value 0 there
    and growing clockwise; "cyclical" makes it a whole turn, "reverse" mirrors
    it. A frame that is not square gives an elliptic face and pointer path.
*/
class CDialControlEditor : public CControlEditor
{
public:
    /** The grey of the face, also the colour a pointer is erased with. */
    static constexpr Colour kFaceColour { 0xAAAA, 0xAAAA, 0xAAAA };

    CDialControlEditor();
    ~CDialControlEditor() override;

    static CCustomView* Create();

    /** The pointer line the current value gives: from a quarter of the radius to
        the rim of the frame inset by 8.
    */
    void ComputePointer (Point* inner, Point* outer);

    /** The value a mouse at `where` points at; `previous` when that lies within the
        same 1/65536 of the range.
    */
    int32_t AngleToValue (Point where, int32_t previous);

    void GetPointer (Point* inner, Point* outer) const noexcept  { *inner = fInner; *outer = fOuter; }

    virtual void ErasePointer (Point inner, Point outer);
    virtual void DrawPointer (Point inner, Point outer);

    void ReadDescription (CViewDescriptionParser& parser) override;
    void UpdateFromControl() override;
    void Redraw() override;
    void PaintContent (const Rect& area) override;
    void GetForeColor (Colour* colour) override;
    void TrackClick (const EventRecord* event, bool simulated) override;
    void GetCenter (Point* center) override;
    void OffsetBy (int16_t dh, int16_t dv) override;

private:
    uint8_t fCyclical = 0;
    uint8_t fReverse = 0;
    Point fInner {};
    Point fOuter {};
};
