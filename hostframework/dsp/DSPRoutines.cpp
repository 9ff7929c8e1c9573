/*
 * Builds the table of stdcall routines that the host calls by selector, and offers three direct
 * calls to a DSP's object. One macro list of services produces the selector numbers, the routines
 * and the table, so the three stay in step. A call runs from the routine through forward and
 * guarded to onObject, which finds the CDSP object in the record's client value and runs the
 * member function on it. Exceptions stop in guarded; the direct calls at the end bypass it.
 */
#include "dsp/DSPRoutines.h"

#include "dsp/CDSP.h"
#include "dsp/DSPCodeResources.h"
#include "dsp/DsiShim.h"
#include "dsp/GroupForDSP.h"
#include "util/CallCatchingEngineErrors.h"

#include "dsp_interface/DSPInterface.h"
#include "win32_module/Win32Module.h"

#include <optional>

namespace
{
    constexpr int32_t kLastDSPSelector = 273;
    constexpr int32_t kLastGuardedSelector = 261;
    constexpr int16_t kCodeInfoFailed = -1;

    /** The hook that 'PEN ' resources call for; it answers nothing here. */
    intptr_t routineHook (int32_t, int32_t, intptr_t = 0, intptr_t = 0)
    {
        // Since this is 0, the resource flag makes GetDSPRoutine answer null, and makes the hooked
        // PauseShell answer 0 whatever its own status was.
        return 0;
    }

    /** The object that the DSP record names as its client; null when none, with
        `status` the status of asking.
    */
    CDSP* objectOf (DSIDSPRecord* dsp, int16_t& status)
    {
        // Starting from 0 makes a query that fails without writing a value come out as "no
        // object".
        intptr_t value = 0;
        status = DsiShimGetDSPClientVal (dsp, &value);
        return reinterpret_cast<CDSP*> (value);
    }

    /** The object on the DSP record, or the status of asking for it. */
    template <typename Run>
    int16_t onObject (DSIDSPRecord* dsp, Run run)
    {
        int16_t status = 0;
        auto* object = objectOf (dsp, status);
        // A record whose query succeeds but holds no client value gives status 0 here, so the host
        // sees success although nothing ran.
        return object != nullptr ? run (*object) : status;
    }

    /** Runs a routine's work, its exceptions turned into statuses. */
    template <int32_t Selector, typename Run>
    int16_t guarded (DSIDSPRecord* dsp, Run run) noexcept
    {
        try
        {
            // The optional lets the guard outlive the `if constexpr` branch and last until the try
            // block ends. On an exception it is released before the handler below runs.
            std::optional<CDSPRoutineGuard> lock;

            if constexpr (Selector <= kLastGuardedSelector)
                lock.emplace();

            return onObject (dsp, run);
        }
        catch (...)
        {
            // Chosen at compile time: selector 273 reports -1 for any exception, the other
            // selectors the status derived from the exception.
            if constexpr (Selector == kLastDSPSelector)
                return kCodeInfoFailed;
            else
                return static_cast<int16_t> (StatusOfCurrentException());
        }
    }

    /** The routine of one selector: forwards the arguments after the record. */
    template <int32_t Selector, typename... Params, typename... Args>
    int16_t forward (int16_t (CDSP::*operation) (Params...), DSIDSPRecord* dsp, Args... args) noexcept
    {
        // Params and Args are deduced apart, so the routine's argument types need only convert to
        // those of the operation. Capturing by reference is fine because the lambda runs before
        // this call returns.
        return guarded<Selector> (dsp, [&] (CDSP& object) { return (object.*operation) (args...); });
    }

    // Each value is the service's position in the list, which is its selector minus
    // kFirstDSPSelector. Reordering the list therefore renumbers the selectors.
    enum EDSPSelector : int32_t
    {
       #define TENVARO_DSP_SELECTOR(name, params, args) kSelector##name,
        TENVARO_FOR_EACH_SHELL_SERVICE (TENVARO_DSP_SELECTOR)
       #undef TENVARO_DSP_SELECTOR
        kSelectorCount
    };

    // Adding or removing a service without moving kLastDSPSelector stops the build here.
    static_assert (kFirstDSPSelector + kSelectorCount - 1 == kLastDSPSelector, "selectors 256 to 273");

   // Strips the parentheses from the list's `args`, so that the record and the remaining arguments
   // become separate arguments of forward.
   #define TENVARO_UNPACK(...) __VA_ARGS__
   #define TENVARO_DEFINE_DSP_ROUTINE(name, params, args)                                           \
    int16_t TENVARO_STDCALL routine##name params                                                     \
    {                                                                                                \
        return forward<kFirstDSPSelector + kSelector##name> (&CDSP::name, TENVARO_UNPACK args);      \
    }
    TENVARO_FOR_EACH_SHELL_SERVICE (TENVARO_DEFINE_DSP_ROUTINE)
   #undef TENVARO_DEFINE_DSP_ROUTINE
   #undef TENVARO_UNPACK

    /** With 'PEN ' resources the hook may answer for the shell first (InitShell) or
        last (PauseShell).
    */
    int16_t TENVARO_STDCALL routineInitShellWithHook (DSIDSPRecord* dsp)
    {
        // A non-zero answer from the hook replaces the routine; with 0 the shell is initialised as
        // usual.
        if (GetPENResourceFlag())
            if (const auto answer = routineHook (1, 1, reinterpret_cast<intptr_t> (dsp)); answer != 0)
                return static_cast<int16_t> (answer);

        return routineInitShell (dsp);
    }

    int16_t TENVARO_STDCALL routinePauseShellWithHook (DSIDSPRecord* dsp)
    {
        // The shell is paused before the hook is asked, so the operation runs whether or not the
        // flag is set.
        const auto status = routinePauseShell (dsp);

        if (GetPENResourceFlag())
            return static_cast<int16_t> (routineHook (1, 2, reinterpret_cast<intptr_t> (dsp)));

        return status;
    }

    DSIRoutine routineOf (int32_t selector)
    {
        // The entries share one pointer type only for storage. Whoever calls one must cast it back
        // to the signature of its selector.
        static const DSIRoutine routines[kSelectorCount]
        {
           #define TENVARO_DSP_ROUTINE_ENTRY(name, params, args) reinterpret_cast<DSIRoutine> (&routine##name),
            TENVARO_FOR_EACH_SHELL_SERVICE (TENVARO_DSP_ROUTINE_ENTRY)
           #undef TENVARO_DSP_ROUTINE_ENTRY
        };

        // There is no bounds check here; GetDSPRoutine must have limited the selector to 256 to
        // 273 first.
        const auto index = selector - kFirstDSPSelector;

        if (index == kSelectorInitShell)
            return reinterpret_cast<DSIRoutine> (&routineInitShellWithHook);

        if (index == kSelectorPauseShell)
            return reinterpret_cast<DSIRoutine> (&routinePauseShellWithHook);

        return routines[index];
    }
}

DSIRoutine GetDSPRoutine (int32_t selector)
{
    if (selector < kFirstDSPSelector || selector > kLastDSPSelector)
        return nullptr;

    auto* routine = routineOf (selector);

    if (GetPENResourceFlag())
        return reinterpret_cast<DSIRoutine> (routineHook (1, 0, selector, reinterpret_cast<intptr_t> (routine)));

    return routine;
}

//==============================================================================
int16_t HostCommandOnDSP (DSIDSPRecord* dsp, int32_t vector)
{
    // Runs without the guard and without the catch of the host routines, so an exception from the
    // object reaches the caller.
    return onObject (dsp, [vector] (CDSP& object) { return object.HostCommand (vector); });
}

int32_t ReadHostWordOfDSP (DSIDSPRecord* dsp)
{
    int16_t status = 0;
    auto* object = objectOf (dsp, status);
    return object != nullptr ? object->ReadHostWord() : -1;
}

void WriteHostWordToDSP (DSIDSPRecord* dsp, int32_t value)
{
    int16_t status = 0;

    if (auto* object = objectOf (dsp, status))
        object->WriteHostWord (value);
}
