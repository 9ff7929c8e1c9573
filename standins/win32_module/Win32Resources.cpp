/*
 * Answers the Win32 resource calls from two tables: resources added by simulation, and those found
 * in mapped module files. FindResourceA tries the simulated table first and returns a pointer to a
 * record inside a table; LoadResource passes that pointer on, and LockResource and SizeofResource
 * read the record. Both tables share one lock, while the module table has its own, which is taken
 * and released before this one.
 */
#include "win32_module/Win32Resources.h"
#include "win32_module/ModuleResources.h"
#include "win32_module/Win32ModuleInternals.h"
#include "win32_module/Win32ModuleSimulation.h"

#include <cctype>
#include <list>
#include <map>
#include <mutex>
#include <tuple>

struct Win32ResourceRecord
{
    std::vector<uint8_t> bytes;      // a simulated resource's own copy
    // Not owned when it points into a mapped file, so it is usable only while that file stays
    // mapped.
    const void* data = nullptr;      // where the data is: in `bytes`, or in a mapped file
    DWORD size = 0;
};

namespace
{
    /** A module's path, and a resource's type and name as keys: a number as "#n",
        a text in capitals, as Windows compares them.
    */
    using Key = std::tuple<std::string, std::string, std::string>;

    struct Win32ResourceState
    {
        std::mutex lock;
        // Map nodes do not move when others are added, so a record's address can serve as its
        // handle until the record is erased.
        std::map<Key, Win32ResourceRecord> simulated;
        std::map<std::tuple<void*, std::string, std::string>, Win32ResourceRecord> ofFiles;
    };

    Win32ResourceState& state()
    {
        static Win32ResourceState instance;
        return instance;
    }

    std::string keyOf (const char* nameOrType)
    {
        const auto value = reinterpret_cast<uintptr_t> (nameOrType);

        // A pointer value that fits 16 bits is a number and must not be read as text: 16 becomes
        // "#16", while the text "icon" becomes "ICON". Null would turn into "#0", so callers rule
        // it out first.
        if (value <= 0xFFFF)
            return "#" + std::to_string (value);

        std::string key (nameOrType);

        for (auto& c : key)
            c = static_cast<char> (std::toupper (static_cast<unsigned char> (c)));

        return key;
    }

    std::string pathOf (HMODULE module)
    {
        char path[4096] {};
        const auto length = GetModuleFileNameA (module, path, sizeof (path));
        // GetModuleFileNameA returns the full buffer size for a cut path, which is treated like an
        // unknown module; the longest accepted path has 4095 characters.
        return length > 0 && length < sizeof (path) ? std::string (path, length) : std::string();
    }
}

HRSRC FindResourceA (HMODULE module, const char* name, const char* type)
{
    // The module table is asked first: its lock is never taken under this one.
    const auto path = name != nullptr && type != nullptr ? pathOf (module) : std::string();

    if (path.empty())
        return nullptr;

    auto* mapping = Win32ModuleInternals::GetMapping (module);
    auto& s = state();
    const std::lock_guard<std::mutex> guard (s.lock);
    const auto simulated = s.simulated.find ({ path, keyOf (type), keyOf (name) });

    // A simulated resource hides one of the same type and name in the module's file.
    if (simulated != s.simulated.end())
        return &simulated->second;

    const void* data = nullptr;
    uint32_t size = 0;

    if (mapping == nullptr || ! ModuleResources::Find (mapping, name, type, data, size))
        return nullptr;

    // Found again after the file was mapped anew, the record takes the new place.
    auto& record = s.ofFiles[{ mapping, keyOf (type), keyOf (name) }];
    record.data = data;
    record.size = size;
    return &record;
}

DWORD SizeofResource (HMODULE, HRSRC resource)
{
    // The module argument is not consulted, because the record alone holds the answer.
    return resource != nullptr ? resource->size : 0;
}

HGLOBAL LoadResource (HMODULE, HRSRC resource)
{
    return resource;
}

void* LockResource (HGLOBAL data)
{
    return data != nullptr ? const_cast<void*> (static_cast<Win32ResourceRecord*> (data)->data) : nullptr;
}

HMODULE LoadLibraryExA (const char* fileName, void*, DWORD)
{
    return LoadLibraryA (fileName);
}

namespace Win32ModuleSimulation
{
    void AddResource (HMODULE module, const char* name, const char* type, std::vector<uint8_t> data)
    {
        const auto path = pathOf (module);

        if (path.empty() || name == nullptr || type == nullptr)
            return;

        auto& s = state();
        const std::lock_guard<std::mutex> guard (s.lock);
        // Adding the same key again reuses the record, so a handle found earlier then shows the
        // new data.
        auto& record = s.simulated[{ path, keyOf (type), keyOf (name) }];
        record.bytes = std::move (data);
        // Taken after the move, since the assignment replaces the vector's storage.
        record.data = record.bytes.data();
        record.size = static_cast<DWORD> (record.bytes.size());
    }
}

namespace Win32ModuleInternals
{
    void ForgetResources (const std::string& path)
    {
        auto& s = state();
        const std::lock_guard<std::mutex> guard (s.lock);

        for (auto entry = s.simulated.begin(); entry != s.simulated.end();)
            entry = path.empty() || std::get<0> (entry->first) == path ? s.simulated.erase (entry) : std::next (entry);

        // These records are keyed by mapping, not by path, so only a complete reset drops them;
        // handles to them end here.
        if (path.empty())
            s.ofFiles.clear();
    }
}
