/*
 * Swaps HOME for a freshly made folder under the system's temporary directory, and undoes it on
 * destruction. The constructor makes the folder before it touches HOME, so a failure there throws
 * with the environment unchanged. The destructor puts the old value back, or removes HOME if there
 * was none, before it deletes the folder.
 */
#include "TemporaryHome.h"

#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>

namespace
{
   #if defined (_WIN32)
    void setHome (const char* value)    { _putenv_s ("HOME", value); }
    void removeHome()                   { _putenv_s ("HOME", ""); }

    std::string makeFolder()
    {
        std::random_device random;

        for (int attempt = 0; attempt < 100; ++attempt)
        {
            const auto path = std::filesystem::temp_directory_path() / ("tenvaro-home-" + std::to_string (random()));

            // False means that the name is already taken, so the loop tries another number.
            if (std::filesystem::create_directory (path))
                return path.string();
        }

        throw std::runtime_error ("cannot create a temporary home folder");
    }
   #else
    void setHome (const char* value)    { setenv ("HOME", value, 1); }
    void removeHome()                   { unsetenv ("HOME"); }

    std::string makeFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tenvaro-home-XXXXXX").string();

        // mkdtemp replaces the X characters in place, so `pattern` then holds the folder's real
        // name.
        if (mkdtemp (pattern.data()) == nullptr)
            throw std::runtime_error ("cannot create a temporary home folder");

        return pattern;
    }
   #endif
}

TemporaryHome::TemporaryHome()
{
    folder = makeFolder();

    if (const auto* old = std::getenv ("HOME"))
    {
        // Copied, since setting HOME may overwrite what `old` points at.
        previous = old;
        hadPrevious = true;
    }

    setHome (folder.c_str());
}

TemporaryHome::~TemporaryHome()
{
    if (hadPrevious)
        setHome (previous.c_str());
    else
        removeHome();

    std::error_code ignored;
    std::filesystem::remove_all (folder, ignored);
}
