#pragma once

#include "host_extension/HostDrawing.h"

#include <cstdint>

//==============================================================================
/** Stand-in for the text-editing service of the host extension library: an edit
    record holds one text with its selection, draws it into its rectangles in the
    current port and takes keys and clicks.

    Simulated: the text, the selection, keys (a character replaces the selection,
    backspace (8) deletes it or the character before the caret, the arrow keys 28
    and 29 move the caret), clicks placing the caret by the drawing stand-in's
    fixed character width, alignment, activation and the caret's blinking, and the
    host clipboard's text. Every call is recorded with the drawing calls
    (HostDrawingSimulation); a record the service did not make, or has disposed of,
    is ignored.
*/
namespace HostExt
{
    struct TextEditRecord;
    using TEHandle = TextEditRecord*;

    /** A new, inactive record with an empty text, drawing into `destination` and
        clipped to `view`; null when the host has no memory for one.
    */
    TEHandle TENew (const Rect* destination, const Rect* view);
    void TEDispose (TEHandle record);

    /** Replaces the text; the caret goes to its end. */
    void TESetText (const char* text, int32_t length, TEHandle record);

    /** Copies at most `capacity` characters of the text into `text` (no terminator)
        and answers the whole text's length.
    */
    int32_t TEGetText (TEHandle record, char* text, int32_t capacity);

    /** Selects the characters from `start` to `end`, each kept within the text. */
    void TESetSelect (int32_t start, int32_t end, TEHandle record);

    /** -2 left, -1 right, 1 centre, 0 the system's direction. */
    void TESetAlignment (int16_t justification, TEHandle record);

    void TEActivate (TEHandle record);
    void TEDeactivate (TEHandle record);

    /** Blinks the caret of an active record. */
    void TEIdle (TEHandle record);

    void TEKey (int16_t character, TEHandle record);

    /** Places the caret at `where` (local to the current port), or with `extend`
        moves the selection's end there.
    */
    void TEClick (Point where, bool extend, TEHandle record);

    /** Draws the text within `area`. */
    void TEUpdate (const Rect* area, TEHandle record);

    /** Copies at most `capacity` characters of the host clipboard's text ('TEXT')
        into `text` and answers how many it copied; 0 when the clipboard holds none.
    */
    int32_t GetScrapText (char* text, int32_t capacity);
}
