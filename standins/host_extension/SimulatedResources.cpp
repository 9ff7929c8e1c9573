/*
 * Builds the data bytes of dialogs, pictures and string lists. Each builder fills a byte vector
 * field by field and moves it into the Resource it returns. The 16-bit fields of a dialog go
 * through AppendNative16, those of pictures and string lists through AppendBig16, so a new field
 * needs the helper that fits its resource kind.
 */
#include "host_extension/SimulatedResources.h"

#include "common/FourCharCode.h"

#include <algorithm>
#include <cstring>

namespace HostExtensionSimulation
{
    namespace
    {
        constexpr int16_t kPictureEnd = 0x00FF;
        constexpr std::size_t kPictureHeaderBytes = 10;

        uint32_t typeOf (const char (&text)[5])
        {
            return static_cast<uint32_t> (StandInFourCC::fromText (text));
        }
    }

    void AppendNative16 (std::vector<uint8_t>& bytes, int16_t value)
    {
        uint8_t field[2];
        std::memcpy (field, &value, sizeof (field));
        bytes.push_back (field[0]);
        bytes.push_back (field[1]);
    }

    void AppendBig16 (std::vector<uint8_t>& bytes, int16_t value)
    {
        // Taken as unsigned bits, a negative value splits like any other: -2 is 0xFFFE and gives
        // FF FE.
        const auto bits = static_cast<uint16_t> (value);
        bytes.push_back (static_cast<uint8_t> (bits >> 8));
        bytes.push_back (static_cast<uint8_t> (bits & 0xFFu));
    }

    void AppendRect (std::vector<uint8_t>& bytes, HostExt::Rect rect)
    {
        for (const auto field : { rect.top, rect.left, rect.bottom, rect.right })
            AppendNative16 (bytes, field);
    }

    Resource DialogResource (int16_t id, HostExt::Rect rect, int16_t itemListId)
    {
        // The rect takes 8 bytes, the kind 2, the flags 4 and the reference word 4, which puts the
        // list id at byte 18; a change in any of them would move it.
        std::vector<uint8_t> bytes;
        AppendRect (bytes, rect);
        AppendNative16 (bytes, 0);                  // window kind
        bytes.insert (bytes.end(), { 1, 0, 0, 0 }); // visible, filler, no close box, filler
        bytes.insert (bytes.end(), 4, uint8_t { 0 });  // reference word
        AppendNative16 (bytes, itemListId);
        bytes.push_back (0);                        // empty title
        return { typeOf ("DLOG"), id, std::move (bytes) };
    }

    Resource PictureResource (int16_t id, HostExt::Rect frame, const std::string& drawing)
    {
        std::vector<uint8_t> bytes;
        // The size counts its own field, the frame, the drawing and the 2-byte end mark, modulo
        // 65536: a drawing of 69988 bytes makes 70000, stored as 4464.
        AppendBig16 (bytes, static_cast<int16_t> ((kPictureHeaderBytes + drawing.size() + 2) & 0xFFFFu));

        for (const auto field : { frame.top, frame.left, frame.bottom, frame.right })
            AppendBig16 (bytes, field);

        bytes.insert (bytes.end(), drawing.begin(), drawing.end());
        AppendBig16 (bytes, kPictureEnd);
        return { typeOf ("PICT"), id, std::move (bytes) };
    }

    Resource StringListResource (int16_t id, const std::vector<std::string>& strings)
    {
        std::vector<uint8_t> bytes;
        AppendBig16 (bytes, static_cast<int16_t> (strings.size()));

        for (const auto& text : strings)
        {
            // The length byte holds 255 at most, so of 300 characters the first 255 are counted
            // and copied.
            const auto length = std::min<std::size_t> (text.size(), 255);
            bytes.push_back (static_cast<uint8_t> (length));
            bytes.insert (bytes.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t> (length));
        }

        return { typeOf ("STR#"), id, std::move (bytes) };
    }
}
