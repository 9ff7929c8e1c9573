/*
 * Generates the routines that the host calls by selector and looks them up in a table. The list
 * TENVARO_ROUTINE_SELECTORS is expanded twice: first to define a RoutineFor type for each served
 * selector, then to fill the table with the addresses of their Call functions. A request routine
 * fetches the group, wraps the host's arguments in a call object and passes it to the executor.
 */
#include "entry/RoutineDescriptor.h"

#include "entry/GroupFuncExecutor.h"
#include "entry/PlugInGroup.h"
#include "process/GroupRequestDefaults.h"

#include <type_traits>

namespace
{
    /** A host argument as the group request takes it: a 32-bit flag becomes 1 or 0. */
    template <typename Parameter>
    Parameter PassOn (HostArgument<Parameter> argument) noexcept
    {
        if constexpr (std::is_same_v<Parameter, bool>)
            return argument != 0;
        else
            return argument;
    }

    // Left undefined on purpose of matching: the specialisation below takes the member pointer's
    // type apart to recover the parameter list, from which Call gets its host-facing signature.
    template <auto Operation, ELockRule Lock>
    struct RequestRoutine;

    /** The routine of a group request: the host's arguments into a call object,
        run by the executor.
    */
    template <typename... Parameters, int32_t (CProcessGroupInterface::*Operation) (Parameters...), ELockRule Lock>
    struct RequestRoutine<Operation, Lock>
    {
        static int32_t Call (HostArgument<Parameters>... arguments)
        {
            // Fetched at each call, since a routine's address stays the same while the group may
            // come and go.
            auto* group = GetPlugInGroup();

            if (group == nullptr)
                return kStatus_NotAvailable;

            const SNArgGroupFunc<Parameters...> call (*group, Operation, PassOn<Parameters> (arguments)...);
            constexpr bool kGuarded = true;   // as around every routine
            return RoutineTakesGroupLock (Lock) ? ExecuteGroupFuncLocked (*group, call, kGuarded)
                                                : ExecuteGroupFuncUnlocked (*group, call, kGuarded);
        }
    };

    template <typename Function>
    struct ConstantRoutine;

    template <typename... Parameters>
    struct ConstantRoutine<int32_t (Parameters...)>
    {
        static int32_t Call (Parameters... arguments)
        {
            ClearAnswers (arguments...);
            return kStatus_NoError;
        }
    };

    /** The routine of each served selector, as Call. */
    template <uint32_t Selector>
    struct RoutineFor;

   // The table's reinterpret_cast would accept a function of the wrong type without complaint, so
   // the exact type is compared with the selector's prototype here.
   #define TENVARO_CHECK_PROTOTYPE(sel) \
    static_assert (std::is_same_v<decltype (&RoutineFor<sel>::Call), RoutineOf<sel>>, "the routine differs from its prototype");
   #define TENVARO_ROUTINE_FOR_REQUEST(sel, name, lock, status, params, args) \
    template <> struct RoutineFor<sel> : RequestRoutine<&CProcessGroupInterface::name, lock> {}; TENVARO_CHECK_PROTOTYPE (sel)
   // These rows carry no lock column and take kLockAlways, which still means no lock at level 0.
   #define TENVARO_ROUTINE_FOR_SPECIFIER(sel, name, params) \
    template <> struct RoutineFor<sel> : RequestRoutine<&CProcessGroupInterface::name, kLockAlways> {}; TENVARO_CHECK_PROTOTYPE (sel)
   // Inherits the target's Call, so both selectors share one routine. The target's row has to come
   // earlier in the list, as a base class must be complete.
   #define TENVARO_ROUTINE_FOR_ALIAS(sel, target) \
    template <> struct RoutineFor<sel> : RoutineFor<target> {}; TENVARO_CHECK_PROTOTYPE (sel)
   // `params` is a list in parentheses, so `int32_t params` with (A, B) becomes the function type
   // int32_t (A, B).
   #define TENVARO_ROUTINE_FOR_CONSTANT(sel, params) \
    template <> struct RoutineFor<sel> : ConstantRoutine<int32_t params> {}; TENVARO_CHECK_PROTOTYPE (sel)

    // The macros are matched to the kinds of row by position, so this order has to agree with the
    // second expansion in the table below.
    TENVARO_ROUTINE_SELECTORS (TENVARO_ROUTINE_FOR_REQUEST, TENVARO_ROUTINE_FOR_REQUEST, TENVARO_ROUTINE_FOR_REQUEST,
                               TENVARO_ROUTINE_FOR_REQUEST, TENVARO_ROUTINE_FOR_REQUEST, TENVARO_ROUTINE_FOR_REQUEST,
                               TENVARO_ROUTINE_FOR_REQUEST, TENVARO_ROUTINE_FOR_SPECIFIER, TENVARO_ROUTINE_FOR_ALIAS,
                               TENVARO_ROUTINE_FOR_CONSTANT, TENVARO_IGNORE_ROW)

   #define TENVARO_ROUTINE_OF(sel, ...) reinterpret_cast<RoutinePtr> (&RoutineFor<sel>::Call),
   #define TENVARO_NO_ROUTINE(sel) nullptr,

    /** Entry i is the routine of selector i. */
    const RoutinePtr routines[kRoutineSelectorCount] =
    {
        TENVARO_ROUTINE_SELECTORS (TENVARO_ROUTINE_OF, TENVARO_ROUTINE_OF, TENVARO_ROUTINE_OF, TENVARO_ROUTINE_OF,
                                   TENVARO_ROUTINE_OF, TENVARO_ROUTINE_OF, TENVARO_ROUTINE_OF, TENVARO_ROUTINE_OF,
                                   TENVARO_ROUTINE_OF, TENVARO_ROUTINE_OF, TENVARO_NO_ROUTINE)
    };
}

bool RoutineTakesGroupLock (ELockRule rule) noexcept
{
    // At level 99, for example, kLockAlways and kLockFrom99 take the lock and kLockFrom100 does
    // not; at level 0 no rule does.
    const auto level = CProcessGroupInterface::GetGroupLockLevel();

    switch (rule)
    {
        case kLockAlways:   return level != 0;
        case kLockFrom99:   return level >= 99;
        case kLockFrom100:  return level >= 100;
        case kLockNever:    break;
    }

    return false;
}

int32_t GetRoutineDescriptor (uint32_t selector, RoutinePtr* routine) noexcept
{
    if (routine == nullptr)
        return kStatus_NullOutput;

    *routine = selector < kRoutineSelectorCount ? routines[selector] : nullptr;
    // A selector beyond the table and one with a null entry end alike: a null routine and the same
    // status.
    return *routine != nullptr ? kStatus_NoError : kStatus_SelectorNotServed;
}
