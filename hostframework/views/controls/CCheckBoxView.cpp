/*
 * Creates check-box views, or null without memory, using proc id 1.
 */
#include "views/controls/CCheckBoxView.h"

#include <new>

CCustomView* CCheckBoxView::Create()
{
    return new (std::nothrow) CCheckBoxView();
}

int16_t CCheckBoxView::GetProcId()
{
    return 1;
}
