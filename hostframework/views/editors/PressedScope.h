#pragma once

#include "views/base/CPlugInView.h"

//==============================================================================
/** Makes a view look pressed while a click is tracked, and looks it normal again
    however the tracking ends.
*/
class PressedScope
{
public:
    explicit PressedScope (CPlugInView* view) : fView (view)
    {
        if (fView != nullptr)
            fView->SetPressed (true);
    }

    ~PressedScope()
    {
        if (fView == nullptr)
            return;

        try
        {
            fView->SetPressed (false);
        }
        catch (...) {}
    }

    PressedScope (const PressedScope&) = delete;
    PressedScope& operator= (const PressedScope&) = delete;

private:
    CPlugInView* fView;
};
