#pragma once

#include "effect/SFicPlugInStemInfo.h"

#include <cstdint>
#include <vector>

//==============================================================================
/** One extra output stem of an instance: its host record, its channel count (from
    the stem format) and a flag byte per channel.

    A default-made stem has no channels: enabled and first port -1, stem format
    -100 and an empty name.
*/
class CAOSInfo
{
public:
    CAOSInfo();

    /** Throws -7401 for a stem format code that has no channel count. The name is
        cut to 255 characters; a null name is empty.
    */
    CAOSInfo (int32_t stemFormat, int32_t firstPort, const char* name, int32_t enabled);

    virtual ~CAOSInfo();

    const SFicPlugInStemInfo& GetInfo() const noexcept   { return fInfo; }
    int32_t GetNumChannels() const noexcept              { return fNumChannels; }

    /** The channel of this stem that the port is, or -1. */
    int32_t ChannelOfPort (int32_t port) const noexcept;

    /** The flag of a channel of this stem (0 <= channel < GetNumChannels()). */
    uint8_t GetChannelFlag (int32_t channel) const;
    void SetChannelFlag (int32_t channel, uint8_t flag);

private:
    SFicPlugInStemInfo fInfo;
    int32_t fNumChannels = 0;
    std::vector<uint8_t> fChannelFlags;
};
