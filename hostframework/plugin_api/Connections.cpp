/*
 * Checks and changes the host's connection slots, and moves running counts and stamps between the
 * records those slots name. The functions keep no state of their own: arrays and counts come in
 * with each call. The connect and disconnect functions treat a slot as an opaque handle, while the
 * count and stamp functions read it as a record address, so they may be given only slots that hold
 * 0 or such an address.
 */
#include "plugin_api/Connections.h"

#include "abi/EngineStatus.h"
#include "util/OutArgument.h"

#include <cmath>

namespace
{
    // Shared by ConnGetDefaultFormat and ConnCheckFormat, so the format offered is also one that
    // is accepted.
    constexpr SStreamFormat kDefaultFormat { 0, 1, 2, 1, 44100.0f };

    bool isInRange (int32_t index, int32_t count) noexcept
    {
        return index >= 1 && index <= count;
    }

    HostSlot& slotAt (HostSlot* slots, int32_t index) noexcept
    {
        // Turns the host's 1-based index into an array offset; callers check the range first,
        // since index 0 would reach before the array.
        return slots[index - 1];
    }

    SConnectionRecord* recordIn (HostSlot slot) noexcept
    {
        return reinterpret_cast<SConnectionRecord*> (slot);
    }

    /** Running counts come from the host and may wrap; they never overflow. */
    int32_t wrappingSum (int32_t a, int32_t b) noexcept
    {
        // Signed overflow is undefined in C++, so the sum is made unsigned: 2147483647 plus 1
        // becomes -2147483648.
        return static_cast<int32_t> (static_cast<uint32_t> (a) + static_cast<uint32_t> (b));
    }

    template <typename Visit>
    void forEachConnected (HostSlot* slots, int32_t count, Visit visit)
    {
        // Here i is a plain 0-based offset, and empty slots are skipped because they convert to a
        // null record.
        for (int32_t i = 0; i < count; ++i)
            if (auto* record = recordIn (slots[i]))
                visit (*record);
    }
}

int32_t ConnIsConnected (int32_t index, bool* connected, const HostSlot* slots, int32_t count)
{
    if (! isInRange (index, count))
        return kStatus_ConnectionIndex;

    WriteAnswer (connected, slots[index - 1] != 0);
    return kStatus_NoError;
}

int32_t ConnIsOutputFree (int32_t index, bool* isFree, const HostSlot* slots, int32_t count)
{
    // The range test comes first and guards the read; an index outside the range is reported as
    // not free, without an error status.
    WriteAnswer (isFree, isInRange (index, count) && slots[index - 1] == 0);
    return kStatus_NoError;
}

int32_t ConnConnect (int32_t index, HostSlot handle, HostSlot* slots, int32_t count, int32_t occupiedStatus)
{
    if (! isInRange (index, count))
        return kStatus_ConnectionIndex;

    auto& slot = slotAt (slots, index);

    // Only replacing a connection is refused, even by the same handle; storing 0 passes and
    // empties the slot.
    if (slot != 0 && handle != 0)
        return occupiedStatus;

    slot = handle;
    return kStatus_NoError;
}

int32_t ConnConnectInput (int32_t index, HostSlot handle, HostSlot* slots, int32_t count)
{
    return ConnConnect (index, handle, slots, count, kStatus_InputConnected);
}

int32_t ConnConnectOutput (int32_t index, HostSlot handle, HostSlot* slots, int32_t count)
{
    return ConnConnect (index, handle, slots, count, kStatus_OutputConnected);
}

int32_t ConnDisconnect (int32_t index, HostSlot* slots, int32_t count)
{
    if (! isInRange (index, count))
        return kStatus_ConnectionIndex;

    auto& slot = slotAt (slots, index);

    if (slot == 0)
        return kStatus_NotConnected;

    slot = 0;
    return kStatus_NoError;
}

void ConnClearBuffers (HostSlot* inputs, HostSlot* outputs, int32_t numInputs, int32_t numOutputs)
{
    for (int32_t i = 0; i < numOutputs; ++i)
        outputs[i] = 0;

    for (int32_t i = 0; i < numInputs; ++i)
        inputs[i] = 0;
}

int32_t ConnGetDefaultFormat (int32_t, int32_t, SStreamFormat* format)
{
    if (format != nullptr)
    {
        // The fields are set one by one, since assigning the whole structure would overwrite the
        // caller's first word.
        format->second = kDefaultFormat.second;
        format->third = kDefaultFormat.third;
        format->fourth = kDefaultFormat.fourth;
        format->sampleRate = kDefaultFormat.sampleRate;
    }

    return kStatus_NoError;
}

int32_t ConnCheckFormat (int32_t, int32_t, const SStreamFormat* format)
{
    // The null test must stay first, as the later terms read through the pointer. The rate need
    // not be the default: 48000 passes, while 0, a negative rate, infinity and NaN are refused.
    const bool isServed = format != nullptr
                       && format->second == kDefaultFormat.second
                       && format->third == kDefaultFormat.third
                       && format->fourth == kDefaultFormat.fourth
                       && std::isfinite (format->sampleRate)
                       && format->sampleRate > 0.0f;

    return isServed ? kStatus_NoError : kStatus_StreamFormatRefused;
}

int32_t ConnPassCount (HostSlot* inputs, HostSlot* outputs, int32_t* total, int32_t numInputs, int32_t numOutputs)
{
    if (numInputs < 1)
        return 0;

    const auto* first = recordIn (inputs[0]);
    // The count is copied before any record changes, so the later clearing cannot affect what is
    // passed on.
    const auto count = first != nullptr ? first->words[SConnectionRecord::kRunningCount] : 0;

    if (total != nullptr)
        *total = wrappingSum (*total, count);

    // With a first input at 10, a total of 100 and an output at 7, the total becomes 110 and the
    // output 17, and every connected input ends at 0.
    forEachConnected (outputs, numOutputs, [count] (SConnectionRecord& r)
    {
        r.words[SConnectionRecord::kRunningCount] = wrappingSum (r.words[SConnectionRecord::kRunningCount], count);
    });
    // Clearing comes last, so a record that is both an input and an output ends at 0.
    forEachConnected (inputs, numInputs, [] (SConnectionRecord& r) { r.words[SConnectionRecord::kRunningCount] = 0; });
    return numInputs;
}

SConnectionRecord* ConnCopyStamp (SConnectionRecord* target, const SConnectionRecord* source)
{
    if (target != nullptr && source != nullptr)
    {
        target->words[SConnectionRecord::kStamp] = source->words[SConnectionRecord::kStamp];
        target->words[SConnectionRecord::kStamp + 1] = source->words[SConnectionRecord::kStamp + 1];
    }

    return target;
}

int32_t ConnCopyStampToAll (const SConnectionRecord* source, SConnectionRecord* const* targets, int32_t count)
{
    if (source == nullptr || targets == nullptr)
        return 0;

    // Null entries in the array need no test here because ConnCopyStamp skips them.
    for (int32_t i = 0; i < count; ++i)
        ConnCopyStamp (targets[i], source);

    return 0;
}

int32_t SStampCopyToAll::Run() const
{
    // The slot is read only now, so targets and the records must still be valid when this runs.
    return ConnCopyStampToAll (recordIn (source), targets, count);
}
