#pragma once

#include <string>

//==============================================================================
/** The operating system's side of the Win32 module stand-in: mapping a module
    file, finding a symbol in it, unmapping it. One source file per platform
    defines it; nothing else in the stand-ins calls the platform's loader.
*/
namespace ModuleFile
{
    /** A symbol of a mapped file, as a generic function pointer. */
    using Symbol = void (*)();

    /** Maps the module file at `path`; null, with `error` saying why, when it cannot
        be mapped. Mapping a file that is already mapped answers the same mapping.
    */
    void* Map (const char* path, std::string& error);

    /** The symbol of that name; null when the file has none. */
    Symbol Find (void* mapping, const char* name);

    /** Drops one mapping that Map answered. */
    void Unmap (void* mapping);
}
