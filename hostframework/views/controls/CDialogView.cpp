/*
 * An item-list view set up from a dialog record, with an optional background pattern that it owns.
 * The dialog id must be set before FinishCreation, and the pattern id before the first non-null
 * port arrives.
 */
#include "views/controls/CDialogView.h"

#include "views/controls/DialogRecord.h"

#include <new>

CCustomView* CDialogView::Create()
{
    return new (std::nothrow) CDialogView();
}

CDialogView::~CDialogView()
{
    if (fPattern != nullptr)
        HostExt::DisposePixPat (fPattern);
}

uint16_t CDialogView::GetDialogId()             { return fDialogId; }
void CDialogView::SetDialogId (uint16_t id)     { fDialogId = id; }
uint16_t CDialogView::GetPatternId()            { return fPatternId; }
void CDialogView::SetPatternId (uint16_t id)    { fPatternId = id; }

int32_t CDialogView::FinishCreation()
{
    const auto dialog = LoadDialogRecord (static_cast<int16_t> (GetDialogId()));
    SetFrameRect (dialog.GetFrame());
    SetClickable (false);
    // Frame and item list id are handed over before the base finishes creation with them in place.
    SetDitlId (dialog.itemListId);
    return CItemListView::FinishCreation();
}

void CDialogView::SetPort (GrafPtr port)
{
    // Loads once only: a later port reuses the pattern already held.
    if (port != nullptr && fPattern == nullptr)
    {
        GrafPtr saved = nullptr;
        HostExt::GetPort (&saved);
        HostExt::SetPort (port);

        try
        {
            fPattern = LoadPattern (static_cast<int16_t> (GetPatternId()));
        }
        catch (...)
        {
            // The caller's port is restored on failure too, and the base has not yet taken the new
            // port.
            HostExt::SetPort (saved);
            throw;
        }

        HostExt::SetPort (saved);
    }

    CItemListView::SetPort (port);
}

HostExt::PixPatHandle CDialogView::GetBackgroundPattern()
{
    return fPattern;
}
