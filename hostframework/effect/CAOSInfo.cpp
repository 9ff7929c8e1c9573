/*
 * Maps one contiguous run of ports, from the stem's first port on, to channels with a flag byte
 * each.
 */
#include "effect/CAOSInfo.h"

#include "util/StemFormat.h"

#include <cstring>

namespace
{
    constexpr int32_t kNoStemFormat = -100;
}

CAOSInfo::CAOSInfo() : fInfo { -1, -1, kNoStemFormat, {} }
{
}

CAOSInfo::CAOSInfo (int32_t stemFormat, int32_t firstPort, const char* name, int32_t enabled)
    : fInfo { enabled, firstPort, stemFormat, {} },
      fNumChannels (StemFormatChannelCount (stemFormat)),
      fChannelFlags (static_cast<std::size_t> (fNumChannels), 0)
{
    // The record starts zeroed and one byte less than the capacity is copied, so the name stays
    // terminated.
    if (name != nullptr)
        std::strncpy (fInfo.name, name, SFicPlugInStemInfo::kNameCapacity - 1);
}

CAOSInfo::~CAOSInfo() = default;

int32_t CAOSInfo::ChannelOfPort (int32_t port) const noexcept
{
    // Widened: a first port near the end of the range must not overflow.
    const auto channel = int64_t { port } - fInfo.firstPort;
    // With first port 10 and 2 channels, port 11 gives 1 and port 12 gives -1.
    return channel >= 0 && channel < fNumChannels ? static_cast<int32_t> (channel) : -1;
}

uint8_t CAOSInfo::GetChannelFlag (int32_t channel) const
{
    return fChannelFlags.at (static_cast<std::size_t> (channel));
}

void CAOSInfo::SetChannelFlag (int32_t channel, uint8_t flag)
{
    fChannelFlags.at (static_cast<std::size_t> (channel)) = flag;
}
