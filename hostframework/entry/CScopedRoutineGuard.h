#pragma once

#include <cstdint>

//==============================================================================
/** Built around a routine's call when the routine asks for it, and around the
    destruction of the group: a hook that notes the module-wide guard word and
    whether it was set, and changes nothing. The guard word stays 0; nothing in
    the module sets it.
*/
class CScopedRoutineGuard
{
public:
    explicit CScopedRoutineGuard (int32_t guardWord) noexcept : fIsSet (guardWord != 0) {}
    ~CScopedRoutineGuard() = default;

    CScopedRoutineGuard (const CScopedRoutineGuard&) = delete;
    CScopedRoutineGuard& operator= (const CScopedRoutineGuard&) = delete;

    int32_t GetValue() const noexcept   { return fValue; }
    bool IsSet() const noexcept         { return fIsSet; }

    /** The module-wide guard word. */
    static int32_t GetGuardWord() noexcept   { return 0; }

private:
    int32_t fValue = 0;
    bool fIsSet;
};
