#pragma once

#include <utility>

//==============================================================================
/** Runs an action when the scope ends, however it ends; a failure of the action
    is dropped, since it may run while another failure unwinds.
*/
template <typename Action>
class AtScopeEnd
{
public:
    explicit AtScopeEnd (Action a) : fAction (std::move (a)) {}

    ~AtScopeEnd()
    {
        try
        {
            fAction();
        }
        catch (...) {}
    }

    AtScopeEnd (const AtScopeEnd&) = delete;
    AtScopeEnd& operator= (const AtScopeEnd&) = delete;

private:
    Action fAction;
};
