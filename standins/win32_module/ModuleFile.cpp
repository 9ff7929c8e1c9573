/*
 * Compares a module file's actual size with the size its headers describe, and words the error
 * when it falls short.
 */
#include "win32_module/ModuleFile.h"

bool ModuleFile::HoldsWhatItsHeadersDescribe (const char* path, uint64_t size, uint64_t described, std::string& error)
{
    if (described <= size)
        return true;

    error = std::string (path) + ": the file is truncated (" + std::to_string (size) + " bytes, its headers describe "
          + (described == UINT64_MAX ? std::string ("more") : std::to_string (described)) + ")";
    return false;
}
