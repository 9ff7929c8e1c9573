#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/** Opens a document in the program that the desktop associates with it.

    On Linux this starts "xdg-open" with the document's path as an argument of its
    own; no shell ever sees the path, so no character in it can do harm. The
    started opener is kept until it ends, so that none is left behind.
*/
class DocumentOpener
{
public:
    /** Message thread. False when there is no opener or it could not be started;
        whether the opened program then copes with the document is its own business.
    */
    static bool open (const juce::File& document);

    DocumentOpener() = delete;
};
