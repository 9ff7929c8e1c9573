/*
 * Reads resources by number, either in place from a loaded module or as a copy from a library
 * opened just for that; the copying function builds on the in-place one.
 */
#include "util/ModuleResources.h"

#include "util/CLibraryGuard.h"
#include "util/OutArgument.h"

#include "win32_module/Win32Resources.h"

#include <algorithm>
#include <cstring>

const void* LoadModuleResource (HMODULE module, const char* type, int32_t id, int32_t* size)
{
    WriteAnswer (size, 0);
    constexpr int32_t kLargestId = 0xFFFF;

    // Resource numbers are 16 bits wide; without this check the cast below would turn 65537 into
    // 1.
    if (id < 0 || id > kLargestId)
        return nullptr;

    const auto found = FindResourceA (module, MakeIntResource (static_cast<uint16_t> (id)), type);
    const auto loaded = found != nullptr ? LoadResource (module, found) : nullptr;
    const auto* data = loaded != nullptr ? LockResource (loaded) : nullptr;

    if (data != nullptr)
        WriteAnswer (size, static_cast<int32_t> (std::min<DWORD> (SizeofResource (module, found), INT32_MAX)));

    return data;
}

bool CopyResourceFromLibrary (const char* path, const char* type, int32_t id, int32_t* size, int32_t maxBytes, void* buffer)
{
    WriteAnswer (size, 0);
    // The guard has to outlive the copy, because the resource data lies inside the loaded library.
    const CLibraryGuard library (LoadLibraryExA (path, nullptr, kLoadLibraryAsDatafile));

    if (library.Get() == nullptr)
        return false;

    int32_t fullSize = 0;
    const auto* data = LoadModuleResource (library.Get(), type, id, &fullSize);

    if (data == nullptr)
        return false;

    // With a resource of 100 bytes and a limit of 40, 40 bytes are copied and 100 is reported, so
    // a caller can detect the cut.
    if (buffer != nullptr && maxBytes > 0)
        std::memcpy (buffer, data, static_cast<std::size_t> (std::min (fullSize, maxBytes)));

    WriteAnswer (size, fullSize);
    return true;
}
