#include "win32_module/ModuleResources.h"

namespace ModuleResources
{
    bool Find (void*, const char*, const char*, const void*&, uint32_t&)
    {
        // A shared object carries no Windows resources.
        return false;
    }
}
