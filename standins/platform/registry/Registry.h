#pragma once

#include <string>

//==============================================================================
/** Stand-in for reading values from the Windows registry, which this machine does
    not have. It is read-only, as the plug-in's use of the registry is.

    Simulated: text values found by their full path (root key, key path and value
    name, separated by backslashes, as in "HKEY_LOCAL_MACHINE\\SOFTWARE\\Maker\\Product\\Value"),
    as install steps record them in the machine's values file (one value a line:
    its path, a tab, its text; see cmake/RecordRegistryValue.cmake) or as
    RegistrySimulation stored them. Key paths and value names match regardless of
    case, as the registry's do.

    Not simulated: writing, deleting, enumerating keys, value types other than text,
    and the separate 32-bit and 64-bit views (every view sees the same values).
*/
namespace Registry
{
    /** The text of the value at `valuePath`, or `defaultValue` when there is no such value. */
    std::string getValue (const std::string& valuePath, const std::string& defaultValue);
}
