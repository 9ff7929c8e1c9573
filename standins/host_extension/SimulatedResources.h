#pragma once

#include "host_extension/HostExtension.h"
#include "host_extension/HostExtensionSimulation.h"

#include <cstdint>
#include <string>
#include <vector>

//==============================================================================
/** Resources of the kinds a plug-in's views read, for simulated resource files.
    Dialogs, like dialog item lists (DialogItemListBuilder), have their 16-bit
    fields in this machine's order, in which the host hands them over; pictures and
    string lists keep the file's order, most significant byte first.
*/
namespace HostExtensionSimulation
{
    /** Appends `value` to `bytes` in this machine's order. */
    void AppendNative16 (std::vector<uint8_t>& bytes, int16_t value);

    /** Appends `value` to `bytes`, most significant byte first. */
    void AppendBig16 (std::vector<uint8_t>& bytes, int16_t value);

    /** Appends the four fields of `rect`, top first, in this machine's order. */
    void AppendRect (std::vector<uint8_t>& bytes, HostExt::Rect rect);

    /** A dialog ('DLOG'): its rect (top, left, bottom, right), a window kind,
        visible and close-box bytes and a reference word (bytes 8 to 17), the id of
        its item list at bytes 18-19, and an empty title.
    */
    Resource DialogResource (int16_t id, HostExt::Rect rect, int16_t itemListId);

    /** A picture ('PICT'): the low 16 bits of its size, its frame, then `drawing`
        and the end mark. The stand-in draws no picture: it records the data it was
        asked to draw, so `drawing` tells pictures apart.
    */
    Resource PictureResource (int16_t id, HostExt::Rect frame, const std::string& drawing = {});

    /** A string list ('STR#'): the count, then each string with its length byte
        (cut at 255 characters).
    */
    Resource StringListResource (int16_t id, const std::vector<std::string>& strings);
}
