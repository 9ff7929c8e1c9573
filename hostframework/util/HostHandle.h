#pragma once

#include "host_extension/HostExtension.h"

#include <cstdint>

//==============================================================================
/** A host memory handle and the word that receives the host's answers about it
    (its state).

    It does not dispose of the handle by itself: the owner calls Dispose or
    Release, because an attached handle belongs to whoever gave it. Not copyable,
    so that one handle is never disposed of twice through two wrappers.
*/
class HostHandle
{
public:
    HostHandle() = default;
    HostHandle (const HostHandle&) = delete;
    HostHandle& operator= (const HostHandle&) = delete;

    /** Has the host create a handle of `size` bytes and keep it from being purged;
        throws kStatus_Unexpected (-7401) when the host gives none.
    */
    void New (int32_t size);

    /** Moves the block out of the way and locks it, so that its address stays valid. */
    void Lock();

    /** Disposes of the handle, when there is one, and forgets it. */
    void Dispose();

    /** Asks the host for the handle's state, into the second word. */
    void QueryState();

    /** Gives the handle the state held in the second word. */
    void RestoreState();

    /** Takes `handle` and locks its data; answers the data's address. */
    void* AttachAndLock (HostExt::Handle handle);

    void Unlock();

    /** Throws kStatus_Unexpected (-7401) unless the host knows the handle. */
    void Check() const;

    /** Hands the handle back to the host and forgets it. */
    void Release();

    HostExt::Handle Get() const noexcept { return fHandle; }
    int32_t GetSecondWord() const noexcept { return fSecondWord; }

private:
    HostExt::Handle fHandle = nullptr;
    int32_t fSecondWord = 0;
};
