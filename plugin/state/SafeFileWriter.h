#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/** Replaces a file's contents without ever leaving it half-written: the data goes
    to a temporary file beside the target, which replaces the target only once it
    holds every byte. A failure leaves the target as it was.
*/
struct SafeFileWriter
{
    /** Returns false when the data could not be written or could not replace the target. */
    static bool replace (const juce::File& target, const void* data, size_t numBytes);
};
