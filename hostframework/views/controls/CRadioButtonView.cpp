/*
 * Allocation does not throw, so a failed Create yields null.
 */
#include "views/controls/CRadioButtonView.h"

#include <new>

CCustomView* CRadioButtonView::Create()
{
    return new (std::nothrow) CRadioButtonView();
}

int16_t CRadioButtonView::GetProcId()
{
    return 2;
}
