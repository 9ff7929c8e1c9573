#pragma once

#include "views/controls/CItemListView.h"

#include <cstdint>

//==============================================================================
/** An item list whose frame and item list come from a dialog resource ('DLOG') of
    the plug-in's resource file, drawn on a background pattern ('ppat') that it
    loads when first attached to a port and keeps until it goes.
*/
class CDialogView : public CItemListView
{
public:
    static constexpr uint16_t kDefaultDialogId = 1;
    static constexpr uint16_t kDefaultPatternId = 1000;

    static CCustomView* Create();

    CDialogView() = default;
    ~CDialogView() override;

    virtual uint16_t GetDialogId();
    virtual void SetDialogId (uint16_t id);
    virtual uint16_t GetPatternId();
    virtual void SetPatternId (uint16_t id);

    /** Reads the dialog: frame (0, 0, height, width), not clickable, its item list;
        then builds the items. No dialog throws -7053, a malformed one -7400.
    */
    int32_t FinishCreation() override;

    /** Loads the background pattern on the first attach, then attaches as any view. */
    void SetPort (GrafPtr port) override;

    /** The dialog's own pattern, which its children inherit. */
    HostExt::PixPatHandle GetBackgroundPattern() override;

private:
    uint16_t fDialogId = kDefaultDialogId;
    uint16_t fPatternId = kDefaultPatternId;
    HostExt::PixPatHandle fPattern = nullptr;
};
