#pragma once

#include <cstdint>

class CProcessGroupInterface;

//==============================================================================
/** The module's one process group, from NewPlugIn to the last close. The routine
    table reaches it here; null before the group exists and after it is gone.
*/
CProcessGroupInterface* GetPlugInGroup() noexcept;

/** What NewPlugIn does: creates the group through CreateNewProcessGroup and runs its
    Initialize, whose status is not acted on. Answers 0, -7003 when no group could
    be created, or the status of what the creation or Initialize threw (-7401 for
    anything but a CEngineError). A group that fails to initialise is destroyed. While
    a group exists, answers 0 and creates none.
*/
int32_t NewPlugInGroup() noexcept;

/** Destroys the group, if there is one; whatever that throws is dropped. */
void DeletePlugInGroup() noexcept;
