#pragma once

#include "host_extension/HostTextEdit.h"

#include <cstddef>
#include <cstdint>
#include <string>

//==============================================================================
/** What a test sets up for the text-editing stand-in, and what it reads back. */
namespace HostTextEditSimulation
{
    /** Disposes of every record, empties the clipboard, lets creation succeed. */
    void Reset();

    /** A record as the service holds it. */
    struct RecordState
    {
        HostExt::Rect destination;
        HostExt::Rect view;
        std::string text;
        int32_t selectionStart;
        int32_t selectionEnd;
        int16_t justification;
        bool active;
        int32_t blinks;
    };

    /** The state of a live record; false for a handle the service does not hold. */
    bool GetRecordState (HostExt::TEHandle record, RecordState* state);

    std::size_t GetLiveRecordCount();

    /** The host clipboard's text; empty: no text on the clipboard. */
    void SetScrapText (const std::string& text);

    /** While set, TENew answers null. */
    void SetCreationFails (bool fails);
}
