#include "TemporaryHome.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

TemporaryHome::TemporaryHome()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "tenvaro-home-XXXXXX").string();

    if (mkdtemp (pattern.data()) == nullptr)
        throw std::runtime_error ("cannot create a temporary home folder");

    folder = pattern;

    if (const auto* old = std::getenv ("HOME"))
    {
        previous = old;
        hadPrevious = true;
    }

    setenv ("HOME", folder.c_str(), 1);
}

TemporaryHome::~TemporaryHome()
{
    if (hadPrevious)
        setenv ("HOME", previous.c_str(), 1);
    else
        unsetenv ("HOME");

    std::error_code ignored;
    std::filesystem::remove_all (folder, ignored);
}
