#pragma once

#include "host_extension/HostExtension.h"
#include "host_extension/HostExtensionSimulation.h"

#include <cstdint>
#include <string>
#include <vector>

namespace HostExtensionSimulation
{
    //==============================================================================
    /** Builds a dialog item list ('DITL') for a simulated resource file.

        The list is a 16-bit count (the number of records less one), then the records
        back to back, each: 4 bytes the reader skips, the rect (top, left, bottom,
        right), the type byte, the data length n, n data bytes and a pad byte when n
        is odd. The 16-bit fields are written in this machine's order, in which the
        host hands dialog resources over (the resource file's byte-order callback
        leaves them alone).
    */
    class DialogItemListBuilder
    {
    public:
        /** Type bytes of the host's item kinds: bits 2-6 the kind, the low two bits a
            control's kind. kNotClickable may be added to any of them.
        */
        static constexpr uint8_t kPlain = 0;
        static constexpr uint8_t kButton = 4;
        static constexpr uint8_t kCheckBox = 5;
        static constexpr uint8_t kRadioButton = 6;
        static constexpr uint8_t kResourceControl = 7;
        static constexpr uint8_t kStaticText = 8;
        static constexpr uint8_t kEditText = 16;
        static constexpr uint8_t kIcon = 32;
        static constexpr uint8_t kPicture = 64;
        static constexpr uint8_t kNotClickable = 0x80;

        /** Adds a record whose data is `data` as it stands (a title, a view
            description, or whatever a test wants read); data beyond 255 bytes is cut.
        */
        DialogItemListBuilder& Add (uint8_t type, HostExt::Rect rect, const std::string& data = {});

        /** Adds a record whose data is a 16-bit resource id (icons, pictures and
            resource controls).
        */
        DialogItemListBuilder& AddWithId (uint8_t type, HostExt::Rect rect, int16_t id);

        /** The list as the host hands it over. */
        std::vector<uint8_t> GetBytes() const;

        /** The list as resource 'DITL' `id`. */
        Resource Build (int16_t id) const;

    private:
        std::vector<uint8_t> fRecords;
        int16_t fCount = 0;
    };
}
