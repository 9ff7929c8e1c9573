/*
 * Finds a module's folder by fetching its full path and cutting it after the last separator.
 */
#include "util/ModuleFolder.h"

#include <vector>

namespace
{
    /** The module's whole path, however long; empty for a module not loaded. */
    std::string modulePath (HMODULE module)
    {
        for (DWORD size = 260; size <= (1u << 16); size *= 2)
        {
            std::vector<char> path (size);
            const auto length = GetModuleFileNameA (module, path.data(), size);

            // A truncated path reports a length equal to the buffer size, so the loop doubles from
            // 260 up to 33280; a failed call reports 0 and gives an empty text.
            if (length < size)
                return std::string (path.data(), length);
        }

        return {};
    }
}

std::string GetModuleFolder (const char* fileName)
{
    // This lookup adds no reference to the module, so there is nothing to free.
    const auto module = GetModuleHandleA (fileName);
    return module != nullptr ? GetModuleFolderOfHandle (module) : std::string();
}

std::string GetModuleFolderOfHandle (HMODULE module)
{
    const auto path = modulePath (module);
    const auto separator = path.find_last_of ("\\/");
    return separator == std::string::npos ? std::string() : path.substr (0, separator + 1);
}
