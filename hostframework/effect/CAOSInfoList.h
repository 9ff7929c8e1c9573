#pragma once

#include "effect/CAOSInfo.h"

#include <cstdint>
#include <memory>
#include <vector>

//==============================================================================
/** The extra output stems of an instance, indexed from 0 as the host numbers them,
    with the sum of their channels.

    A stem index is valid for 0 <= index < GetCount(); any other index throws
    -7103, so that a host asking for a stem of an empty list gets that status.
*/
class CAOSInfoList
{
public:
    CAOSInfoList();
    virtual ~CAOSInfoList();

    CAOSInfoList (const CAOSInfoList&) = delete;
    CAOSInfoList& operator= (const CAOSInfoList&) = delete;

    /** Takes the stem; a null one throws -7053. */
    void Add (std::unique_ptr<CAOSInfo> info);

    int32_t GetCount() const noexcept          { return static_cast<int32_t> (fInfos.size()); }
    int32_t GetTotalChannels() const noexcept  { return fTotalChannels; }
    bool IsValidIndex (int32_t index) const noexcept;

    /** Throws -7103 for an invalid index. */
    CAOSInfo& Get (int32_t index) const;

    /** Copies the enabled word of the stem, and when that is not 0 its first port,
        stem format and name. Throws -7103 for an invalid index and -7053 for a null
        record; nothing is written then.
    */
    void CopyStemInfo (int32_t index, SFicPlugInStemInfo* out) const;

    /** The stem and its channel that the port is; false, with both -1, when the port
        is an ordinary one. Either answer may be null.
    */
    bool FindPort (int32_t port, int32_t* stem, int32_t* channel) const;
    bool IsAOSPort (int32_t port) const;

    /** The flag of the port's channel; 1 for an ordinary port, whose flag cannot be set. */
    uint8_t GetChannelFlag (int32_t port) const;
    void SetChannelFlag (int32_t port, uint8_t flag);

private:
    std::vector<std::unique_ptr<CAOSInfo>> fInfos;
    int32_t fTotalChannels = 0;
};
