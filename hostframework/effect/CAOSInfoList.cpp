/*
 * Keeps an ordered, owned list of output stems and translates a host port into a stem and a
 * channel of it. Port questions go through FindPort, which asks the stems in turn and stops at the
 * first that claims the port; the flag accessors then reach that stem through Get. The channel
 * total grows in Add, in step with the list.
 */
#include "effect/CAOSInfoList.h"

#include "util/CEngineError.h"
#include "util/ErrorChecks.h"
#include "abi/EngineStatus.h"
#include "util/OutArgument.h"

#include <algorithm>
#include <iterator>

CAOSInfoList::CAOSInfoList() = default;
CAOSInfoList::~CAOSInfoList() = default;

void CAOSInfoList::Add (std::unique_ptr<CAOSInfo> info)
{
    ThrowIfNull (info.get());

    // Read before the move empties `info`; the total is raised after push_back, so it stays
    // unchanged if that throws.
    const auto channels = info->GetNumChannels();
    fInfos.push_back (std::move (info));
    fTotalChannels += channels;
}

bool CAOSInfoList::IsValidIndex (int32_t index) const noexcept
{
    return index >= 0 && index < GetCount();
}

CAOSInfo& CAOSInfoList::Get (int32_t index) const
{
    if (! IsValidIndex (index))
        throw CEngineError (kStatus_StemInfoIndex);

    return *fInfos[static_cast<std::size_t> (index)];
}

void CAOSInfoList::CopyStemInfo (int32_t index, SFicPlugInStemInfo* out) const
{
    // Get comes before the null check, so a bad index with a null record throws -7103.
    const auto& info = Get (index).GetInfo();

    ThrowIfNull (out);

    out->enabled = info.enabled;

    if (info.enabled != 0)
    {
        out->firstPort = info.firstPort;
        out->stemFormat = info.stemFormat;
        std::copy (std::begin (info.name), std::end (info.name), std::begin (out->name));
    }
}

bool CAOSInfoList::FindPort (int32_t port, int32_t* stem, int32_t* channel) const
{
    int32_t foundStem = -1, foundChannel = -1;

    for (int32_t i = 0; i < GetCount() && foundStem < 0; ++i)
    {
        // With stems on ports 10-11 and 12-13, port 13 gives stem 1 and channel 1; port 14 leaves
        // both answers at -1.
        foundChannel = fInfos[static_cast<std::size_t> (i)]->ChannelOfPort (port);

        if (foundChannel >= 0)
            foundStem = i;
    }

    WriteAnswer (stem, foundStem);
    WriteAnswer (channel, foundChannel);

    return foundStem >= 0;
}

bool CAOSInfoList::IsAOSPort (int32_t port) const
{
    return FindPort (port, nullptr, nullptr);
}

uint8_t CAOSInfoList::GetChannelFlag (int32_t port) const
{
    int32_t stem = -1, channel = -1;
    return FindPort (port, &stem, &channel) ? Get (stem).GetChannelFlag (channel) : uint8_t { 1 };
}

void CAOSInfoList::SetChannelFlag (int32_t port, uint8_t flag)
{
    int32_t stem = -1, channel = -1;

    if (FindPort (port, &stem, &channel))
        Get (stem).SetChannelFlag (channel, flag);
}
