/*
 * Loads, queries and unloads module files through the Windows loader, with a completeness check
 * ahead of the load. Map compares the file's size with what its PE headers claim, then calls
 * LoadLibraryW and turns a failure into a reason and a message. The handle it returns is the
 * system's HMODULE as a plain pointer, which the other calls cast back. No state is kept here
 * between calls, so each successful Map needs its own Unmap.
 */
#include "win32_module/ModuleFile.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace
{
    // A short read counts as failure, so a header cut off by the end of the file is not taken for
    // a complete one.
    template <typename Record>
    bool readAt (FILE* file, uint64_t offset, Record& record)
    {
        return ::_fseeki64 (file, (int64_t) offset, SEEK_SET) == 0 && std::fread (&record, sizeof (record), 1, file) == 1;
    }

    /** The bytes the file's own headers say it holds: its headers and the raw data
        of every section. Zero for a file that is not a PE file, which the loader
        judges itself.
    */
    uint64_t describedSize (FILE* file)
    {
        IMAGE_DOS_HEADER dos {};
        DWORD signature = 0;
        IMAGE_FILE_HEADER header {};

        if (! readAt (file, 0, dos) || dos.e_magic != IMAGE_DOS_SIGNATURE
            || ! readAt (file, (uint64_t) dos.e_lfanew, signature) || signature != IMAGE_NT_SIGNATURE
            || ! readAt (file, (uint64_t) dos.e_lfanew + sizeof (signature), header))
            return 0;

        const auto sections = (uint64_t) dos.e_lfanew + sizeof (signature) + sizeof (header) + header.SizeOfOptionalHeader;
        auto end = sections + (uint64_t) header.NumberOfSections * sizeof (IMAGE_SECTION_HEADER);

        for (WORD i = 0; i < header.NumberOfSections; ++i)
        {
            IMAGE_SECTION_HEADER section {};

            // An unreadable entry means the section table itself is cut short; the largest value
            // then exceeds any real file size.
            if (! readAt (file, sections + i * sizeof (section), section))
                return UINT64_MAX;

            // Sections need not lie in file order, so the furthest end counts: raw data at 0x400
            // with 0x200 bytes ends at 0x600.
            end = std::max<uint64_t> (end, (uint64_t) section.PointerToRawData + section.SizeOfRawData);
        }

        return end;
    }

    /** Whether the file holds everything its headers describe, so that a truncated
        module is refused with the same reason on every platform.
    */
    bool isWhole (const char* path, std::string& error)
    {
        FILE* file = ::_wfopen (std::filesystem::u8path (path).c_str(), L"rb");

        if (file == nullptr)
            return true;   // the loader says why it cannot be opened

        const auto described = describedSize (file);
        ::_fseeki64 (file, 0, SEEK_END);
        // A failed _ftelli64 gives -1, which becomes 0 here instead of a huge unsigned size.
        const auto size = (uint64_t) std::max<int64_t> (0, ::_ftelli64 (file));
        std::fclose (file);

        return ModuleFile::HoldsWhatItsHeadersDescribe (path, size, described, error);
    }

    /** The loader's reason, in the words the POSIX side's loader uses where they
        are the same reason.
    */
    std::string describe (DWORD code, const char* path)
    {
        std::error_code ignored;

        if (! std::filesystem::exists (std::filesystem::u8path (path), ignored))
            return "No such file or directory";

        char text[512] {};
        ::FormatMessageA (FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text, sizeof (text), nullptr);
        std::string reason (text);

        while (! reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == ' '))
            reason.pop_back();

        return "error " + std::to_string (code) + (reason.empty() ? std::string() : " (" + reason + ")");
    }
}

namespace ModuleFile
{
    bool LoaderRunsEntry()
    {
        return true;
    }

    void* Map (const char* path, Failure& failure, std::string& error)
    {
        // Set ahead of the check so that its early return already carries a reason.
        failure = Failure::kNotMapped;

        if (! isWhole (path, error))
            return nullptr;

        // LoadLibraryW runs the module's DllMain before it returns; for a file already loaded it
        // hands back the same handle with one more reference.
        const auto module = ::LoadLibraryW (std::filesystem::u8path (path).c_str());
        failure = Failure::kNone;

        if (module == nullptr)
        {
            // Read before describe runs, since the calls in there can overwrite the thread's error
            // code.
            const auto code = ::GetLastError();
            error = std::string (path) + ": " + describe (code, path);
            failure = code == ERROR_DLL_INIT_FAILED ? Failure::kEntryRefused : Failure::kNotMapped;
        }

        return reinterpret_cast<void*> (module);
    }

    Symbol Find (void* mapping, const char* name)
    {
        return reinterpret_cast<Symbol> (::GetProcAddress (static_cast<HMODULE> (mapping), name));
    }

    void Unmap (void* mapping)
    {
        ::FreeLibrary (static_cast<HMODULE> (mapping));
    }

    bool FileOf (void* mapping, std::string& path)
    {
        wchar_t wide[32768];
        const auto length = ::GetModuleFileNameW (static_cast<HMODULE> (mapping), wide, sizeof (wide) / sizeof (wide[0]));

        // A result as long as the buffer means the path was cut, so it is refused like a failure.
        if (length == 0 || length >= sizeof (wide) / sizeof (wide[0]))
            return false;

        const auto bytes = ::WideCharToMultiByte (CP_UTF8, 0, wide, (int) length, nullptr, 0, nullptr, nullptr);
        // Given an explicit length, the conversion writes no terminator, so the string takes
        // exactly the measured bytes.
        path.resize ((size_t) bytes);
        ::WideCharToMultiByte (CP_UTF8, 0, wide, (int) length, path.data(), bytes, nullptr, nullptr);
        return true;
    }
}
