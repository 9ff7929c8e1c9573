#pragma once

//==============================================================================
/** The view kinds of the description language, each with its class's factory: the
    whole table, in the one layer that sees every view class.

    It is entered at start-up and again before the framework builds an instance's
    dialog (process/ProcessViewFactory.h), which every module that makes instances
    links: so every kind has its factory whatever the link order, also in a module
    whose own code names no view class and whose dialogs describe editors only in
    their item lists.
*/
namespace ViewKinds
{
    /** Enters every kind; running it again changes nothing. */
    void RegisterAll();
}
