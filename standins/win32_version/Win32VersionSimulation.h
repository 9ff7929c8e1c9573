#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

//==============================================================================
/** What a test sets up for the Win32 version stand-in. */
namespace Win32VersionSimulation
{
    struct VersionResource
    {
        /** Bytes of fixed information the block offers: 52 for a complete one, less
            for a damaged one, 0 for none.
        */
        uint32_t fixedInfoLength = 52;
        uint32_t fileVersionMS = 0;
        uint32_t fileVersionLS = 0;

        /** Language and code page pairs of "\\VarFileInfo\\Translation". */
        std::vector<std::pair<uint16_t, uint16_t>> translations;

        /** Sub-block paths below "\\StringFileInfo\\" (such as "040904b0\\LegalCopyright")
            and their values.
        */
        std::vector<std::pair<std::string, std::string>> strings;
    };

    /** Forgets every file. */
    void Reset();

    /** Gives the file at `path` this version resource. */
    void SetVersionResource (const std::string& path, const VersionResource& resource);
}
