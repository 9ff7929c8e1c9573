/*
 * Wraps the host's handle calls around one stored handle and one state word; the handle comes from
 * New or AttachAndLock, and Dispose or Release clears it.
 */
#include "util/HostHandle.h"

#include "abi/EngineStatus.h"
#include "util/CEngineError.h"

void HostHandle::New (int32_t size)
{
    fHandle = HostExt::NewHandle (size);

    if (fHandle == nullptr)
        throw CEngineError (kStatus_Unexpected);

    HostExt::HandleNoPurge (fHandle);
}

void HostHandle::Lock()
{
    // The move comes first because a locked block has to stay where it is.
    HostExt::MoveHandleHigh (fHandle);
    HostExt::LockHandle (fHandle);
}

void HostHandle::Dispose()
{
    if (fHandle != nullptr)
        HostExt::DisposeHandle (fHandle);

    fHandle = nullptr;
}

void HostHandle::QueryState()
{
    HostExt::GetHandleState (fHandle, &fSecondWord);
}

void HostHandle::RestoreState()
{
    // Without an earlier QueryState this passes the initial 0.
    HostExt::SetHandleState (fHandle, fSecondWord);
}

void* HostHandle::AttachAndLock (HostExt::Handle handle)
{
    // A handle already held is overwritten without being disposed of.
    fHandle = handle;
    return HostExt::LockHandleData (fHandle);
}

void HostHandle::Unlock()
{
    HostExt::UnlockHandleData (fHandle);
}

void HostHandle::Check() const
{
    if (HostExt::IsHandleValid (fHandle) == 0)
        throw CEngineError (kStatus_Unexpected);
}

void HostHandle::Release()
{
    HostExt::ReleaseHandle (fHandle);
    fHandle = nullptr;
}
