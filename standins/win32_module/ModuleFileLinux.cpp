#include "win32_module/ModuleFile.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include <dlfcn.h>
#include <elf.h>

namespace
{
    /** The bytes the file's own headers say it holds: its program header table, the
        contents of every segment and its section header table. Zero for a file
        that is not a 64-bit ELF file, which the system loader judges itself.
    */
    uint64_t describedSize (FILE* file)
    {
        Elf64_Ehdr header {};

        if (std::fread (&header, sizeof (header), 1, file) != 1 || std::memcmp (header.e_ident, ELFMAG, SELFMAG) != 0
            || header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_phentsize != sizeof (Elf64_Phdr))
            return 0;

        auto end = std::max<uint64_t> (header.e_phoff + (uint64_t) header.e_phnum * header.e_phentsize,
                                       header.e_shoff + (uint64_t) header.e_shnum * header.e_shentsize);

        for (uint16_t i = 0; i < header.e_phnum; ++i)
        {
            Elf64_Phdr segment {};

            if (std::fseek (file, (long) (header.e_phoff + (uint64_t) i * sizeof (segment)), SEEK_SET) != 0
                || std::fread (&segment, sizeof (segment), 1, file) != 1)
                return UINT64_MAX;

            end = std::max<uint64_t> (end, segment.p_offset + segment.p_filesz);
        }

        return end;
    }

    /** Whether the file holds everything its headers describe: the loader maps a
        truncated one and faults on the first page past its end.
    */
    bool isWhole (const char* path, std::string& error)
    {
        FILE* file = std::fopen (path, "rb");

        if (file == nullptr)
            return true;   // the loader says why it cannot be opened

        const auto described = describedSize (file);
        std::fseek (file, 0, SEEK_END);
        const auto size = (uint64_t) std::max (0L, std::ftell (file));
        std::fclose (file);

        return ModuleFile::HoldsWhatItsHeadersDescribe (path, size, described, error);
    }
}

namespace ModuleFile
{
    bool LoaderRunsEntry()
    {
        return false;
    }

    void* Map (const char* path, Failure& failure, std::string& error)
    {
        failure = Failure::kNotMapped;

        if (! isWhole (path, error))
            return nullptr;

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

    bool FileOf (void*, std::string&)
    {
        return false;
    }
}
