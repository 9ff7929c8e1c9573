#pragma once

#include "views/base/CPlugInView.h"
#include "views/base/CViewDescriptionParser.h"

#include <cstdint>

//==============================================================================
/** The base of every view built from a description ("Background" is this class
    itself). It reads the first settings list, the view's id and its plate, and
    draws the plate: a bevelled background in one of seven colour sets, raised or
    sunk (inverse), optionally ridged.

    All custom views share two background patterns of the plug-in's resource file
    ('ppat' 1001 for style 0, 1002 for the others), loaded once and disposed of
    when the last view that holds them goes.
*/
class CCustomView : public CPlugInView
{
public:
    /** Plate states: the colour sets of the table. */
    static constexpr int kPlateStates = 7;
    static constexpr int kPlateColours = 6;
    static constexpr int16_t kPressedState = 1;

    /** Bits of the plate extras: horizontal and vertical ridges. */
    static constexpr uint16_t kHorizontalRidges = 1;
    static constexpr uint16_t kVerticalRidges = 2;

    static constexpr int16_t kPlainPatternId = 1001;
    static constexpr int16_t kStyledPatternId = 1002;

    /** The keywords the first list takes. */
    static constexpr int32_t kPlateKeyword = 8;
    static constexpr int32_t kInversePlateKeyword = 12;

    /** The colours of each plate state, lightest first. */
    static const HostExt::RGBColour kPlateColourTable[kPlateStates][kPlateColours];

    CCustomView();
    ~CCustomView() override;

    /** Builds the view an item describes; null with `ok` false when the description
        is faulty or the view refuses its settings. A kind that no class makes yet
        throws -7053.
    */
    static CCustomView* CreateFromDescription (const SViewItem* item, bool* ok);

    /** Fills the symbol table with the keywords and functions of the language; the
        view kinds are entered with their classes (views/editors/ViewKinds.h).
    */
    static void RegisterStandardKinds();

    /** Reads this class's settings list; a derived class reads its base's first and
        then the list at the parser's cursor.
    */
    virtual void ReadDescription (CViewDescriptionParser& parser);

    /** Sets the plate; a style outside the table is taken as the nearest in it. */
    virtual void SetPlate (bool on, int16_t style, uint16_t extras);

    /** The colour set to draw with: pressed, highlighted, or the plate style. */
    virtual int16_t GetPlateState();
    virtual void PaintPlate (const Rect& area);

    void GetBackColor (Colour* colour) override;
    HostExt::PixPatHandle GetBackgroundPattern() override;
    void PaintBackground (const Rect& area) override;

    bool HasPlate() const noexcept         { return fPlate != 0; }
    bool IsInversePlate() const noexcept   { return fInversePlate != 0; }
    uint16_t GetPlateStyle() const noexcept { return fPlateStyle; }

    /** How many views hold the shared patterns. */
    static int GetSharedPatternUseCount() noexcept;

private:
    void HoldSharedPatterns();
    void DrawRidges (int kind);
    static int16_t ClampedStyle (int32_t style) noexcept;

    uint16_t fPlateStyle = 0;
    uint8_t fPlate = 0;
    uint8_t fInversePlate = 0;
    uint16_t fPlateExtras = 0;
    bool fHoldsPatterns = false;
};
