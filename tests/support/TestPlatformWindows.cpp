#include "TestPlatform.h"

#include <filesystem>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace TestPlatform
{
    bool makeFifo (const std::string&)
    {
        return false;
    }

    std::string executablePath()
    {
        wchar_t path[32768];
        const auto length = ::GetModuleFileNameW (nullptr, path, sizeof (path) / sizeof (path[0]));
        return std::filesystem::path (std::wstring (path, length)).string();
    }

    FileSizeLimit::FileSizeLimit (uint64_t) {}
    FileSizeLimit::~FileSizeLimit() {}
}
