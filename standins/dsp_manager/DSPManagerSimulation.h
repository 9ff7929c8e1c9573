#pragma once

#include "dsp_manager/DSPManager.h"

#include <string>
#include <vector>

//==============================================================================
/** What a test sets up for the DSP manager stand-in, and what it can read back. */
namespace DSPManagerSimulation
{
    /** The manager is present, every call succeeds, the log and the kept pointers
        are cleared and the reference count is back at its resting value.
    */
    void Reset();

    /** Whether GetDSPManager finds a manager. */
    void SetAvailable (bool available);

    /** From now on the call named "register", "unregister", "activate" or
        "deactivate" answers `status`.
    */
    void SetStatus (const std::string& call, int32_t status);

    /** The calls made, in order, each as "<call> <pointer>" with the process's
        IProcess2 pointer as a number, so that calls for one instance can be matched.
    */
    std::vector<std::string> GetLog();

    /** The text that GetLog uses for `process`. */
    std::string Name (const IProcess2* process);

    /** The processes registered and not yet unregistered, in registration order. */
    std::vector<IProcess2*> GetRegisteredProcesses();

    /** References held on the manager object beyond the manager's own. */
    int32_t GetOutstandingReferences();
}
