#pragma once

#include <cstdint>

//==============================================================================
/** The operating system's side of the resource stand-in: the resources of a
    module file that the platform's loader mapped. One source file per platform
    defines it.
*/
namespace ModuleResources
{
    /** Finds the resource of that name and type (each a text, or a number given
        as MakeIntResource gives one) in a mapping that ModuleFile::Map made; false
        when it has none. The data stays valid while the file is mapped.
    */
    bool Find (void* mapping, const char* name, const char* type, const void*& data, uint32_t& size);
}
