#include "registry/Registry.h"
#include "registry/RegistrySimulation.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>

namespace
{
    struct RegistryState
    {
        std::mutex lock;
        std::map<std::string, std::string> values;
    };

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
}

std::string Registry::getValue (const std::string& valuePath, const std::string& defaultValue)
{
    auto& s = state();
    const std::lock_guard<std::mutex> guard (s.lock);
    const auto found = s.values.find (keyFor (valuePath));
    return found != s.values.end() ? found->second : defaultValue;
}

void RegistrySimulation::Reset()
{
    auto& s = state();
    const std::lock_guard<std::mutex> guard (s.lock);
    s.values.clear();
}

void RegistrySimulation::SetValue (const std::string& valuePath, const std::string& text)
{
    auto& s = state();
    const std::lock_guard<std::mutex> guard (s.lock);
    s.values[keyFor (valuePath)] = text;
}
