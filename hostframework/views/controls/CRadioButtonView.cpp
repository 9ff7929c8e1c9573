#include "views/controls/CRadioButtonView.h"

#include "views/controls/DescriptionTokens.h"

#include <new>

namespace
{
    const bool registered = DescriptionTokens::RegisterKind ("RadioButton", CRadioButtonView::Create);
}

CCustomView* CRadioButtonView::Create()
{
    return new (std::nothrow) CRadioButtonView();
}

int16_t CRadioButtonView::GetProcId()
{
    return 2;
}
