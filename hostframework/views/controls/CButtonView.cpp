#include "views/controls/CButtonView.h"

#include "views/controls/DescriptionTokens.h"

#include <new>

namespace
{
    const bool registered = DescriptionTokens::RegisterKind ("Button", CButtonView::Create);
}

CCustomView* CButtonView::Create()
{
    return new (std::nothrow) CButtonView();
}

int16_t CButtonView::GetProcId()
{
    return 0;
}
