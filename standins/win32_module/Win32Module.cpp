#include "win32_module/Win32Module.h"
#include "win32_module/Win32ModuleSimulation.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <list>
#include <mutex>

struct Win32ModuleRecord
{
    std::string path;
};

namespace
{
    struct Win32ModuleState
    {
        std::mutex lock;
        std::list<Win32ModuleRecord> modules;   // a list keeps each handle stable
    };

    Win32ModuleState& state()
    {
        static Win32ModuleState instance;
        return instance;
    }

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
}

HMODULE GetModuleHandleA (const char* moduleName)
{
    if (moduleName == nullptr)
        return nullptr;

    auto& s = state();
    const std::lock_guard<std::mutex> guard (s.lock);

    for (auto& module : s.modules)
        if (equalIgnoringCase (module.path, moduleName) || equalIgnoringCase (fileNameOf (module.path), moduleName))
            return &module;

    return nullptr;
}

DWORD GetModuleFileNameA (HMODULE module, char* fileName, DWORD size)
{
    auto& s = state();
    const std::lock_guard<std::mutex> guard (s.lock);

    const auto known = std::any_of (s.modules.begin(), s.modules.end(), [module] (const auto& m) { return &m == module; });

    if (! known || fileName == nullptr || size == 0)
        return 0;

    const auto length = std::min<std::size_t> (module->path.size(), size - 1);
    std::memcpy (fileName, module->path.data(), length);
    fileName[length] = '\0';
    return length < module->path.size() ? size : static_cast<DWORD> (length);
}

namespace Win32ModuleSimulation
{
    void Reset()
    {
        auto& s = state();
        const std::lock_guard<std::mutex> guard (s.lock);
        s.modules.clear();
    }

    HMODULE AddModule (const std::string& path)
    {
        auto& s = state();
        const std::lock_guard<std::mutex> guard (s.lock);
        s.modules.push_back (Win32ModuleRecord { path });
        return &s.modules.back();
    }
}
