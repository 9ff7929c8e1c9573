#pragma once

#include "abi/HostRecords.h"
#include "util/OutArgument.h"

#include <cstdint>
#include <type_traits>

//==============================================================================
/** The default answer of a host request that no layer serves: the status that the
    routine table gives the request, with 0 (an empty text, false) written into
    every out-argument.

    An out-argument is a pointer to a number, a character or an enumeration that is
    not const; records and pointers to pointers are left alone. A null out-argument
    is skipped. Requests whose default writes something else specialise
    DefaultRequest for their selector.
*/
template <typename Argument>
void ClearIfAnswer (Argument argument) noexcept
{
    if constexpr (std::is_pointer_v<Argument>)
    {
        using Target = std::remove_pointer_t<Argument>;

        if constexpr (! std::is_const_v<Target> && (std::is_arithmetic_v<Target> || std::is_enum_v<Target>))
            if (argument != nullptr)
                *argument = Target {};
    }
}

template <typename... Arguments>
void ClearAnswers (Arguments... arguments) noexcept
{
    (ClearIfAnswer (arguments), ...);
}

/** `Key` is the request's selector (for a request behind a specifier routine, that
    routine's selector); `Status` what it answers.
*/
template <uint32_t Key, int32_t Status>
struct DefaultRequest
{
    template <typename... Arguments>
    static int32_t Answer (Arguments... arguments) noexcept
    {
        ClearAnswers (arguments...);
        return Status;
    }
};

//==============================================================================
/** Defaults that write more than zeros. */

/** Writes "Other", as a length-prefixed name fitted to `maxLength`, into `name`. */
void WriteDefaultManufacturerName (int32_t maxLength, char* name);

template <int32_t Status>
struct DefaultRequest<12, Status>
{
    static int32_t Answer (int32_t maxLength, char* name)
    {
        WriteDefaultManufacturerName (maxLength, name);
        return Status;
    }
};

/** Selectors 28 and 88 answer yes. */
template <int32_t Status>
struct DefaultYesRequest
{
    /** As an instance answers it, for a control or port index. */
    template <typename Value>
    static int32_t Answer (int32_t, Value* answer) noexcept
    {
        WriteAnswer (answer, Value { 1 });
        return Status;
    }

    /** As the group answers it, for a type code, an instance id and an index. */
    template <typename Value>
    static int32_t Answer (uint32_t, int32_t, int32_t index, Value* answer) noexcept
    {
        return Answer (index, answer);
    }
};

template <int32_t Status> struct DefaultRequest<28, Status> : DefaultYesRequest<Status> {};
template <int32_t Status> struct DefaultRequest<88, Status> : DefaultYesRequest<Status> {};

/** Selector 136: code 21 with a count of at least 1 answers flag 1 and value 27. */
template <int32_t Status>
struct DefaultRequest<136, Status>
{
    static int32_t Answer (int16_t code, int32_t* flag, int32_t count, uint32_t* value) noexcept
    {
        constexpr int16_t kCodeWithValue = 21;
        constexpr uint32_t kValueOfCode21 = 27;
        const bool answers = code == kCodeWithValue && count >= 1;

        WriteAnswer (flag, answers ? 1 : 0);

        if (answers)
            WriteAnswer (value, kValueOfCode21);

        return Status;
    }
};

/** Selector 137: no stem formats, each word of the record -100. */
template <int32_t Status>
struct DefaultRequest<137, Status>
{
    static int32_t Answer (SFicPlugInStemFormats* formats) noexcept
    {
        constexpr int32_t kNoStem = -100;

        WriteAnswer (formats, SFicPlugInStemFormats { kNoStem, kNoStem, kNoStem });

        return Status;
    }

    /** As the type answers it, for an instance id. */
    static int32_t Answer (int32_t, SFicPlugInStemFormats* formats) noexcept          { return Answer (formats); }

    /** As the group answers it, for a type code and an instance id. */
    static int32_t Answer (uint32_t, int32_t, SFicPlugInStemFormats* formats) noexcept { return Answer (formats); }
};

//==============================================================================
/** How an instance answers a request that no layer of it serves: as the group's
    default, except where the instance answers differently.
*/
template <uint32_t Key, int32_t Status>
struct InstanceDefaultRequest : DefaultRequest<Key, Status> {};

/** A request answered with its status alone, its out-arguments left as the host
    gave them.
*/
template <int32_t Status>
struct UntouchedAnswerRequest
{
    template <typename... Arguments>
    static int32_t Answer (Arguments...) noexcept
    {
        return Status;
    }
};

/** An instance answers selectors 152, 153 and 155 with 0 and 156 with -7304, and
    touches none of their out-arguments (the group's defaults clear them).
*/
template <int32_t Status> struct InstanceDefaultRequest<152, Status> : UntouchedAnswerRequest<Status> {};
template <int32_t Status> struct InstanceDefaultRequest<153, Status> : UntouchedAnswerRequest<Status> {};
template <int32_t Status> struct InstanceDefaultRequest<155, Status> : UntouchedAnswerRequest<Status> {};
template <int32_t Status> struct InstanceDefaultRequest<156, Status> : UntouchedAnswerRequest<Status> {};
