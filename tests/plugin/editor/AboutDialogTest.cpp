/*
 * Checks the about box in two ways: by walking its child components for text, bounds, fonts and
 * colours, and by rendering it to an image and examining the pixels. The fixture installs the
 * plug-in's look as JUCE's default for each test and takes it away afterwards. Positions are
 * exact, so a change to the layout has to be matched here.
 */
#include "editor/AboutDialog.h"
#include "lookandfeel/TenvaroLookAndFeel.h"

#include "PixelTestSupport.h"

#include <gtest/gtest.h>

#include <utility>

namespace
{
    class AboutDialogTest : public ::testing::Test
    {
    protected:
        // The processor installs the plug-in's look before any window opens.
        AboutDialogTest()     { juce::LookAndFeel::setDefaultLookAndFeel (TenvaroLookAndFeel::getInstance()); }
        // Null restores JUCE's own default look, so tests that run later in the same process don't
        // inherit this one.
        ~AboutDialogTest() override   { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); }

        AboutDialog about;
    };

    TEST_F (AboutDialogTest, ThreeCentredLinesOnTheRightHalf)
    {
        ASSERT_EQ (about.getBounds(), juce::Rectangle<int> (0, 0, 640, 282));
        ASSERT_EQ (about.getNumChildComponents(), 3);

        // Children are taken by index, so the order in which the dialog adds them matters. A child
        // of another type casts to null, and the assertions stop the test before it is used.
        auto* product = dynamic_cast<juce::Label*> (about.getChildComponent (0));
        auto* notice = dynamic_cast<juce::Label*> (about.getChildComponent (1));
        auto* link = dynamic_cast<juce::HyperlinkButton*> (about.getChildComponent (2));
        ASSERT_NE (product, nullptr);
        ASSERT_NE (notice, nullptr);
        ASSERT_NE (link, nullptr);

        EXPECT_EQ (product->getText(), "Tenvaro Dither 1.0.1 Native 32bit");
        EXPECT_EQ (notice->getText(), AboutDialog::getNotice (juce::Time::getCurrentTime().getYear()));
        // Comparing with getNotice alone would pass even if it left the year out, so the year is
        // looked for separately.
        EXPECT_TRUE (notice->getText().contains (juce::String (juce::Time::getCurrentTime().getYear())));
        EXPECT_EQ (link->getButtonText(), "www.tenvaro.com");
        EXPECT_EQ (link->getURL().toString (false), "https://www.tenvaro.com");

        // Each line spans 332 to 628, 12 pixels in from the middle (320) and from the right edge
        // (640). The rows are 24 high and start 32 apart, leaving gaps of 8.
        EXPECT_EQ (product->getBounds(), juce::Rectangle<int> (332, 24, 296, 24));
        EXPECT_EQ (notice->getBounds(), juce::Rectangle<int> (332, 56, 296, 24));
        EXPECT_EQ (link->getBounds(), juce::Rectangle<int> (332, 88, 296, 24));

        for (auto* label : { product, notice })
        {
            EXPECT_EQ (label->getJustificationType(), juce::Justification::centred);
            EXPECT_FALSE (label->isEditableOnSingleClick());
            EXPECT_FALSE (label->isEditableOnDoubleClick());
            EXPECT_EQ (label->getFont().getHeight(), 15.0f);
            EXPECT_EQ (label->getFont().getTypefaceName(), "Source Sans Pro");

            // The colours an editor of the label would take: black text on nothing.
            for (const auto& [id, colour] : { std::pair (juce::TextEditor::textColourId, 0xFF000000u),
                                              std::pair (juce::TextEditor::backgroundColourId, 0x00000000u) })
            {
                // findColour can also answer from the look, so this first makes sure the colour
                // was set on the label itself.
                EXPECT_TRUE (label->isColourSpecified (id)) << id;
                EXPECT_EQ (label->findColour (id), juce::Colour (colour)) << id;
            }
        }

        EXPECT_TRUE (about.isAlwaysOnTop());
    }

    TEST_F (AboutDialogTest, ThePictureSitsAtItsOwnSizeOnAWhitePanel)
    {
        const auto image = snapshot (about);

        // Pixels of the picture's area that differ from the white panel.
        const auto drawn = boundsWhere (image, [] (juce::Colour c) { return c != juce::Colours::white; },
                                        { 0, 0, 330, image.getHeight() });

        // The picture's 300 by 200 area starts at 41, which centres it in the height: (282 - 200)
        // / 2. The drawn part may be smaller, since white pixels at the picture's edge don't
        // count.
        EXPECT_TRUE (juce::Rectangle<int> (24, 41, 300, 200).contains (drawn)) << drawn.toString();
        // More than 30000 square pixels must be covered, so a few stray marks don't pass for the
        // picture.
        EXPECT_GT (drawn.getWidth() * drawn.getHeight(), 300 * 200 / 2) << "the picture is missing";

        // The first two points are opposite corners of the 640 by 282 panel; the third lies just
        // beyond the picture, which ends at 324, 241.
        for (auto corner : { juce::Point<int> (0, 0), juce::Point<int> (639, 281), juce::Point<int> (330, 270) })
            EXPECT_EQ (image.getPixelAt (corner.x, corner.y), juce::Colours::white);
    }
}
