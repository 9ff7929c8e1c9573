#pragma once

#include "plugin_api/HostSlot.h"

#include <cstdio>
#include <map>
#include <memory>

//==============================================================================
/** An ordered map from a key to a non-null value, both host slots (the older
    interface keys plug-ins by their id, which may be an address).

    The storage is held through one pointer and made at construction. Not copyable:
    the objects it maps are owned elsewhere and two maps would soon disagree.
*/
class CVoidPtrMap
{
public:
    CVoidPtrMap();
    ~CVoidPtrMap();

    CVoidPtrMap (const CVoidPtrMap&) = delete;
    CVoidPtrMap& operator= (const CVoidPtrMap&) = delete;

    /** The value of `key`, or 0. */
    HostSlot Find (HostSlot key) const;

    /** Maps `key` to `value`, replacing any earlier value. A null value throws
        status -1 and leaves the map as it was, as does a failed allocation.
    */
    void Set (HostSlot key, HostSlot value);

    void Erase (HostSlot key);

    /** Prints the map's address and every entry in key order to `out`. */
    void Dump (std::FILE* out = stdout) const;

private:
    std::unique_ptr<std::map<HostSlot, HostSlot>> fStorage;
};
