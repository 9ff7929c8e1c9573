/*
 * Holds a process's meters and hands their values to callers, who name them by an index counted
 * from 1. Update drives the work: it checks the index, then either resets the meters or lets
 * Refresh fetch new data and passes each value through Report. The value and clip vectors belong
 * to the caller and keep their contents between fetches.
 */
#include "effect/CProcessMeters.h"

#include "util/CEngineError.h"
#include "util/ErrorChecks.h"
#include "util/OutArgument.h"
#include "abi/EngineStatus.h"

#include "host_extension/HostExtension.h"

#include <algorithm>

CProcessMeters::CProcessMeters() = default;

// A negative mode count is raised to 0 first, since the cast to size_t would otherwise turn it
// into a huge size.
CProcessMeters::CProcessMeters (Source* process, int16_t numModes)
    : fModes (static_cast<std::size_t> (std::max<int16_t> (numModes, 0)), SModeSlot { { 0, 0, 0, 0 }, 'a', 0 })
{
    SetProcess (process);
}

CProcessMeters::~CProcessMeters() = default;

void CProcessMeters::SetProcess (Source* process)
{
    fProcess = process;

    // The mode is read only here, so a later change in the process goes unseen until SetProcess is
    // called again. A null process leaves the previous mode in place.
    if (fProcess != nullptr)
        fMode = fProcess->GetMeterMode();
}

void CProcessMeters::Add (std::unique_ptr<SMeter> meter)
{
    // Get, the searches and Report dereference entries without a test, which relies on no null
    // being stored.
    ThrowIfNull (meter.get());

    fMeters.push_back (std::move (meter));
}

CProcessMeters::SMeter& CProcessMeters::Get (int32_t index) const
{
    if (! IsValidIndex (index))
        throw CEngineError (kStatus_StemInfoIndex);

    return *fMeters[static_cast<std::size_t> (index - 1)];
}

int32_t CProcessMeters::CountOfType (int32_t type) const noexcept
{
    return static_cast<int32_t> (std::count_if (fMeters.begin(), fMeters.end(),
                                                [type] (const auto& meter) { return meter->type == type; }));
}

int32_t CProcessMeters::FindOfType (int32_t type, int32_t n) const noexcept
{
    // The && lets n count down only on a match. For types 3, 5, 3, asking for the second of type 3
    // returns index 3; an n of 0 finds nothing.
    for (int32_t index = 1; index <= GetCount(); ++index)
        if (fMeters[static_cast<std::size_t> (index - 1)]->type == type && --n == 0)
            return index;

    return 0;
}

//==============================================================================
void CProcessMeters::Fetch (std::vector<int32_t>& values, std::vector<uint8_t>& clips)
{
    if (fProcess != nullptr)
        fProcess->FetchMeterValues (values, clips);
}

void CProcessMeters::Report (SMeter& meter, int32_t meterType, int32_t value, uint8_t clip, int32_t* out)
{
    const auto state = static_cast<uint8_t> (meterType);
    // A change of meter type shows the larger of the new and the held value, so a second reader
    // does not miss a peak the first one took. If type 1 reads 90 and type 2 then reads 40, type 2
    // is shown 90; its next reading of 30 is shown as 30.
    const auto shown = meter.state != state ? std::max (value, meter.held) : value;

    meter.held = value;
    meter.state = state;
    meter.clip = clip;

    WriteAnswer (out, shown);
}

void CProcessMeters::Reset (std::vector<int32_t>& values, std::vector<uint8_t>& clips)
{
    // The fetched values are not reported, and the held peaks are cleared so that none shows up at
    // the next change of type.
    Fetch (values, clips);

    for (auto& meter : fMeters)
    {
        meter->held = 0;
        meter->clip = 0;
    }
}

void CProcessMeters::Refresh (std::vector<int32_t>& values, std::vector<uint8_t>& clips)
{
    const auto now = HostExt::TickCount64();
    const bool wantsData = fMode != kModeNewDataOnly || (fProcess != nullptr && fProcess->HasNewMeterData());

    // Calls at most one tick after the last fetch reuse the caller's vectors, so reading several
    // meters in a row does not fetch for each one.
    if (now - fLastTick > 1 && wantsData)
    {
        fLastTick = now;
        Fetch (values, clips);

        if (fProcess != nullptr)
            fProcess->ClearNewMeterData();
    }
}

int32_t CProcessMeters::Update (int32_t meterType, std::vector<int32_t>& values, std::vector<uint8_t>& clips,
                                int32_t meterIndex, int32_t* out, bool reset)
{
    constexpr int32_t kAllMeters = -1;

    // A disabled set reports success before the index is checked and leaves the answer unwritten.
    if (! fEnabled)
        return kStatus_NoError;

    if (meterIndex != kAllMeters && ! IsValidIndex (meterIndex))
        return kStatus_StemInfoIndex;

    if (reset)
    {
        Reset (values, clips);
        return kStatus_NoError;
    }

    Refresh (values, clips);

    const auto first = meterIndex == kAllMeters ? 1 : meterIndex;
    const auto last = meterIndex == kAllMeters ? GetCount() : meterIndex;

    for (auto index = first; index <= last; ++index)
    {
        const auto slot = static_cast<std::size_t> (index - 1);
        // The vectors may be shorter than the meter list; a meter beyond their end reads 0. When
        // all meters are updated, no single value could be the answer, so none is passed out.
        Report (*fMeters[slot], meterType, slot < values.size() ? values[slot] : 0, slot < clips.size() ? clips[slot] : uint8_t { 0 },
                meterIndex == kAllMeters ? nullptr : out);
    }

    return kStatus_NoError;
}
