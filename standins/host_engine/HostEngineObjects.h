#pragma once

#include "host_engine/HostEngine.h"

//==============================================================================
/** What the parts of the host engine stand-in tell each other; not for callers. */
namespace HostEngineObjects
{
    /** The standard kind of a live shared-data object; -1 for a server or an object
        the host does not know.
    */
    int32_t KindOf (FicObject object);

    bool IsSharedDataAvailable();

    /** Forgets what the token service kept of a listener that was deleted, so
        that an object made later at the same address starts with nothing.
    */
    void ForgetListener (FicObject object);

    /** Forgets the token service's names, listeners and tokens and the connection
        state; part of the simulation's reset.
    */
    void ResetServices();

    /** Forgets the run loop's timer handlers; part of the simulation's reset. */
    void ResetRunLoop();
}
