#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstddef>

//==============================================================================
/**
    The fonts and pictures compiled into the module.

    Each resource is a pair of constant bytes and their size, valid for the life of
    the module. Nothing here looks inside the data: JUCE's font and PNG decoders do,
    so a damaged file shows up as a typeface without a name or a null image, never
    a crash.
*/
class EmbeddedResources
{
public:
    /** One embedded file. */
    struct Data
    {
        const void* data;
        size_t size;
    };

    /** The four faces of the "Source Sans Pro" family, in the order the
        look-and-feel loads them.
    */
    enum class Face
    {
        regular,
        italic,
        bold,
        boldItalic
    };

    /** The about picture (300 x 200) and the three message-box icons (70 x 70). */
    enum class Picture
    {
        about,
        information,
        question,
        warning
    };

    static Data getFaceData (Face face) noexcept;
    static Data getPictureData (Picture picture) noexcept;

    /** Turns a face into a new typeface, through JUCE's in-memory font loading. */
    static juce::Typeface::Ptr createTypeface (Face face);

    /** The decoded picture from JUCE's image cache, which decodes each picture once
        and keys it by the data's address. A picture that cannot be decoded gives a
        null image.
    */
    static juce::Image getPicture (Picture picture);

    EmbeddedResources() = delete;
};
