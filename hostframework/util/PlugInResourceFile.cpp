/*
 * Opens the plug-in's resource file on demand, fetches resources from it and converts two resource
 * types to the host's byte order. Lookups are bracketed by a counted use and restore, which also
 * put the caller's current file back. The file is opened through a cached file record, while the
 * byte-order callback is attached by resource path, so PlugInModule's paths must be set up before
 * either is needed.
 */
#include "util/PlugInResourceFile.h"

#include "abi/FourCharCode.h"
#include "util/ByteSwap.h"
#include "util/ErrorChecks.h"
#include "util/PlugInModule.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace
{
    constexpr int8_t kReadPermission = 1;

    constexpr uint32_t kCodeFragmentType = static_cast<uint32_t> (FourCC ("cfrg"));
    constexpr uint32_t kComponentType = static_cast<uint32_t> (FourCC ("thng"));

    constexpr int32_t kCodeFragmentField = 32;
    constexpr int32_t kComponentFields = 5;
    constexpr int32_t kComponentRecordsStart = 20;
    constexpr int32_t kComponentRecordSize = 6;
    constexpr int32_t kComponentRecords = 4;
    // 20 + 4 * 6 = 44 bytes, the least size swapComponent may be given.
    constexpr int32_t kComponentSize = kComponentRecordsStart + kComponentRecords * kComponentRecordSize;

    // `file` is valid only while `useCount` is above 0 and is -1 otherwise. Nothing here locks, so
    // uses from several threads must be serialised by the callers.
    struct ResourceFileState
    {
        int16_t useCount = 0;
        int16_t file = -1;
        HostExt::FSSpec fileSpec {};
        bool isFileSpecBuilt = false;
    };

    ResourceFileState& state()
    {
        static ResourceFileState instance;
        return instance;
    }

    void reverseField (uint8_t* bytes, int32_t offset, int32_t size)
    {
        ReverseBytes (bytes + offset, bytes + offset + size);
    }

    // Type and id of a record are reversed separately; reversing the six bytes as one would
    // exchange their places.
    void swapComponent (uint8_t* bytes)
    {
        for (int32_t field = 0; field < kComponentFields; ++field)
            reverseField (bytes, 4 * field, 4);

        for (int32_t record = 0; record < kComponentRecords; ++record)
        {
            const auto start = kComponentRecordsStart + record * kComponentRecordSize;
            reverseField (bytes, start, 4);
            reverseField (bytes, start + 4, 2);
        }
    }
}

void InstallResourceSwapper()
{
    // ClosePlugInResourceFile detaches by the same path, so the path must not change in between.
    HostExt::AttachResourceFile (GetPlugInResourcePath(), SwapPlugInResource);
}

void ClosePlugInResourceFile()
{
    HostExt::DetachResourceFile (GetPlugInResourcePath());
}

int32_t SwapPlugInResource (int16_t, uint32_t type, int32_t size, void* data)
{
    auto* bytes = static_cast<uint8_t*> (data);

    if (bytes == nullptr)
        return 0;

    // The field ends at byte 36, so a shorter resource is refused before any byte is touched.
    if (type == kCodeFragmentType && size >= kCodeFragmentField + 4)
    {
        reverseField (bytes, kCodeFragmentField, 4);
        return 1;
    }

    if (type == kComponentType && size >= kComponentSize)
    {
        swapComponent (bytes);
        return 1;
    }

    return 0;
}

int16_t UsePlugInResourceFile()
{
    auto& s = state();
    // Read before the open or switch below, so that the answer is the caller's file.
    const auto previous = HostExt::CurResFile();

    if (s.useCount == 0)
    {
        const auto file = HostExt::OpenResFile (&GetPlugInFileSpec(), kReadPermission);
        // Throws before the state changes: after a failed open the count is still 0 and the next
        // call tries again.
        ThrowIfFalse (file > 0 ? 1 : 0);
        s.file = file;
        HostExt::UseResFile (file);
    }
    else if (s.file != previous)
    {
        HostExt::UseResFile (s.file);
    }

    ++s.useCount;
    return previous;
}

void RestorePlugInResourceFile (int16_t previous)
{
    auto& s = state();

    // The first test keeps the count from going below 0. After two uses, the first restore takes
    // it from 2 to 1 and leaves the file open; the second closes it.
    if (s.useCount > 0 && --s.useCount == 0)
    {
        HostExt::CloseResFile (s.file);
        s.file = -1;
    }

    HostExt::UseResFile (previous);
}

HostExt::Handle GetDetachedPlugInResource (uint32_t type, int16_t id)
{
    const auto previous = UsePlugInResourceFile();
    const auto resource = HostExt::GetResource (type, id);

    // Detaching has to precede the restore, which may close the file the resource came from.
    if (resource != nullptr)
        HostExt::DetachResource (resource);
    else
        HostExt::ResourceError();

    RestorePlugInResourceFile (previous);
    return resource;
}

std::optional<std::vector<uint8_t>> CopyPlugInResource (uint32_t type, int16_t id)
{
    // Lets unique_ptr dispose of the handle on every way out, including a failed allocation of the
    // vector.
    struct Disposer
    {
        void operator() (char** handle) const noexcept { HostExt::DisposeHandle (handle); }
    };

    const std::unique_ptr<char*, Disposer> resource (GetDetachedPlugInResource (type, id));

    if (resource == nullptr)
        return std::nullopt;

    // A negative size counts as 0, so an existing resource without data gives an empty vector, not
    // nullopt.
    std::vector<uint8_t> bytes (static_cast<std::size_t> (std::max (HostExt::GetHandleSize (resource.get()), 0)));
    const auto* data = HostExt::LockHandleData (resource.get());

    if (data != nullptr && ! bytes.empty())
        std::memcpy (bytes.data(), data, bytes.size());

    // Comes after the copy, since `data` is used only while the handle is locked, and before the
    // disposer runs on return.
    HostExt::UnlockHandleData (resource.get());
    return bytes;
}

const HostExt::FSSpec& GetPlugInFileSpec()
{
    auto& s = state();

    if (! s.isFileSpecBuilt)
    {
        // As large as the stored module path, so the whole array is copied, terminator included.
        // The conversion to a length-prefixed string happens in place, and the record keeps this
        // path even if the module path is set again later.
        char name[kMaxModulePathLength + 1];
        std::memcpy (name, GetPlugInModulePath(), sizeof (name));
        HostExt::TextToPString (name);
        HostExt::MakeFileSpec (0, 0, reinterpret_cast<const unsigned char*> (name), &s.fileSpec);
        s.isFileSpecBuilt = true;
    }

    return s.fileSpec;
}

// Affects later opens only; a file already open stays in use until its last restore.
void SetPlugInFileSpec (const HostExt::FSSpec& spec)
{
    auto& s = state();
    s.fileSpec = spec;
    s.isFileSpecBuilt = true;
}
