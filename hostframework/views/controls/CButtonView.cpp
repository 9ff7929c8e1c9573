/*
 * Creates push-button views, or null without memory, using proc id 0.
 */
#include "views/controls/CButtonView.h"

#include <new>

CCustomView* CButtonView::Create()
{
    return new (std::nothrow) CButtonView();
}

int16_t CButtonView::GetProcId()
{
    return 0;
}
