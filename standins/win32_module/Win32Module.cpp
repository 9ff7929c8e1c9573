#include "win32_module/Win32Module.h"
#include "win32_module/ModuleFile.h"
#include "win32_module/Win32ModuleInternals.h"
#include "win32_module/Win32ModuleSimulation.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <list>
#include <map>
#include <mutex>

struct Win32ModuleRecord
{
    std::string path;
    std::map<std::string, FARPROC> exports;   // a stand-in library's exports
    void* mapping = nullptr;                  // a module file's mapping
    DllEntryProc entry = nullptr;
    int references = 1;
};

namespace
{
    struct Win32ModuleState
    {
        std::mutex lock;
        std::list<Win32ModuleRecord> modules;   // a list keeps each handle stable
        std::string lastLoadError;
    };

    Win32ModuleState& state()
    {
        static Win32ModuleState instance;
        return instance;
    }

    thread_local DWORD lastError = 0;

    bool equalIgnoringCase (const std::string& a, const std::string& b)
    {
        return a.size() == b.size()
            && std::equal (a.begin(), a.end(), b.begin(), [] (char x, char y)
               {
                   return std::tolower (static_cast<unsigned char> (x)) == std::tolower (static_cast<unsigned char> (y));
               });
    }

    std::string fileNameOf (const std::string& path)
    {
        const auto slash = path.find_last_of ("\\/");
        return slash == std::string::npos ? path : path.substr (slash + 1);
    }

    /** The module of that name or path; the caller holds the lock. */
    Win32ModuleRecord* findByName (Win32ModuleState& s, const std::string& name)
    {
        for (auto& module : s.modules)
            if (equalIgnoringCase (module.path, name) || equalIgnoringCase (fileNameOf (module.path), name))
                return &module;

        return nullptr;
    }

    /** The module of that handle; the caller holds the lock. A module file is also
        known by the handle of its mapping, which is what the Windows loader hands
        the module's entry, and so what the module asks about itself.
    */
    Win32ModuleRecord* findByHandle (Win32ModuleState& s, HMODULE module)
    {
        for (auto& m : s.modules)
            if (&m == module || (m.mapping != nullptr && m.mapping == static_cast<void*> (module)))
                return &m;

        return nullptr;
    }

    FARPROC exportOf (const Win32ModuleRecord& module, const char* name)
    {
        if (module.mapping != nullptr)
            return ModuleFile::Find (module.mapping, name);

        const auto found = module.exports.find (name);
        return found != module.exports.end() ? found->second : nullptr;
    }

    void forget (Win32ModuleState& s, HMODULE module)
    {
        s.modules.remove_if ([module] (const auto& m) { return &m == module; });
    }

    HMODULE fail (DWORD error)
    {
        lastError = error;
        return nullptr;
    }

    std::string absolutePath (const char* path)
    {
        std::error_code error;
        const auto resolved = std::filesystem::canonical (path, error);
        return error ? std::string (path) : resolved.string();
    }

    /** Whether `name` is a path rather than a bare module name: it names a folder,
        with either of the separators Windows accepts.
    */
    bool isPath (const char* name)
    {
        return std::strpbrk (name, "/\\") != nullptr;
    }

    /** Maps a module file and runs its attach (unless the platform's loader ran it).
        The table is not locked meanwhile: the module's entry calls back into this
        library, and the platform's loader holds its own lock, under which a new
        thread's attach may ask this library for a module.
    */
    HMODULE loadModuleFile (const char* path)
    {
        auto& s = state();
        std::string why;
        auto failure = ModuleFile::Failure::kNone;
        void* mapping = ModuleFile::Map (path, failure, why);

        if (mapping == nullptr)
        {
            const std::lock_guard<std::mutex> guard (s.lock);
            s.lastLoadError = why;
            return fail (failure == ModuleFile::Failure::kEntryRefused ? kErrorDllInitFailed : kErrorModNotFound);
        }

        HMODULE module = nullptr;
        bool mappedBefore = false;
        {
            const std::lock_guard<std::mutex> guard (s.lock);

            for (auto& m : s.modules)
                if (m.mapping == mapping)
                    module = &m;

            if (module != nullptr)
            {
                ++module->references;
                mappedBefore = true;
            }
            else
            {
                const auto entry = ModuleFile::LoaderRunsEntry() ? nullptr
                                                                 : reinterpret_cast<DllEntryProc> (ModuleFile::Find (mapping, "DllMain"));
                s.modules.push_back (Win32ModuleRecord { absolutePath (path), {}, mapping, entry, 1 });
                module = &s.modules.back();
            }
        }

        if (mappedBefore)
        {
            // The module keeps its first mapping.
            ModuleFile::Unmap (mapping);
            return module;
        }

        if (module->entry == nullptr || module->entry (module, kDllProcessAttach, nullptr) != 0)
            return module;

        // As the Windows loader does: a refused attach is followed by the detach.
        module->entry (module, kDllProcessDetach, nullptr);
        {
            const std::lock_guard<std::mutex> guard (s.lock);
            forget (s, module);
        }
        ModuleFile::Unmap (mapping);
        return fail (kErrorDllInitFailed);
    }
}

HMODULE GetModuleHandleA (const char* moduleName)
{
    if (moduleName == nullptr)
        return nullptr;

    auto& s = state();
    const std::lock_guard<std::mutex> guard (s.lock);
    return findByName (s, moduleName);
}

DWORD GetModuleFileNameA (HMODULE module, char* fileName, DWORD size)
{
    std::string path;
    {
        auto& s = state();
        const std::lock_guard<std::mutex> guard (s.lock);

        if (const auto* known = findByHandle (s, module))
            path = known->path;
    }

    // A module file whose entry the platform's loader is running: not in the
    // table until the load returns, but known to the loader.
    if (path.empty() && (module == nullptr || ! ModuleFile::FileOf (static_cast<void*> (module), path)))
        return 0;

    if (fileName == nullptr || size == 0)
        return 0;

    const auto length = std::min<std::size_t> (path.size(), size - 1);
    std::memcpy (fileName, path.data(), length);
    fileName[length] = '\0';
    return length < path.size() ? size : static_cast<DWORD> (length);
}

HMODULE LoadLibraryA (const char* fileName)
{
    if (fileName == nullptr)
        return fail (kErrorModNotFound);

    {
        auto& s = state();
        const std::lock_guard<std::mutex> guard (s.lock);

        if (auto* module = findByName (s, fileName))
        {
            ++module->references;
            return module;
        }
    }

    if (! isPath (fileName))
        return fail (kErrorModNotFound);

    return loadModuleFile (fileName);
}

BOOL FreeLibrary (HMODULE module)
{
    auto& s = state();
    DllEntryProc entry = nullptr;
    void* mapping = nullptr;
    {
        const std::lock_guard<std::mutex> guard (s.lock);

        module = findByHandle (s, module);

        if (module == nullptr)
        {
            lastError = kErrorModNotFound;
            return 0;
        }

        if (--module->references > 0)
            return 1;

        entry = module->entry;
        mapping = module->mapping;
    }

    if (entry != nullptr)
        entry (module, kDllProcessDetach, nullptr);

    {
        const std::lock_guard<std::mutex> guard (s.lock);
        forget (s, module);
    }

    if (mapping != nullptr)
        ModuleFile::Unmap (mapping);

    return 1;
}

FARPROC GetProcAddress (HMODULE module, const char* procName)
{
    auto& s = state();
    const std::lock_guard<std::mutex> guard (s.lock);
    module = findByHandle (s, module);
    const auto address = module != nullptr && procName != nullptr ? exportOf (*module, procName) : nullptr;

    if (address == nullptr)
        lastError = kErrorProcNotFound;

    return address;
}

DWORD GetLastError()
{
    return lastError;
}

namespace Win32ModuleSimulation
{
    void Reset()
    {
        {
            auto& s = state();
            const std::lock_guard<std::mutex> guard (s.lock);
            s.modules.remove_if ([] (const auto& m) { return m.mapping == nullptr; });
            s.lastLoadError.clear();
        }

        Win32ModuleInternals::ForgetResources ({});
    }

    HMODULE AddModule (const std::string& path)
    {
        return AddLibrary (path, {});
    }

    HMODULE AddLibrary (const std::string& name, std::vector<Export> exports)
    {
        auto& s = state();
        const std::lock_guard<std::mutex> guard (s.lock);
        s.modules.push_back (Win32ModuleRecord { name, { exports.begin(), exports.end() }, nullptr, nullptr, 1 });
        return &s.modules.back();
    }

    void RemoveModule (const std::string& name)
    {
        std::string path;
        {
            auto& s = state();
            const std::lock_guard<std::mutex> guard (s.lock);

            if (auto* module = findByName (s, name); module != nullptr && module->mapping == nullptr)
            {
                path = module->path;
                forget (s, module);
            }
        }

        if (! path.empty())
            Win32ModuleInternals::ForgetResources (path);
    }

    std::string GetLastLoadErrorText()
    {
        auto& s = state();
        const std::lock_guard<std::mutex> guard (s.lock);
        return s.lastLoadError;
    }
}

namespace Win32ModuleInternals
{
    void* GetMapping (HMODULE module)
    {
        auto& s = state();
        const std::lock_guard<std::mutex> guard (s.lock);

        // A module file is known by its record, and on Windows also by the
        // system's handle of its mapping.
        for (const auto& m : s.modules)
            if (m.mapping != nullptr && (&m == module || m.mapping == static_cast<void*> (module)))
                return m.mapping;

        return nullptr;
    }
}
