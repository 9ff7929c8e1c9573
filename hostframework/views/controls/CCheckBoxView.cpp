#include "views/controls/CCheckBoxView.h"

#include "views/controls/DescriptionTokens.h"

#include <new>

namespace
{
    const bool registered = DescriptionTokens::RegisterKind ("CheckBox", CCheckBoxView::Create);
}

CCustomView* CCheckBoxView::Create()
{
    return new (std::nothrow) CCheckBoxView();
}

int16_t CCheckBoxView::GetProcId()
{
    return 1;
}
