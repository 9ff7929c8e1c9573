/*
 * Checks the fonts and pictures built into the plugin by loading them and looking at the result.
 * Faces are tested both as raw bytes and as typefaces made from them, picked by the same enum
 * value. Pictures are decoded and sampled at chosen pixels, so that two pictures swapped in the
 * table of resources would show up as wrong colours.
 */
#include "resources/EmbeddedResources.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
    using Face = EmbeddedResources::Face;
    using Picture = EmbeddedResources::Picture;

    TEST (EmbeddedResources, FacesAreTheFourSourceSansProStyles)
    {
        const struct { Face face; const char* style; } cases[] =
        {
            { Face::regular,    "Regular" },
            { Face::italic,     "Italic" },
            { Face::bold,       "Bold" },
            { Face::boldItalic, "Bold Italic" },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.style);

            const auto data = EmbeddedResources::getFaceData (c.face);
            // Fatal, like the typeface check below, because the lines after it rely on the
            // pointer.
            ASSERT_NE (data.data, nullptr);
            EXPECT_GT (data.size, 100000u);

            const auto typeface = EmbeddedResources::createTypeface (c.face);
            ASSERT_NE (typeface, nullptr);
            EXPECT_EQ (typeface->getName(), "Source Sans Pro");
            EXPECT_EQ (typeface->getStyle(), c.style);
            EXPECT_GT (typeface->getStringWidth ("Tenvaro Dither"), 0.0f);
        }
    }

    TEST (EmbeddedResources, PicturesDecodeAtTheirSizesAndShowTheirRoles)
    {
        // The limits leave room for slight shifts in shade, yet keep the colours apart: white
        // fails isBlue because 255 is not above 255 + 80, and fails isYellow because its blue is
        // not below 100.
        const auto isWhite  = [] (juce::Colour c) { return c.getRed() > 240 && c.getGreen() > 240 && c.getBlue() > 240; };
        const auto isBlack  = [] (juce::Colour c) { return c.getRed() < 20 && c.getGreen() < 20 && c.getBlue() < 20; };
        const auto isBlue   = [] (juce::Colour c) { return c.getBlue() > c.getRed() + 80 && c.getBlue() > c.getGreen() + 40; };
        const auto isGreen  = [] (juce::Colour c) { return c.getGreen() > c.getRed() + 60 && c.getGreen() > c.getBlue() + 60; };
        const auto isYellow = [] (juce::Colour c) { return c.getRed() > 200 && c.getGreen() > 160 && c.getBlue() < 100; };

        using Check = std::function<bool (juce::Colour)>;

        const struct
        {
            Picture picture;
            int width, height;
            // The badge point lies on the coloured background and the mark point on the symbol
            // drawn over it.
            juce::Point<int> badge, mark;
            Check badgeIs, markIs;
        } cases[] =
        {
            { Picture::information, 70, 70, { 35, 60 }, { 35, 40 }, isBlue,   isWhite },
            { Picture::question,    70, 70, { 15, 35 }, { 35, 52 }, isGreen,  isWhite },
            { Picture::warning,     70, 70, { 20, 55 }, { 35, 30 }, isYellow, isBlack },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (static_cast<int> (c.picture));

            const auto image = EmbeddedResources::getPicture (c.picture);
            ASSERT_TRUE (image.isValid());
            EXPECT_EQ (image.getWidth(), c.width);
            EXPECT_EQ (image.getHeight(), c.height);
            EXPECT_EQ (image.getFormat(), juce::Image::ARGB);

            EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0) << "the corners are see-through";
            // Full opacity here shows that the colour tested next is the badge's own and not that
            // of a see-through pixel.
            EXPECT_EQ (image.getPixelAt (c.badge.x, c.badge.y).getAlpha(), 255);
            EXPECT_TRUE (c.badgeIs (image.getPixelAt (c.badge.x, c.badge.y)));
            EXPECT_TRUE (c.markIs (image.getPixelAt (c.mark.x, c.mark.y)));

            // Comparing juce::Image objects compares their shared pixel data, not the pixels, so a
            // second decoding of the same picture would fail here.
            EXPECT_TRUE (EmbeddedResources::getPicture (c.picture) == image) << "decoded once, then cached";
        }

        const auto about = EmbeddedResources::getPicture (Picture::about);
        ASSERT_TRUE (about.isValid());
        EXPECT_EQ (about.getWidth(), 300);
        EXPECT_EQ (about.getHeight(), 200);
    }
}
