#include "host_engine/HostEngine.h"
#include "host_engine/HostEngineSimulation.h"

#include <map>
#include <mutex>

namespace
{
    struct GestaltAnswer
    {
        int32_t status = 0;
        intptr_t answer = 0;
    };

    struct HostEngineState
    {
        std::mutex lock;
        std::map<int32_t, GestaltAnswer> answers;
        std::map<int32_t, int> queryCounts;
    };

    HostEngineState& state()
    {
        static HostEngineState instance;
        return instance;
    }
}

int32_t _FicGestalt (int32_t selector, intptr_t* answer)
{
    auto& s = state();
    const std::lock_guard<std::mutex> guard (s.lock);
    ++s.queryCounts[selector];

    const auto found = s.answers.find (selector);

    if (answer == nullptr || found == s.answers.end())
        return kGestaltUndefinedSelector;

    if (found->second.status == 0)
        *answer = found->second.answer;

    return found->second.status;
}

namespace HostEngineSimulation
{
    void Reset()
    {
        auto& s = state();
        const std::lock_guard<std::mutex> guard (s.lock);
        s.answers.clear();
        s.queryCounts.clear();
    }

    void SetGestalt (int32_t selector, int32_t status, intptr_t answer)
    {
        auto& s = state();
        const std::lock_guard<std::mutex> guard (s.lock);
        s.answers[selector] = GestaltAnswer { status, answer };
    }

    int GetGestaltQueryCount (int32_t selector)
    {
        auto& s = state();
        const std::lock_guard<std::mutex> guard (s.lock);
        const auto found = s.queryCounts.find (selector);
        return found == s.queryCounts.end() ? 0 : found->second;
    }
}
