/*
 * Packs dialog items into bytes: records gather back to back in one buffer, and the count that
 * must stand before them is written only when the list is read out.
 */
#include "host_extension/DialogItemListBuilder.h"

#include "host_extension/SimulatedResources.h"
#include "common/FourCharCode.h"

#include <algorithm>
#include <cstring>

namespace HostExtensionSimulation
{
    DialogItemListBuilder& DialogItemListBuilder::Add (uint8_t type, HostExt::Rect rect, const std::string& data)
    {
        const auto length = std::min<std::size_t> (data.size(), 255);

        fRecords.insert (fRecords.end(), 4, uint8_t { 0 });

        AppendRect (fRecords, rect);

        fRecords.push_back (type);
        fRecords.push_back (static_cast<uint8_t> (length));
        fRecords.insert (fRecords.end(), data.begin(), data.begin() + static_cast<std::ptrdiff_t> (length));

        // Keeps the next record at an even offset: 3 data bytes get a pad byte, 2 do not, and the
        // length byte leaves the pad out.
        if (length % 2 != 0)
            fRecords.push_back (0);

        ++fCount;
        return *this;
    }

    DialogItemListBuilder& DialogItemListBuilder::AddWithId (uint8_t type, HostExt::Rect rect, int16_t id)
    {
        char data[2];
        std::memcpy (data, &id, sizeof (data));
        // The size is passed along because an id such as 128 holds a zero byte, which would end a
        // plain C string.
        return Add (type, rect, std::string (data, sizeof (data)));
    }

    std::vector<uint8_t> DialogItemListBuilder::GetBytes() const
    {
        std::vector<uint8_t> bytes;
        // An empty list gives -1.
        AppendNative16 (bytes, static_cast<int16_t> (fCount - 1));
        bytes.insert (bytes.end(), fRecords.begin(), fRecords.end());
        return bytes;
    }

    Resource DialogItemListBuilder::Build (int16_t id) const
    {
        return { static_cast<uint32_t> (StandInFourCC::fromText ("DITL")), id, GetBytes() };
    }
}
