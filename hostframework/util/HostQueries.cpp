/*
 * Answers small questions through the host's services. Only the capability query keeps state, an
 * answer and a flag in one shared cache; the other functions ask the host on each call.
 */
#include "util/HostQueries.h"

#include "abi/FourCharCode.h"
#include "abi/SFicPlugInSpec.h"

#include "host_engine/HostEngine.h"
#include "host_extension/HostExtension.h"

#include <atomic>
#include <cstring>

namespace
{
    constexpr int32_t kKeyMapBytes = 16;
    constexpr int32_t kOptionKey = 58;

    struct GestaltCache
    {
        std::atomic<bool> isFilled { false };
        std::atomic<intptr_t> answer { 0 };
    };

    GestaltCache& gestaltCache()
    {
        static GestaltCache cache;
        return cache;
    }
}

intptr_t HostGestaltCached()
{
    auto& cache = gestaltCache();

    if (! cache.isFilled.load())
    {
        intptr_t answer = 0;

        if (_FicGestalt (FourCC ("pisi"), &answer) == 0)
        {
            // The answer is stored before the flag, so a thread that sees the flag set also finds
            // the answer.
            cache.answer.store (answer);
            cache.isFilled.store (true);
        }
    }

    return cache.answer.load();
}

void ForgetHostGestaltCache()
{
    auto& cache = gestaltCache();
    cache.isFilled.store (false);
    cache.answer.store (0);
}

bool IsKeyDown (int32_t keyCode)
{
    // The bound protects the 16-byte map: code 128 would index byte 16, one past its end.
    if (keyCode < 0 || keyCode >= kKeyMapBytes * 8)
        return false;

    uint8_t keyMap[kKeyMapBytes] {};
    HostExt::GetKeys (keyMap);
    // Code 58 tests byte 7, bit 2, since 58 = 7 * 8 + 2.
    return (keyMap[keyCode >> 3] >> (keyCode & 7) & 1) != 0;
}

bool IsKey58Down()
{
    return IsKeyDown (kOptionKey);
}

void WaitTicks (uint64_t ticks)
{
    const auto start = HostExt::TickCount64();

    // Comparing the elapsed difference means that a wait of 0 ticks returns at once.
    while (HostExt::TickCount64() - start < ticks)
    {
    }
}

void CopyHostBlock32 (uint8_t (&destination)[32])
{
    std::memcpy (destination, HostExt::GetHostBlock32(), sizeof (destination));
}

FicPlugInSpec CreateHostPlugInSpec (SFicPlugInSpec& spec)
{
    return _FicCreatePlugInSpec (SpecWord (spec, 8), SpecWord (spec, 9), SpecWord (spec, 10), &spec);
}
