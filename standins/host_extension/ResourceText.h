#pragma once

#include "host_extension/HostExtensionSimulation.h"

#include <string>
#include <vector>

//==============================================================================
/** The resource files of the stand-in's resource service on disk: text, one
    resource or item a line, which the service turns into the resources the host
    would hand over (dialogs and item lists with their 16-bit fields in this
    machine's order, pictures and string lists in the file's order).

        # a comment; blank lines are skipped
        dialog  ID  TOP LEFT BOTTOM RIGHT  items LIST-ID     'DLOG'
        items   ID                                           'DITL': one item per indented line
            [inert] KIND  TOP LEFT BOTTOM RIGHT  [DATA]
        picture ID  TOP LEFT BOTTOM RIGHT  [DRAWING]         'PICT'
        pattern ID                                           'ppat'
        strings ID                                           'STR#': one string per indented line
            TEXT

    An item's KIND is plain, button, checkbox, radio, control, static, edit, icon
    or picture; "inert" makes it not clickable. Its DATA is the rest of the line
    after the blanks that follow the rectangle (so columns may be lined up): a
    title, a text or a view description ("!Slider(...)"), or for control, icon and
    picture the resource id as a number.

    What the host's resources cannot carry is refused rather than cut: an item's
    data or a string longer than 255 bytes, an item list without items, more
    items or strings than a list's 16-bit count holds, and a second resource of
    the same type and id.
*/
namespace HostExtensionSimulation
{
    /** The resources `text` describes; false, with `error` naming the line and
        what is wrong there, when it is malformed.
    */
    bool ParseResourceText (const std::string& text, std::vector<Resource>& resources, std::string& error);

    /** The same, read from the file at `path`. */
    bool ReadResourceTextFile (const std::string& path, std::vector<Resource>& resources, std::string& error);
}
