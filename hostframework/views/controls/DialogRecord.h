#pragma once

#include "host_extension/HostExtension.h"

#include <cstddef>
#include <cstdint>

//==============================================================================
/** What a dialog view reads of a dialog resource ('DLOG'): its rect (bytes 0-7:
    top, left, bottom, right) and the id of its item list (bytes 18-19).
*/
struct SDialogRecord
{
    HostExt::Rect rect {};
    int16_t itemListId = -1;

    /** The dialog's own frame: its rect moved to (0, 0). */
    HostExt::Rect GetFrame() const noexcept;
};

/** The dialog record in `size` bytes. A record shorter than 20 bytes, or whose rect
    is upside down or too large for a frame, is refused with -7400.
*/
SDialogRecord ReadDialogRecord (const uint8_t* bytes, std::size_t size);

/** Dialog `id` of the plug-in's resource file, read as above; -7053 when the file
    has none.
*/
SDialogRecord LoadDialogRecord (int16_t id);
