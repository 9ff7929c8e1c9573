#include "win32_module/ModuleFile.h"

#include <dlfcn.h>

namespace ModuleFile
{
    void* Map (const char* path, std::string& error)
    {
        void* mapping = dlopen (path, RTLD_NOW | RTLD_LOCAL);

        if (mapping == nullptr)
        {
            const char* why = dlerror();
            error = why != nullptr ? why : path;
        }

        return mapping;
    }

    Symbol Find (void* mapping, const char* name)
    {
        return reinterpret_cast<Symbol> (dlsym (mapping, name));
    }

    void Unmap (void* mapping)
    {
        dlclose (mapping);
    }
}
