/*
 * Answers text lookups from a map in memory first and a values file second, with paths folded to
 * upper case on both sides of each comparison. The map holds folded keys only, so storing and
 * finding both go through keyFor. One mutex guards the map and the file name, and a lookup keeps
 * it while it reads the file.
 */
#include "registry/Registry.h"
#include "registry/RegistrySimulation.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>

namespace
{
    struct RegistryState
    {
        std::mutex lock;
        std::map<std::string, std::string> values;
        std::string valuesFile = TENVARO_REGISTRY_VALUES_FILE;
    };

    // Built on the first call, which C++ makes thread-safe, so the state is ready even for callers
    // that run during static initialisation.
    RegistryState& state()
    {
        static RegistryState instance;
        return instance;
    }

    /** Registry paths compare without regard to case. */
    std::string keyFor (const std::string& valuePath)
    {
        std::string key (valuePath);
        std::transform (key.begin(), key.end(), key.begin(),
                        [] (unsigned char c) { return static_cast<char> (std::toupper (c)); });
        return key;
    }

    /** The value's text in the values file: the last line that holds its path, a
        tab and the text. Read at every call, as install steps may write it at any time.
    */
    std::optional<std::string> readFromFile (const std::string& file, const std::string& key)
    {
        std::optional<std::string> found;

        if (file.empty())
            return found;

        std::ifstream in (file);

        for (std::string line; std::getline (in, line);)
        {
            // getline drops only the line feed, so a file with CRLF line ends would otherwise
            // leave a carriage return on the text.
            if (! line.empty() && line.back() == '\r')
                line.pop_back();

            const auto tab = line.find ('\t');

            // Only the first tab splits the line, so "K\ta\tb" gives K the text "a\tb"; a line
            // without a tab is skipped.
            if (tab != std::string::npos && keyFor (line.substr (0, tab)) == key)
                found = line.substr (tab + 1);
        }

        return found;
    }
}

std::string Registry::getValue (const std::string& valuePath, const std::string& defaultValue)
{
    auto& s = state();
    const std::lock_guard<std::mutex> guard (s.lock);
    const auto key = keyFor (valuePath);

    if (const auto found = s.values.find (key); found != s.values.end())
        return found->second;

    // A file that cannot be opened yields no lines, so the default is answered; a path with empty
    // text counts as found.
    return readFromFile (s.valuesFile, key).value_or (defaultValue);
}

void RegistrySimulation::Reset()
{
    auto& s = state();
    const std::lock_guard<std::mutex> guard (s.lock);
    s.values.clear();
    s.valuesFile.clear();
}

void RegistrySimulation::SetValue (const std::string& valuePath, const std::string& text)
{
    auto& s = state();
    const std::lock_guard<std::mutex> guard (s.lock);
    s.values[keyFor (valuePath)] = text;
}

void RegistrySimulation::UseValuesFile (const std::string& file)
{
    auto& s = state();
    const std::lock_guard<std::mutex> guard (s.lock);
    s.valuesFile = file;
}

std::string RegistrySimulation::InstalledValuesFile()
{
    return TENVARO_REGISTRY_VALUES_FILE;
}
