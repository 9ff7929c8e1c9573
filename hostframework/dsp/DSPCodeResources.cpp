/*
 * Finds resources by making their file current for the lookup and then putting the previous one
 * back. DSP code is handed out as a copy in its own block, so it does not depend on the file
 * staying open. A CEngineError from opening the plug-in's file becomes false or null.
 */
#include "dsp/DSPCodeResources.h"

#include "abi/FourCharCode.h"
#include "util/CEngineError.h"
#include "util/PlugInResourceFile.h"

#include <atomic>
#include <cstring>

namespace
{
    constexpr char kDSPCodeType[] = "DSPCODE";
    constexpr int8_t kReadPermission = 1;

    std::atomic<bool> penResourceFlag { false };

    /** Runs `lookup` with the plug-in's resource file current; `fallback` when the
        file cannot be opened.
    */
    template <typename Lookup, typename Result>
    Result withResourceFile (Lookup lookup, Result fallback)
    {
        int16_t previous = 0;

        try
        {
            previous = UsePlugInResourceFile();
        }
        catch (const CEngineError&)
        {
            return fallback;
        }

        // Taken before the restore, because the lookup searches the file that is current.
        const auto result = lookup();
        RestorePlugInResourceFile (previous);
        return result;
    }

    /** A copy of `resource` in a new block; the resource itself is released. */
    HostExt::Handle copyAndRelease (HostExt::Handle resource)
    {
        if (resource == nullptr)
            return nullptr;

        // A negative size gives no copy, and a size of 0 gives an empty block; the resource is
        // released in both cases.
        const auto size = HostExt::GetHandleSize (resource);
        auto copy = size >= 0 ? HostExt::NewHandle (size) : nullptr;

        if (copy != nullptr && size > 0)
            std::memcpy (*copy, *resource, static_cast<std::size_t> (size));

        HostExt::ReleaseResource (resource);
        return copy;
    }
}

bool PlugInHasPENResources()
{
    return withResourceFile ([] { return HostExt::CountResources (static_cast<uint32_t> (FourCC ("PEN "))) > 0; }, false);
}

bool GetPENResourceFlag() noexcept
{
    return penResourceFlag.load();
}

void SetPENResourceFlag (bool hasPENResources) noexcept
{
    penResourceFlag.store (hasPENResources);
}

HostExt::Handle CopyDSPResource (uint32_t type, int16_t id)
{
    try
    {
        // Already detached from the file, so no further copy is made.
        return GetDetachedPlugInResource (type, id);
    }
    catch (const CEngineError&)
    {
        return nullptr;
    }
}

HostExt::Handle LoadDSPCodeResource (int16_t id)
{
    return withResourceFile ([&] { return copyAndRelease (HostExt::GetTypedResource (kDSPCodeType, id)); }, HostExt::Handle {});
}

HostExt::Handle LoadDSPCodeResourceFromFile (const HostExt::FSSpec& file, int16_t id)
{
    // Read before the open, so the caller's file can be made current again at the end.
    const auto previous = HostExt::CurResFile();
    const auto opened = HostExt::OpenResFile (&file, kReadPermission);

    if (opened <= 0)
        return nullptr;

    HostExt::UseResFile (opened);
    // The copy must exist before the file closes, since closing a resource file frees the
    // resources loaded from it.
    auto code = copyAndRelease (HostExt::GetTypedResource (kDSPCodeType, id));
    HostExt::CloseResFile (opened);
    HostExt::UseResFile (previous);
    return code;
}

void ReleaseDSPCode (void* code)
{
    if (code != nullptr)
        HostExt::DisposeHandle (static_cast<HostExt::Handle> (code));
}
