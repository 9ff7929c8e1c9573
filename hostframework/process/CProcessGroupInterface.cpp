/*
 * Supplies the base behaviour of a process group: default answers generated from the request
 * table, and a way to send messages to the host. Requests that take a specifier check it for null,
 * unpack it and pass its fields to the plain form of the same request. Messages go out as small
 * records through the callback set by SetHostCallback. That callback and the lock level are shared
 * by the module, while the host context belongs to one group object. The lock methods do nothing
 * here, and YieldGroupLock is built on whatever a subclass puts in their place.
 */
#include "process/CProcessGroupInterface.h"

#include "abi/FourCharCode.h"
#include "process/GroupRequestDefaults.h"
#include "util/HostMessage.h"
#include "util/OutArgument.h"

#include "host_engine/HostEngine.h"
#include "host_extension/HostExtension.h"

#include <atomic>
#include <cstring>

namespace
{
    constexpr int32_t kDefaultLockLevel = 99;
    constexpr int32_t kHostMessageBasic = 11;
    constexpr int32_t kHostMessageFour = 12;
    constexpr int32_t kHostMessagePair = 14;
    constexpr int32_t kHostMessageShowPlain = 10;
    constexpr int32_t kHostMessageShowFast = 17;

    // Shared by the groups of the module; the static setter changes it without a group at hand.
    std::atomic<int32_t> lockLevel { kDefaultLockLevel };
    std::atomic<HostCallback> hostCallback { nullptr };

    /** Puts a copy of `record` into a host block and hands it to the host's callback. */
    template <typename Record>
    int32_t sendHostMessage (int32_t message, Record record)
    {
        // The callback is read anew for each message, so a change takes effect with the next one.
        // The message numbers here run from 10 to 17 and fit the 16-bit cast.
        return SendHostMessage (hostCallback.load(), static_cast<int16_t> (message), record);
    }

    // Sent as it lies in memory, so the order and width of the fields are part of what the host
    // receives. Message 14 uses the same four words as message 12 and leaves the last two 0.
    struct SWordsMessage
    {
        int32_t words[4];
    };

    // The two 32-bit words put the pointer at offset 8, with no padding before it for 32-bit or
    // 64-bit pointers.
    struct SContextMessage
    {
        int32_t first;
        int32_t second;
        void* context;
    };

    // Here the pointer comes first, unlike in SContextMessage, and the 16-bit values follow it.
    struct SShowMessage
    {
        void* context;
        int16_t values[4];
        int32_t reserved[2];
    };
}

//==============================================================================
CProcessGroupInterface::CProcessGroupInterface()
{
    // The level is module-wide, so constructing another group puts back the default even if a
    // different level was set before.
    SetGroupLockLevel (kDefaultLockLevel);
}

CProcessGroupInterface::~CProcessGroupInterface() = default;

int32_t CProcessGroupInterface::Initialize()
{
    return kStatus_NoError;
}

int32_t CProcessGroupInterface::IsRoutineSupported (int32_t selector)
{
    constexpr int32_t kLowestNegative = -6;
    // With the second range this accepts -6 up to kRoutineSelectorCount - 1; -7 and the count
    // itself answer 0. The cast keeps the comparison signed.
    const bool isTableSelector = selector >= 0 && selector < static_cast<int32_t> (kRoutineSelectorCount);
    return isTableSelector || (selector >= kLowestNegative && selector < 0) ? 1 : 0;
}

int32_t CProcessGroupInterface::GetVersion()
{
    return 1;
}

int32_t CProcessGroupInterface::ReservedGroupOperation()
{
    return kStatus_NoError;
}

int32_t CProcessGroupInterface::ReservedConnectionRequest()
{
    return kStatus_ConnectionNotServed;
}

// Selector and status are template arguments, so the table must give them as compile-time
// constants; the request's own arguments go on to Answer.
#define TENVARO_DEFINE_DEFAULT_REQUEST(sel, name, lock, status, params, args) \
    int32_t CProcessGroupInterface::name params { return DefaultRequest<sel, status>::Answer args; }
TENVARO_FOR_EACH_GROUP_REQUEST (TENVARO_DEFINE_DEFAULT_REQUEST)
#undef TENVARO_DEFINE_DEFAULT_REQUEST

int32_t CProcessGroupInterface::GetGroupInfo (int32_t, int16_t, void*)
{
    return kStatus_NotImplemented;
}

//==============================================================================
int32_t CProcessGroupInterface::SetHostCallback (HostCallback callback)
{
    // Replaces the callback for the whole module, whichever group the call is made on.
    hostCallback.store (callback);
    return kStatus_NoError;
}

HostCallback CProcessGroupInterface::GetHostCallback() noexcept
{
    return hostCallback.load();
}

int32_t CProcessGroupInterface::SetHostContext (void* context)
{
    // Only the pointer is kept. It goes out with messages 10, 11 and 17, so a changed context
    // shows up in the next of these.
    fHostContext = context;
    return kStatus_NoError;
}

int32_t CProcessGroupInterface::StoreReservedMuxAutomation (uint32_t typeId, int32_t instanceId, int32_t value, SFicMuxAutoElem*** answer)
{
    // Written first, so the caller reads null if the request leaves the answer alone. The
    // request's status is dropped and this answers 0, which makes the null the only sign of a
    // missing result.
    WriteAnswer<SFicMuxAutoElem**> (answer, nullptr);

    ReservedMuxAutomation (typeId, instanceId, value, answer);
    return kStatus_NoError;
}

int32_t CProcessGroupInterface::StoreReservedMuxAutomationData (uint32_t typeId, int32_t instanceId, int32_t value, void** answer)
{
    // As above, null stands for no result, because the status of the request is not passed on.
    WriteAnswer<void*> (answer, nullptr);

    ReservedMuxAutomationData (typeId, instanceId, value, answer);
    return kStatus_NoError;
}

int32_t CProcessGroupInterface::GetControlValueStringForSpecifier (const SControlSpecifier* specifier, int32_t value, char* text, int32_t length)
{
    if (specifier == nullptr)
        return kStatus_NullPointer;

    return GetControlValueStringOfLength (specifier->typeId, specifier->instanceId, specifier->control, value, text, length);
}

int32_t CProcessGroupInterface::ReservedParameterQueryForSpecifier (const SParamSpecifier* specifier, int16_t* answer)
{
    if (specifier == nullptr)
        return kStatus_NullPointer;

    // The specifier carries three values, which the plain request takes as separate arguments in
    // the same order.
    const auto* v = specifier->values;
    return ReservedParameterQuery (specifier->typeId, specifier->instanceId, v[0], v[1], v[2], answer);
}

int32_t CProcessGroupInterface::ReservedParameterTextForSpecifier (const SParamSpecifier* specifier, int16_t value, char* text)
{
    if (specifier == nullptr)
        return kStatus_NullPointer;

    const auto* v = specifier->values;
    return ReservedParameterText (specifier->typeId, specifier->instanceId, v[0], v[1], v[2], value, text);
}

int32_t CProcessGroupInterface::ReservedProcessWordsForSpecifier (const SProcessSpecifier* specifier, uint32_t value,
                                                                  int16_t first, int16_t second, int16_t third)
{
    if (specifier == nullptr)
        return kStatus_NullPointer;

    return ReservedProcessWords (specifier->typeId, specifier->instanceId, value, first, second, third);
}

int32_t CProcessGroupInterface::GetControlNameForSpecifier (const SControlSpecifier* specifier, char* text, int32_t length,
                                                            uint32_t value, int16_t* answer)
{
    if (specifier == nullptr)
        return kStatus_NullPointer;

    return GetControlNameOfLength (specifier->typeId, specifier->instanceId, specifier->control, text, length, value, answer);
}

int32_t CProcessGroupInterface::FindTypeForStemSpecifiers (SFicPlugInSpec* spec, int32_t value,
                                                           const SStemSpecifier* first, const SStemSpecifier* second)
{
    if (first == nullptr || second == nullptr)
        return kStatus_NullPointer;

    // The fields are regrouped: both second members go before both first members. With 1, 2 in the
    // first specifier and 3, 4 in the second, the channel arguments are 2, 4, 1, 3.
    return FindTypeForChannels (spec, value, first->second, second->second, first->first, second->first);
}

//==============================================================================
int32_t CProcessGroupInterface::EnterGroupLock() noexcept    { return 0; }
// There is no lock at this level, so an attempt fails; CProcessGroup, by contrast, answers true
// without a lock and counts the depth.
bool CProcessGroupInterface::TryEnterGroupLock() noexcept    { return false; }
int32_t CProcessGroupInterface::LeaveGroupLock() noexcept    { return 0; }

void CProcessGroupInterface::YieldGroupLock()
{
    // Entering and leaving once tells the current depth without changing it. At depth 2 the enter
    // gives 3 and the leave gives 2, so held is 2.
    EnterGroupLock();
    const auto held = LeaveGroupLock();

    // Leaves until the answer is 0, because the lock becomes free for other threads only when its
    // outermost level is released. From depth 2 that takes two calls.
    for (auto depth = held; depth > 0;)
        depth = LeaveGroupLock();

    // The mask 0 asks for no kind of event and the record is not read; the call matters for what
    // the host can do while the lock is free.
    HostExt::EventRecord event {};
    HostExt::GetNextEvent (0, &event);

    // Takes back as many levels as were given up, so the caller's own leaves still balance. Data
    // guarded by the lock may have changed in between and must be read again.
    for (int32_t i = 0; i < held; ++i)
        EnterGroupLock();
}

void CProcessGroupInterface::SetGroupLockLevel (int32_t level) noexcept
{
    lockLevel.store (level);
}

int32_t CProcessGroupInterface::GetGroupLockLevel() noexcept
{
    return lockLevel.load();
}

//==============================================================================
int32_t CProcessGroupInterface::SendHostMessage11 (int32_t first, int32_t second) const
{
    return sendHostMessage (kHostMessageBasic, SContextMessage { first, second, fHostContext });
}

int32_t CProcessGroupInterface::SendHostMessage12 (int32_t first, int32_t second, int32_t third, int32_t fourth) const
{
    return sendHostMessage (kHostMessageFour, SWordsMessage { { first, second, third, fourth } });
}

int32_t CProcessGroupInterface::SendHostMessage14 (int32_t first, int32_t second) const
{
    // The unused words are sent as 0, so the host does not receive stray stack contents.
    return sendHostMessage (kHostMessagePair, SWordsMessage { { first, second, 0, 0 } });
}

int32_t CProcessGroupInterface::SendHostMessage17 (int16_t first, int16_t second, int16_t third, int16_t fourth,
                                                   int32_t* firstAnswer, int32_t* secondAnswer) const
{
    // Cleared before the host is asked, so the caller's values are defined whatever status comes
    // back.
    ClearAnswers (firstAnswer, secondAnswer);

    intptr_t fastShow = 0;
    // The fast form needs both a successful query and a non-zero value. Otherwise the same record
    // goes out as message 10, so this method does not always send 17.
    const bool isFast = _FicGestalt (FourCC ("fshw"), &fastShow) == 0 && fastShow != 0;
    const SShowMessage record { fHostContext, { first, second, third, fourth }, { 0, 0 } };
    return sendHostMessage (isFast ? kHostMessageShowFast : kHostMessageShowPlain, record);
}
