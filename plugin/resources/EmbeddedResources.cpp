/*
 * Looks up compiled-in fonts and pictures and hands them to JUCE for decoding. Each selector goes
 * through a switch that pairs a symbol from the generated binary data with its size, and the two
 * JUCE-facing calls build a typeface or fetch a cached image from that pair. The lookups copy no
 * bytes; they return pointers into constant data.
 */
#include "EmbeddedResources.h"

#include "TenvaroBinaryData.h"

namespace
{
    EmbeddedResources::Data makeData (const char* data, int size) noexcept
    {
        return { data, static_cast<size_t> (size) };
    }
}

//==============================================================================
EmbeddedResources::Data EmbeddedResources::getFaceData (Face face) noexcept
{
    using namespace TenvaroBinaryData;

    switch (face)
    {
        case Face::regular:     return makeData (SourceSansProRegular_ttf, SourceSansProRegular_ttfSize);
        case Face::italic:      return makeData (SourceSansProItalic_ttf, SourceSansProItalic_ttfSize);
        case Face::bold:        return makeData (SourceSansProBold_ttf, SourceSansProBold_ttfSize);
        case Face::boldItalic:  return makeData (SourceSansProBoldItalic_ttf, SourceSansProBoldItalic_ttfSize);
    }

    // Reached only by a value cast to Face that matches no enumerator. The switch has no default,
    // so compilers that check enum switches can point out a newly added face.
    return { nullptr, 0 };
}

EmbeddedResources::Data EmbeddedResources::getPictureData (Picture picture) noexcept
{
    using namespace TenvaroBinaryData;

    switch (picture)
    {
        case Picture::about:        return makeData (about_png, about_pngSize);
        case Picture::information:  return makeData (information_png, information_pngSize);
        case Picture::question:     return makeData (question_png, question_pngSize);
        case Picture::warning:      return makeData (warning_png, warning_pngSize);
    }

    return { nullptr, 0 };
}

juce::Typeface::Ptr EmbeddedResources::createTypeface (Face face)
{
    const auto font = getFaceData (face);
    return juce::Typeface::createSystemTypefaceFor (font.data, font.size);
}

juce::Image EmbeddedResources::getPicture (Picture picture)
{
    const auto png = getPictureData (picture);
    // The size began as an int in the generated data, so narrowing it back for JUCE loses nothing.
    return juce::ImageCache::getFromMemory (png.data, static_cast<int> (png.size));
}
