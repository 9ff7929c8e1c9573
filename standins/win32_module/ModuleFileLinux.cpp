#include "win32_module/ModuleFile.h"

#include <dlfcn.h>

namespace ModuleFile
{
    bool LoaderRunsEntry()
    {
        return false;
    }

    void* Map (const char* path, Failure& failure, std::string& error)
    {
        void* mapping = dlopen (path, RTLD_NOW | RTLD_LOCAL);
        failure = Failure::kNone;

        if (mapping == nullptr)
        {
            const char* why = dlerror();
            error = why != nullptr ? why : path;
            failure = Failure::kNotMapped;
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
