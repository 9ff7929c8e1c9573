#include "util/ModuleVersion.h"

#include "util/PlugInModule.h"
#include "util/TextBuffer.h"

#include "win32_version/Win32Version.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace
{
    // Counts the terminator, so the longest path modulePath can return has 259 characters.
    constexpr DWORD kModulePathCapacity = 260;

    /** The whole version block of a file; empty when it has none. */
    std::vector<char> readVersionBlock (const char* path)
    {
        DWORD handle = 0;
        const auto size = path != nullptr ? GetFileVersionInfoSizeA (path, &handle) : 0;

        // A null path also arrives here as size 0, so callers can treat it like a file without
        // version data.
        if (size == 0)
            return {};

        std::vector<char> block (size);
        return GetFileVersionInfoA (path, handle, size, block.data()) ? block : std::vector<char>();
    }

    /** The module's path; empty for an unknown module or a path too long to hold. */
    std::string modulePath (HMODULE module)
    {
        char path[kModulePathCapacity] {};
        const auto length = GetModuleFileNameA (module, path, kModulePathCapacity);
        // When the buffer is too small, GetModuleFileNameA cuts the path and returns the buffer
        // size. A length of 260 therefore means a cut path, which could name another file, and is
        // dropped.
        return length == 0 || length >= kModulePathCapacity ? std::string() : std::string (path, length);
    }
}

bool GetFileVersionOfPath (const char* path, uint16_t (&version)[4])
{
    const auto block = readVersionBlock (path);
    void* fixed = nullptr;
    UINT length = 0;

    if (block.empty() || ! VerQueryValueA (block.data(), "\\", &fixed, &length) || length < sizeof (VS_FIXEDFILEINFO))
        return false;

    // The queried pointer points into `block`, a plain char buffer; copying the structure out
    // avoids relying on its alignment.
    VS_FIXEDFILEINFO info;
    std::memcpy (&info, fixed, sizeof (info));
    // Each 32-bit half packs two numbers: 0x00010002 and 0x00030004 give 1, 2, 3, 4.
    version[0] = static_cast<uint16_t> (info.dwFileVersionMS >> 16);
    version[1] = static_cast<uint16_t> (info.dwFileVersionMS & 0xFFFFu);
    version[2] = static_cast<uint16_t> (info.dwFileVersionLS >> 16);
    version[3] = static_cast<uint16_t> (info.dwFileVersionLS & 0xFFFFu);
    return true;
}

bool GetModuleFileVersion (HMODULE module, uint16_t (&version)[4])
{
    const auto path = modulePath (module);
    return ! path.empty() && GetFileVersionOfPath (path.c_str(), version);
}

bool GetNamedModuleFileVersion (const char* moduleName, uint16_t (&version)[4])
{
    // GetModuleHandleA does not add a reference, so the module must stay loaded by other means
    // during the call. A null name stands for the process's executable.
    const auto module = GetModuleHandleA (moduleName);
    return module != nullptr && GetModuleFileVersion (module, version);
}

std::string GetPlugInVersionText()
{
    uint16_t version[4] {};

    if (! GetModuleFileVersion (GetPlugInModuleHandle(), version))
        return {};

    // Four numbers of at most 65535 need 20 digits, 3 dots and a terminator, 24 bytes in all.
    char text[32];
    std::snprintf (text, sizeof (text), "%d.%d.%d.%d", version[0], version[1], version[2], version[3]);
    return text;
}

bool GetLegalCopyrightOfPath (const char* path, char* text, int32_t maxLength)
{
    const auto block = readVersionBlock (path);
    void* translation = nullptr;
    UINT length = 0;

    if (text == nullptr || maxLength < 0 || block.empty()
         || ! VerQueryValueA (block.data(), "\\VarFileInfo\\Translation", &translation, &length) || length < 4)
        return false;

    // The language comes first, then the code page. The pair 0x0409, 0x04b0 selects the string
    // table "040904b0"; the hex digits must be zero-padded to four each.
    uint16_t languageAndCodePage[2];
    std::memcpy (languageAndCodePage, translation, sizeof (languageAndCodePage));

    char subBlock[64];
    std::snprintf (subBlock, sizeof (subBlock), "\\StringFileInfo\\%04x%04x\\LegalCopyright",
                   static_cast<unsigned> (languageAndCodePage[0]), static_cast<unsigned> (languageAndCodePage[1]));

    void* value = nullptr;

    if (! VerQueryValueA (block.data(), subBlock, &value, &length) || length == 0)
        return false;

    const auto* characters = static_cast<const char*> (value);
    // The reported length may include the terminator, so the text ends at the first null or at
    // `length`, whichever comes first.
    CopyToTextBuffer (text, maxLength, std::string (characters, strnlen (characters, length)));
    return true;
}

bool GetModuleLegalCopyright (HMODULE module, char* text, int32_t maxLength)
{
    const auto path = modulePath (module);
    return ! path.empty() && GetLegalCopyrightOfPath (path.c_str(), text, maxLength);
}

bool GetPlugInCopyrightText (char* text, int32_t maxLength)
{
    return GetModuleLegalCopyright (GetPlugInModuleHandle(), text, maxLength);
}
