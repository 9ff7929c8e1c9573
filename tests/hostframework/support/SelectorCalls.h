#pragma once

#include "abi/RoutineSelectors.h"

#include <array>
#include <cstdint>
#include <utility>

//==============================================================================
/** Calling any routine as the host would, with every argument value-initialised:
    null pointers, zeros, an empty point. Every routine must cope with that.
*/
namespace SelectorCalls
{
    using Caller = int32_t (*) (RoutinePtr routine);

    template <typename... Arguments>
    int32_t CallWithDefaults (int32_t (*routine) (Arguments...))
    {
        return routine (Arguments {}...);
    }

    template <uint32_t Selector>
    int32_t CallAs (RoutinePtr routine)
    {
        return CallWithDefaults (reinterpret_cast<RoutineOf<Selector>> (routine));
    }

    template <uint32_t Selector>
    constexpr Caller CallerFor()
    {
        if constexpr (kRoutineSelectorTable[Selector].kind == ERoutineKind::kUnserved)
            return nullptr;
        else
            return &CallAs<Selector>;
    }

    template <std::size_t... Selectors>
    constexpr std::array<Caller, sizeof... (Selectors)> MakeCallers (std::index_sequence<Selectors...>)
    {
        return { CallerFor<static_cast<uint32_t> (Selectors)>()... };
    }

    /** Entry i calls a routine of selector i; null for a selector that is not served. */
    inline constexpr auto kCallers = MakeCallers (std::make_index_sequence<kRoutineSelectorCount>());
}
