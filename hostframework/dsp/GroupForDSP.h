#pragma once

#include <cstdint>

//==============================================================================
/** What the DSP side asks of the module's process group, which lives in a layer
    above it: the group's information request and its lock. The layer that makes
    the group hands these over (SetGroupForDSP) before the group's first use.
*/
class IGroupForDSP
{
public:
    /** The group's information request; -7026 when there is no group. */
    virtual int32_t QueryGroup (int32_t code, int16_t value, void* answer) = 0;

    /** Whether routines run under the group lock (its level is not 0). */
    virtual bool IsGroupLockOn() = 0;

    virtual void EnterGroupLock() = 0;
    virtual void LeaveGroupLock() = 0;

protected:
    ~IGroupForDSP() = default;
};

/** Hands over the group's side; null takes it back. */
void SetGroupForDSP (IGroupForDSP* group) noexcept;

/** The group's information request for the DSP side; -7026 without a group. */
int32_t QueryGroupForDSP (int32_t code, int16_t value, void* answer);

/** Holds the group lock for its lifetime when the lock is on, so that a host DSP
    routine does not run beside a group request.
*/
class CDSPRoutineGuard
{
public:
    CDSPRoutineGuard();
    ~CDSPRoutineGuard();

    CDSPRoutineGuard (const CDSPRoutineGuard&) = delete;
    CDSPRoutineGuard& operator= (const CDSPRoutineGuard&) = delete;

private:
    IGroupForDSP* fLockedGroup = nullptr;
};
