/*
 * Tests the plugin's look-and-feel through the colours and fonts it reports and the pixels it
 * draws. Most drawing tests render a component or a single drawing call to an image, then sample
 * pixels or measure the bounds of those that satisfy a colour predicate. The fixture installs the
 * shared instance as JUCE's default before each test and uninstalls it afterwards without deleting
 * it. The closing tests deal with the instance's lifetime: racing creation, re-creation after
 * deletion, and JUCE's shutdown, which is observed from a child process.
 */
#include "lookandfeel/TenvaroLookAndFeel.h"
#include "resources/EmbeddedResources.h"

#include "ChildProcessHelper.h"
#include "JuceTestEnvironment.h"
#include "PixelTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace
{
    //==============================================================================
    int distance (juce::Colour a, juce::Colour b)
    {
        // The result is the largest difference in a single channel, alpha included, so a limit on
        // it bounds all four channels at once. For example, 0xFF666666 and 0xFF686665 are 2 apart.
        return juce::jmax (std::abs (a.getAlpha() - b.getAlpha()), std::abs (a.getRed() - b.getRed()),
                           std::abs (a.getGreen() - b.getGreen()), std::abs (a.getBlue() - b.getBlue()));
    }

    /** The contrast ratio of two opaque colours, from 1 (none) to 21 (black on
        white), from their relative luminances in linear light.
    */
    double contrastRatio (juce::Colour a, juce::Colour b)
    {
        const auto luminance = [] (juce::Colour c)
        {
            const auto linear = [] (juce::uint8 component)
            {
                const auto v = component / 255.0;
                // Undoes the sRGB encoding. Very dark components follow a straight line and the
                // rest a power curve, so averaging the raw bytes would not give the luminance.
                return v <= 0.04045 ? v / 12.92 : std::pow ((v + 0.055) / 1.055, 2.4);
            };

            return 0.2126 * linear (c.getRed()) + 0.7152 * linear (c.getGreen()) + 0.0722 * linear (c.getBlue());
        };

        const auto la = luminance (a), lb = luminance (b);
        // Taking the larger luminance as the numerator makes the order of the arguments
        // irrelevant. The 0.05 keeps the division finite when one colour is black: white on black
        // gives 1.05 / 0.05 = 21.
        return (std::max (la, lb) + 0.05) / (std::min (la, lb) + 0.05);
    }

    /** The bounds of every pixel that differs between two images of one size. */
    juce::Rectangle<int> boundsOfChanges (const juce::Image& before, const juce::Image& after, int tolerance)
    {
        // Only differences strictly above the tolerance count, so a tolerance of 8 ignores
        // channels that are up to 8 levels apart.
        return boundsOfPixels (after.getBounds(), [&] (int x, int y)
        {
            return distance (before.getPixelAt (x, y), after.getPixelAt (x, y)) > tolerance;
        });
    }

    juce::Font fontNamed (const juce::String& typefaceName, int styleFlags)
    {
        return juce::Font (typefaceName, 15.0f, styleFlags);
    }

    /** What `paint` draws on a transparent image of this size. */
    juce::Image paintImage (int width, int height, const std::function<void (juce::Graphics&)>& paint)
    {
        juce::Image image (juce::Image::ARGB, width, height, true);
        juce::Graphics g (image);
        paint (g);
        return image;
    }

    // The last three ask for more than half opacity, so faint antialiased edges do not count. The
    // margin of 80 between blue and red keeps greys and white from passing as either hue.
    const PixelTest isDrawn  = [] (juce::Colour c) { return c.getAlpha() > 0; };
    const PixelTest isDark   = [] (juce::Colour c) { return c.getAlpha() > 128 && c.getBrightness() < 0.4f; };
    const PixelTest isBluish = [] (juce::Colour c) { return c.getAlpha() > 128 && c.getBlue() > c.getRed() + 80; };
    const PixelTest isReddish = [] (juce::Colour c) { return c.getAlpha() > 128 && c.getRed() > c.getBlue() + 80; };

    //==============================================================================
    /** The look installed as JUCE's default, as the processor installs it, so that
        fonts are resolved through it.
    */
    class TenvaroLookAndFeelTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // The fixture does not own this instance. It is shared by the whole process and
            // outlives the test, so a test must not leave changes in it.
            lookAndFeel = TenvaroLookAndFeel::getInstance();
            ASSERT_NE (lookAndFeel, nullptr);
            juce::LookAndFeel::setDefaultLookAndFeel (lookAndFeel);

            // Fonts resolved under another default look must not be served from the cache.
            juce::Typeface::clearTypefaceCache();
        }

        void TearDown() override
        {
            // A null pointer puts JUCE's own default look back, so tests without this fixture do
            // not draw through the plugin's look.
            juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        }

        TenvaroLookAndFeel* lookAndFeel = nullptr;
    };

    //==============================================================================
    TEST_F (TenvaroLookAndFeelTest, EveryTextIsOpaqueAndReadableOnItsBackground)
    {
        // Each entry pairs a text colour with the colour it is drawn on, so a new text role needs
        // its own background here to be covered.
        const struct { int text, background; } pairs[] =
        {
            { juce::PopupMenu::textColourId,            juce::PopupMenu::backgroundColourId },
            { juce::PopupMenu::highlightedTextColourId, juce::PopupMenu::highlightedBackgroundColourId },
            { juce::TextButton::textColourOffId,        juce::TextButton::buttonColourId },
            { juce::TextButton::textColourOnId,         juce::TextButton::buttonOnColourId },
            { juce::TextEditor::textColourId,           juce::TextEditor::backgroundColourId },
            { juce::TextEditor::highlightedTextColourId, juce::TextEditor::highlightColourId },
            { juce::AlertWindow::textColourId,          juce::AlertWindow::backgroundColourId },
            { juce::Label::textColourId,                juce::Label::backgroundColourId },
        };

        for (const auto& pair : pairs)
        {
            const auto text = lookAndFeel->findColour (pair.text);
            const auto background = lookAndFeel->findColour (pair.background);
            SCOPED_TRACE ("text colour id 0x" + juce::String::toHexString (pair.text).toStdString());

            // Contrast is computed from red, green and blue alone, so the ratio below means
            // something only if neither colour lets anything show through.
            EXPECT_TRUE (text.isOpaque());
            EXPECT_TRUE (background.isOpaque());
            // On white, the grey 0x808080 reaches about 3.9 and passes, while 0xA0A0A0 reaches
            // only about 2.6 and fails.
            EXPECT_GE (contrastRatio (text, background), 3.0);
        }
    }

    TEST_F (TenvaroLookAndFeelTest, EachRoleHasOneColourAndTheRestKeepJucesV2Look)
    {
        const auto colour = [this] (int colourId) { return lookAndFeel->findColour (colourId); };

        // One outline, grey at 70 % opacity as JUCE rounds it.
        const auto outline = juce::Colour (0xFF808080).withAlpha (0.7f);
        EXPECT_EQ (colour (juce::ComboBox::outlineColourId), outline);
        EXPECT_EQ (colour (juce::ListBox::outlineColourId), outline);
        EXPECT_EQ (colour (juce::Slider::textBoxOutlineColourId), outline);

        // One selection colour, one button blue, one button text whether on or off.
        EXPECT_EQ (colour (juce::TextEditor::highlightColourId), colour (juce::PopupMenu::highlightedBackgroundColourId));
        EXPECT_EQ (colour (juce::Slider::thumbColourId), colour (juce::TextButton::buttonColourId));
        EXPECT_EQ (colour (juce::TextButton::textColourOnId), colour (juce::TextButton::textColourOffId));
        // The text colour is the same in both states, so the body colour has to show whether the
        // button is on.
        EXPECT_NE (colour (juce::TextButton::buttonOnColourId), colour (juce::TextButton::buttonColourId));

        // A scroll bar leaves what lies beneath it showing.
        EXPECT_TRUE (colour (juce::ScrollBar::backgroundColourId).isTransparent());

        // Everything else keeps JUCE's V2 look, tooltips among them.
        juce::LookAndFeel_V2 v2;

        // The ids come from separate enum types. The casts give the braced list a single element
        // type, without which the loop would not compile.
        for (auto colourId : { (int) juce::TooltipWindow::backgroundColourId, (int) juce::TooltipWindow::textColourId,
                               (int) juce::TooltipWindow::outlineColourId, (int) juce::HyperlinkButton::textColourId,
                               (int) juce::Label::outlineColourId, (int) juce::ComboBox::textColourId })
            EXPECT_EQ (lookAndFeel->findColour (colourId), v2.findColour (colourId))
                << "colour id 0x" << juce::String::toHexString (colourId);
    }

    TEST_F (TenvaroLookAndFeelTest, SliderTextBoxTakesItsOwnColoursAndTheSlidersText)
    {
        juce::Slider slider;
        slider.setColour (juce::Slider::textBoxTextColourId, juce::Colours::green);

        // The caller owns the label that is returned, hence the unique_ptr.
        const std::unique_ptr<juce::Label> box (lookAndFeel->createSliderTextBox (slider));

        EXPECT_EQ (box->getName(), "n");
        EXPECT_EQ (box->getText(), "");
        EXPECT_EQ (box->getJustificationType(), juce::Justification::centred);
        // The slider's text colour must reach both the label and the editor that the label opens
        // for typing, which takes the TextEditor colours set on the label. The backgrounds and
        // outlines checked below are fixed values that do not come from this slider.
        EXPECT_EQ (box->findColour (juce::Label::textColourId), juce::Colours::green);
        EXPECT_EQ (box->findColour (juce::TextEditor::textColourId), juce::Colours::green);
        EXPECT_EQ (box->findColour (juce::Label::backgroundColourId), juce::Colour (0xFFFFFFFF));
        EXPECT_EQ (box->findColour (juce::Label::outlineColourId), juce::Colour (0xFFC7BFAC));
        EXPECT_EQ (box->findColour (juce::TextEditor::backgroundColourId), juce::Colour (0xFFFFFFFF));
        EXPECT_EQ (box->findColour (juce::TextEditor::outlineColourId), juce::Colour (0xFF7575AC));
        EXPECT_EQ (box->getFont().getHeight(), 11.0f);
    }

    //==============================================================================
    TEST_F (TenvaroLookAndFeelTest, SourceSansProFontsGetTheEmbeddedFaceOfTheirStyle)
    {
        const struct { int styleFlags; const char* style; } cases[] =
        {
            { juce::Font::plain,                    "Regular" },
            { juce::Font::italic,                   "Italic" },
            { juce::Font::bold,                     "Bold" },
            { juce::Font::bold | juce::Font::italic, "Bold Italic" },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.style);
            auto font = fontNamed ("Source Sans Pro", c.styleFlags);

            // The look is asked directly first, so a wrong face is told apart from a default look
            // that is not consulted when the font resolves itself further down.
            const auto typeface = lookAndFeel->getTypefaceForFont (font);
            ASSERT_NE (typeface, nullptr);
            EXPECT_EQ (typeface->getName(), "Source Sans Pro");
            EXPECT_EQ (typeface->getStyle(), c.style);

            // Text is laid out through the default look, so it renders with the
            // embedded faces whether or not the machine has this family installed.
            EXPECT_EQ (font.getTypefacePtr(), typeface);
        }
    }

    TEST_F (TenvaroLookAndFeelTest, OtherFontsGoToJucesOwnLookup)
    {
        // "Source Sans" is the beginning of the embedded family's name, so it shows that the whole
        // name has to match and not just a prefix.
        for (const auto& font : { juce::Font (15.0f), fontNamed ("DejaVu Sans", juce::Font::bold),
                                  fontNamed ("Source Sans", juce::Font::plain) })
        {
            SCOPED_TRACE (font.getTypefaceName());
            const auto typeface = lookAndFeel->getTypefaceForFont (font);
            ASSERT_NE (typeface, nullptr);
            // Which face comes back depends on the fonts installed on the machine, so the test can
            // only say which family it must not be.
            EXPECT_NE (typeface->getName(), "Source Sans Pro");
        }
    }

    TEST_F (TenvaroLookAndFeelTest, FontHeightsFollowTheLook)
    {
        juce::TextButton button;
        juce::ComboBox smallBox, largeBox;
        juce::Label smallLabel, largeLabel;
        juce::Slider slider;

        smallBox.setSize (100, 10);
        largeBox.setSize (100, 40);
        smallLabel.setFont (juce::Font (11.0f));
        largeLabel.setFont (juce::Font (20.0f, juce::Font::bold | juce::Font::italic));

        // A combo box 10 pixels high gets 0.85 of its height, 8.5, while 0.85 of 40 would be 34,
        // so the larger box shows the cap of 12. The label set to 11 is raised to 14, and the one
        // set to 20 keeps its height.
        const struct { const char* what; juce::Font font; float height; } cases[] =
        {
            { "text button",          lookAndFeel->getTextButtonFont (button, 18),  15.0f },
            { "pop-up menu",          lookAndFeel->getPopupMenuFont(),              15.0f },
            { "alert message",        lookAndFeel->getAlertWindowMessageFont(),     15.0f },
            { "alert window",         lookAndFeel->getAlertWindowFont(),            15.0f },
            { "slider pop-up",        lookAndFeel->getSliderPopupFont (slider),     15.0f },
            { "combo box 10 high",    lookAndFeel->getComboBoxFont (smallBox),      8.5f },
            { "combo box 40 high",    lookAndFeel->getComboBoxFont (largeBox),      12.0f },
            { "label of 11 points",   lookAndFeel->getLabelFont (smallLabel),       14.0f },
            { "bold italic label 20", lookAndFeel->getLabelFont (largeLabel),       20.0f },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            EXPECT_FLOAT_EQ (c.font.getHeight(), c.height);
            EXPECT_EQ (c.font.getTypefaceName(), "Source Sans Pro");
            // The large label was given a bold italic font, so this also shows that a label's own
            // style is dropped while its height is kept.
            EXPECT_FALSE (c.font.isBold());
            EXPECT_FALSE (c.font.isItalic());
        }
    }

    //==============================================================================
    TEST_F (TenvaroLookAndFeelTest, TextButtonBodyIsShadedFromItsColourAndPressedWhileToggledOn)
    {
        const auto blue = juce::Colour (0xFF306CF5), red = juce::Colour (0xFFE03931);

        // The base is the colour the body's shading is expected to start from. A button that is on
        // turns red, slightly less saturated if clicking toggles it, and a disabled one keeps its
        // hue at half the opacity.
        const struct
        {
            const char* what;
            bool clickingTogglesState, toggledOn, enabled;
            juce::Colour base;
        } cases[] =
        {
            { "off",                          false, false, true,  blue },
            { "on, toggles on click",         true,  true,  true,  red.withMultipliedSaturation (0.9f) },
            { "on, does not toggle on click", false, true,  true,  red },
            { "disabled",                     false, false, false, blue.withMultipliedAlpha (0.5f) },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what);

            juce::TextButton button;
            button.setSize (60, 18);
            button.setClickingTogglesState (c.clickingTogglesState);
            button.setToggleState (c.toggledOn, juce::dontSendNotification);
            button.setEnabled (c.enabled);

            const auto image = snapshot (button);
            // The expected shade runs from a brighter base at the top edge to the base itself at y
            // 18. Pixels are sampled at their centres, so row 0 is compared at 0.5 / 18 and row 17
            // at 17.5 / 18 of the way down.
            const juce::ColourGradient shade (c.base.brighter (0.5f), 0.0f, 0.0f, c.base, 0.0f, 18.0f, false);

            // The button has no text, so the middle column shows nothing but the body. The
            // allowance of 6 levels covers rounding and blending.
            EXPECT_LE (distance (image.getPixelAt (30, 0), shade.getColourAtPosition (0.5 / 18.0)), 6);
            EXPECT_LE (distance (image.getPixelAt (30, 17), shade.getColourAtPosition (17.5 / 18.0)), 6);
            EXPECT_LT (image.getPixelAt (0, 0).getAlpha(), 128) << "rounded corner";
        }
    }

    TEST_F (TenvaroLookAndFeelTest, TextButtonTextStaysInsideItsIndents)
    {
        juce::TextButton plain, withText ("NoiseShaping NoiseShaping");

        for (auto* b : { &plain, &withText })
            b->setSize (60, 18);

        // Both buttons have the same size and state, so their bodies cancel out and only the text
        // remains in the difference. The text must stay 6 pixels clear of each side, between 6 and
        // 54 of the 60.
        const auto changed = boundsOfChanges (snapshot (plain), snapshot (withText), 8);

        ASSERT_FALSE (changed.isEmpty());
        EXPECT_GE (changed.getX(), 6);
        EXPECT_LE (changed.getRight(), 54);
        EXPECT_GT (changed.getWidth(), 30) << "long text is squeezed into the 48 pixels, not cut short";
    }

    //==============================================================================
    TEST_F (TenvaroLookAndFeelTest, LabelTextIsTheLooksGreyWithAWhiteCopyOnePixelLower)
    {
        // Letters 30 high have strokes thick enough to contain fully covered pixels, and the
        // straight stems of an H give the bounds sharp edges. Red stands out from the grey and
        // white that the look draws, so any use of the label's own colour would be noticed.
        const auto makeLabel = [] (juce::Label& label, bool enabled)
        {
            label.setText ("HH", juce::dontSendNotification);
            label.setSize (100, 40);
            label.setFont (juce::Font (30.0f));
            label.setJustificationType (juce::Justification::topLeft);
            label.setColour (juce::Label::textColourId, juce::Colours::red);
            label.setEnabled (enabled);
        };

        const auto isGrey = [] (juce::Colour p)
        {
            // Opacity is set aside before comparing, so a half-covered edge pixel of the text
            // counts as grey too. The cast selects the withAlpha overload that takes a byte rather
            // than a fraction from 0 to 1.
            return p.getAlpha() > 0 && distance (p.withAlpha ((juce::uint8) 255), juce::Colour (0xFF404040)) <= 2;
        };

        // Darkest opaque pixel: the text where it covers the white copy fully.
        const auto darkestOpaque = [] (const juce::Image& image)
        {
            // An image without a single opaque pixel yields 255, which fails both checks at the
            // end. Reading red alone is enough because the text and its copy are greys.
            int darkest = 255;

            for (int y = 0; y < image.getHeight(); ++y)
                for (int x = 0; x < image.getWidth(); ++x)
                    if (image.getPixelAt (x, y).getAlpha() == 255)
                        darkest = juce::jmin (darkest, (int) image.getPixelAt (x, y).getRed());

            return darkest;
        };

        juce::Label enabled, disabled;
        makeLabel (enabled, true);
        makeLabel (disabled, false);

        const auto image = snapshot (enabled);
        // Partly covered pixels are left out here, since a row of faint edge pixels would shift
        // the bounds that are compared to the exact pixel below.
        const auto grey = boundsWhere (image, [&] (juce::Colour p) { return isGrey (p) && p.getAlpha() == 255; });
        const auto white = boundsWhere (image, [] (juce::Colour p) { return p == juce::Colour (0xFFFFFFFF); });

        ASSERT_FALSE (grey.isEmpty()) << "fully covered text pixels are 0x404040";
        ASSERT_FALSE (white.isEmpty());
        // The grey text covers most of the white copy, which shows only where the offset exposes
        // it. Under the stems that is a single row, so the white ends one pixel lower than the
        // grey.
        EXPECT_EQ (white.getBottom(), grey.getBottom() + 1);
        EXPECT_EQ (white.getX(), grey.getX()) << "the copy is lower, not to the side";
        EXPECT_TRUE (boundsWhere (image, isReddish).isEmpty()) << "the label's own colour is not used";

        EXPECT_EQ (darkestOpaque (image), 0x40);
        // Half-transparent grey over the opaque white copy lands midway between the two: (64 +
        // 255) / 2 is 159 in integers, and 2 levels are allowed for rounding.
        EXPECT_NEAR (darkestOpaque (snapshot (disabled)), (0x40 + 0xFF) / 2, 2) << "disabled text is half transparent";
    }

    TEST_F (TenvaroLookAndFeelTest, EditableLabelGetsTheLooksBackgroundAndNoWhiteCopy)
    {
        juce::Label label ({}, "HH");
        label.setSize (100, 40);
        label.setEditable (true);
        label.setColour (juce::Label::backgroundColourId, juce::Colours::red);

        const auto image = snapshot (label);

        // This point lies clear of the text and shows the bare background, which is the look's
        // white although the label was given red.
        EXPECT_EQ (image.getPixelAt (50, 2), juce::Colour (0xFFFFFFFF));
        EXPECT_LT (image.getPixelAt (0, 0).getAlpha(), 128) << "rounded corner";
        EXPECT_FALSE (boundsWhere (image, isDark).isEmpty());
        EXPECT_TRUE (boundsWhere (image, isReddish).isEmpty());
    }

    TEST_F (TenvaroLookAndFeelTest, LabelThatHidesItsTextIsNotDrawn)
    {
        // Every AlertWindow lays such a label over its message, for screen readers.
        juce::Label label ({}, "Tenvaro Dither. Dither settings have been saved as default.");
        label.setSize (300, 40);
        label.setColour (juce::Label::textColourId, juce::Colours::transparentBlack);

        // The predicate accepts any opacity above zero, so even a faint trace of the text or of
        // its white copy would fail the test.
        EXPECT_TRUE (boundsWhere (snapshot (label), isDrawn).isEmpty());
    }

    //==============================================================================
    TEST_F (TenvaroLookAndFeelTest, ToggleButtonShowsASphereAndATickOrARedSphere)
    {
        // Besides the ticked state, the component's name selects the drawing: a ticked "new toggle
        // button" shows a red sphere instead of a tick. Unticked, it looks like any other toggle
        // button.
        const struct
        {
            const char* name;
            bool ticked;
            // A reference is enough, as the predicates it is bound to are constants at namespace
            // scope and outlive the table.
            const PixelTest& sphereIs;
            bool hasTick;
        } cases[] =
        {
            { "",                  true,  isBluish,  true },
            { "",                  false, isBluish,  false },
            { "new toggle button", true,  isReddish, false },
            { "new toggle button", false, isBluish,  false },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.name) + (c.ticked ? " ticked" : " not ticked"));

            juce::ToggleButton button (juce::String {});
            // The name is set separately because passing it to the constructor would also make it
            // the button's visible text, which would be drawn to the right of the box.
            button.setName (c.name);
            button.setSize (100, 20);
            button.setToggleState (c.ticked, juce::dontSendNotification);

            const auto image = snapshot (button);

            // A 20-pixel button has a 16.5-pixel tick box at x 4, its sphere 11.55 across.
            EXPECT_TRUE (c.sphereIs (image.getPixelAt (6, 12)));
            // The tick box ends at 4 + 16.5 = 20.5, so from x 24 onwards nothing may be drawn on a
            // button without text.
            EXPECT_TRUE (boundsWhere (image, isDrawn, { 24, 0, 76, 20 }).isEmpty());

            const auto tick = boundsWhere (image, [] (juce::Colour p)
            {
                // All three channels must be low, so a dark blue or dark red shade on the sphere
                // is not mistaken for part of the tick.
                return p.getAlpha() > 200 && p.getRed() < 60 && p.getGreen() < 60 && p.getBlue() < 60;
            });
            EXPECT_EQ (! tick.isEmpty(), c.hasTick);
        }
    }

    TEST_F (TenvaroLookAndFeelTest, TickBoxNarrowerThanItsOutlineDrawsNoSphere)
    {
        // The sphere is 0.7 of the box's width and is drawn only when that exceeds the outline's
        // thickness, which depends on the state. The same 1.5-pixel box therefore loses its sphere
        // when the mouse is over it, because the outline grows from 0.5 to 1.1.
        const struct { float width; bool enabled, mouseOver, drawsSphere; } cases[] =
        {
            { 1.5f, true,  false, true },    // 1.05 across, outline 0.5
            { 1.5f, true,  true,  false },   // 1.05 across, outline 1.1
            { 0.4f, false, false, false },   // 0.28 across, outline 0.3
            { 0.5f, false, false, true },    // 0.35 across, outline 0.3
        };

        juce::Component component;

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.width);
            const auto image = paintImage (4, 4, [&] (juce::Graphics& g)
            {
                lookAndFeel->drawTickBox (g, component, 1.0f, 1.0f, c.width, c.width,
                                          false, c.enabled, c.mouseOver, false);
            });

            EXPECT_EQ (! boundsWhere (image, isDrawn).isEmpty(), c.drawsSphere);
        }
    }

    //==============================================================================
    TEST_F (TenvaroLookAndFeelTest, TextEditorFillsWithTheLooksBackgroundAndHasNoOutlineWithoutFocus)
    {
        const struct { const char* what; bool enabled, readOnly; } cases[] =
        {
            { "enabled",   true,  false },
            { "disabled",  false, false },
            { "read-only", true,  true },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what);

            juce::TextEditor editor;
            editor.setSize (100, 30);
            editor.setEnabled (c.enabled);
            editor.setReadOnly (c.readOnly);
            // Red would show up at the sampled points if the editor's own background colour were
            // used in place of the look's.
            editor.setColour (juce::TextEditor::backgroundColourId, juce::Colours::red);

            const auto image = snapshot (editor);

            // The points cover the two leftmost columns, the top row, a corner and the middle, so
            // an outline like the one a focused editor has would be caught in each state.
            for (auto point : { juce::Point<int> (0, 15), juce::Point<int> (1, 15), juce::Point<int> (50, 0),
                                juce::Point<int> (99, 29), juce::Point<int> (50, 15) })
                EXPECT_EQ (image.getPixelAt (point.x, point.y), juce::Colour (0xFFFFFFFF)) << point.toString();
        }
    }

    TEST_F (TenvaroLookAndFeelTest, FocusedTextEditorHasATwoPixelOutline)
    {
        ASSERT_TRUE (displayIsPresent()) << "keyboard focus needs a window on a display";

        juce::TextEditor editor;
        // JUCE gives keyboard focus only to a component that is showing, so the editor needs a
        // visible window of its own before it can take it.
        editor.setBounds (100, 100, 100, 30);
        editor.addToDesktop (0);
        editor.setVisible (true);
        ASSERT_TRUE (takeKeyboardFocus (editor));

        const auto image = snapshot (editor);
        const juce::Colour focus (0xFF4682B4);

        // Columns 0 and 1 carry the focus colour and column 2 is already white, which pins the
        // outline at exactly two pixels on this side.
        EXPECT_EQ (image.getPixelAt (0, 15), focus);
        EXPECT_EQ (image.getPixelAt (1, 15), focus);
        EXPECT_EQ (image.getPixelAt (2, 15), juce::Colour (0xFFFFFFFF));

        editor.removeFromDesktop();
    }

    //==============================================================================
    TEST_F (TenvaroLookAndFeelTest, PopupMenuBackgroundIsWhiteWithAFadedOutline)
    {
        const auto image = paintImage (50, 30, [&] (juce::Graphics& g)
        {
            lookAndFeel->drawPopupMenuBackground (g, 50, 30);
        });

        EXPECT_EQ (image.getPixelAt (25, 15), juce::Colour (0xFFFFFFFF));
        EXPECT_EQ (image.getPixelAt (1, 15), juce::Colour (0xFFFFFFFF));

        // One point is taken in the middle of each side, away from the corners. The outline is a
        // single pixel wide, since x 1 is plain white above, and one level of difference is
        // allowed for blending.
        for (auto point : { juce::Point<int> (0, 15), juce::Point<int> (49, 15), juce::Point<int> (25, 0), juce::Point<int> (25, 29) })
            EXPECT_LE (distance (image.getPixelAt (point.x, point.y), juce::Colour (0xFF666666)), 1) << point.toString();
    }

    //==============================================================================
    TEST_F (TenvaroLookAndFeelTest, AlertBoxShowsItsIconAtFiveFiveAndMovesTheTextPastIt)
    {
        const juce::Rectangle<int> textArea (10, 10, 200, 60);

        const TenvaroLookAndFeel::AlertColours alertColours { lookAndFeel->findColour (juce::AlertWindow::backgroundColourId),
                                                              lookAndFeel->findColour (juce::AlertWindow::textColourId),
                                                              lookAndFeel->findColour (juce::AlertWindow::outlineColourId) };

        const auto drawAlert = [&] (juce::MessageBoxIconType iconType)
        {
            juce::AttributedString message;
            message.append ("Dither settings", lookAndFeel->getAlertWindowMessageFont(), juce::Colours::black);
            juce::TextLayout layout;
            // The layout is as wide as the text area, so the text breaks its lines for the space
            // it is drawn into.
            layout.createLayout (message, 200.0f);

            return paintImage (300, 100, [&] (juce::Graphics& g)
            {
                TenvaroLookAndFeel::drawAlertBox (g, iconType, { 300, 100 }, alertColours, textArea, layout);
            });
        };

        const auto withoutIcon = drawAlert (juce::MessageBoxIconType::NoIcon);
        const auto withIcon = drawAlert (juce::MessageBoxIconType::WarningIcon);
        const auto icon = EmbeddedResources::getPicture (EmbeddedResources::Picture::warning);
        const juce::Colour background (0xFFEDEDED);

        EXPECT_EQ (withoutIcon.getPixelAt (40, 80), background);
        // The icon's top left corner belongs at (5, 5), so the pixel diagonally before it must
        // still be background.
        EXPECT_EQ (withIcon.getPixelAt (4, 4), background);
        EXPECT_LE (distance (withIcon.getPixelAt (0, 50), juce::Colour (0xFF666666)), 1) << "outline";

        int opaqueIconPixels = 0;

        // Only fully opaque icon pixels can be compared exactly, because translucent ones are
        // mixed with the background they are drawn on.
        for (int y = 0; y < icon.getHeight(); ++y)
            for (int x = 0; x < icon.getWidth(); ++x)
                if (icon.getPixelAt (x, y).getAlpha() == 255)
                {
                    ++opaqueIconPixels;
                    ASSERT_EQ (withIcon.getPixelAt (x + 5, y + 5), icon.getPixelAt (x, y)) << x << ", " << y;
                }

        // Guards against an empty comparison: with a missing or blank picture the loop above would
        // check nothing and still pass.
        EXPECT_GT (opaqueIconPixels, 1000);

        const auto textWithoutIcon = boundsWhere (withoutIcon, isDark);
        // The search starts at x 76 to keep the icon's own dark pixels out of the text's bounds,
        // and 76 + 224 covers the rest of the 300-pixel box.
        const auto textWithIcon = boundsWhere (withIcon, isDark, { 76, 0, 224, 100 });

        ASSERT_FALSE (textWithoutIcon.isEmpty());
        EXPECT_LT (textWithoutIcon.getX(), 76) << "without an icon the text keeps its place";
        // Comparing whole rectangles shows that the text moves by exactly 70 pixels to the right
        // and is neither wrapped differently nor shifted vertically.
        EXPECT_EQ (textWithIcon, textWithoutIcon.translated (70, 0));
    }

    //==============================================================================
    TEST_F (TenvaroLookAndFeelTest, TooltipBoxFitsItsTextWithJucesColours)
    {
        const juce::LookAndFeel_V2 v2;
        const juce::Rectangle<int> screen (0, 0, 1600, 1200);

        // One text is short and the other is far too long for a single line, so the width limit is
        // tested on wrapped text as well.
        for (const auto& text : { juce::String ("The settings button opens the plugin settings menu."),
                                  juce::String ("The set A/B button switches between settings A and B for comparison. "
                                                "All adjustments are automatically saved to the current set. "
                                                "Copying from one set to another is possible by pressing the Control "
                                                "key and the set A/B key at the same time.") })
        {
            SCOPED_TRACE (text);

            const auto bounds = lookAndFeel->getTooltipBounds (text, { 100, 100 }, screen);
            // The tip goes 24 pixels to the right of the given point and 6 below it: (100, 100)
            // becomes (124, 106).
            EXPECT_EQ (bounds.getPosition(), juce::Point<int> (124, 106)) << "placed as JUCE places tooltips";
            EXPECT_LE (bounds.getWidth(), 400 + 14);

            const auto image = paintImage (bounds.getWidth(), bounds.getHeight(), [&] (juce::Graphics& g)
            {
                lookAndFeel->drawTooltip (g, text, bounds.getWidth(), bounds.getHeight());
            });

            // This pixel lies inside the border and left of where the text may begin, so it shows
            // the bare background.
            EXPECT_EQ (image.getPixelAt (2, 2), v2.findColour (juce::TooltipWindow::backgroundColourId));

            // Leaving out the outermost pixel on every side keeps the box's outline from being
            // measured as text.
            const auto ink = boundsWhere (image, isDark, image.getBounds().reduced (1));
            ASSERT_FALSE (ink.isEmpty());
            EXPECT_GE (ink.getX(), 5);
            EXPECT_LE (ink.getX(), 7) << "text starts at the left edge of its area";
            EXPECT_LE (ink.getRight(), bounds.getWidth() - 5);
            EXPECT_GE (ink.getY(), 1);
            EXPECT_LE (ink.getBottom(), bounds.getHeight() - 1);
        }
    }

    //==============================================================================
    TEST_F (TenvaroLookAndFeelTest, LinearSliderThumbIsASphereOnAWhiteTrack)
    {
        for (const auto isVertical : { false, true })
        {
            SCOPED_TRACE (isVertical ? "vertical" : "horizontal");

            // Without a text box the slider has its whole area for the track, whose centre line
            // then runs at 10 of the 20 pixels across.
            juce::Slider slider (isVertical ? juce::Slider::LinearVertical : juce::Slider::LinearHorizontal,
                                 juce::Slider::NoTextBox);
            slider.setSize (isVertical ? 20 : 200, isVertical ? 200 : 20);
            slider.setRange (0.0, 1.0);
            slider.setValue (0.5, juce::dontSendNotification);

            const auto image = snapshot (slider);
            // The slider itself says where the value lies, so the test does not depend on how much
            // room is kept free at the ends of the track.
            const auto along = juce::roundToInt (slider.getPositionOfValue (0.5));

            // Points given as (along the track, across it).
            const auto at = [&] (int a, int across)
            {
                // Swapping the coordinates lets one set of checks serve both orientations.
                return isVertical ? image.getPixelAt (across, a) : image.getPixelAt (a, across);
            };

            // With a diameter of 9.8 the thumb reaches 4.9 pixels from its centre. Points 3 pixels
            // away must therefore be blue, while the one 9 pixels along must be track again.
            EXPECT_TRUE (isBluish (at (along, 13))) << "the thumb, 9.8 across, centred on the track";
            EXPECT_TRUE (isBluish (at (along - 3, 10)));
            EXPECT_EQ (at (along - 30, 10), juce::Colour (0xFFFFFFFF)) << "the track";
            EXPECT_EQ (at (along + 30, 10), juce::Colour (0xFFFFFFFF));
            // Only 2 pixels from the side nothing is drawn, so the track is narrower than the
            // slider.
            EXPECT_EQ (at (along - 30, 2).getAlpha(), 0);
            EXPECT_EQ (at (along + 9, 10), juce::Colour (0xFFFFFFFF)) << "the thumb ends within 5 pixels";
        }
    }

    TEST_F (TenvaroLookAndFeelTest, TwoValueSliderPointsAtItsMinimumFromAboveAndItsMaximumFromBelow)
    {
        juce::Slider slider (juce::Slider::TwoValueHorizontal, juce::Slider::NoTextBox);
        slider.setSize (200, 20);
        slider.setRange (0.0, 1.0);
        slider.setMinAndMaxValues (0.25, 0.75, juce::dontSendNotification);

        const auto image = snapshot (slider);
        const auto minimum = juce::roundToInt (slider.getPositionOfValue (0.25));
        const auto maximum = juce::roundToInt (slider.getPositionOfValue (0.75));

        // The slider's centre line is at y 10. Each pointer is looked for on its own side and must
        // be absent from the other, so a full sphere or a pair of swapped pointers would fail.
        EXPECT_TRUE (isBluish (image.getPixelAt (minimum, 4)));
        EXPECT_FALSE (isBluish (image.getPixelAt (minimum, 16)));
        EXPECT_TRUE (isBluish (image.getPixelAt (maximum, 16)));
        EXPECT_FALSE (isBluish (image.getPixelAt (maximum, 4)));
    }

    //==============================================================================
    TEST (TenvaroLookAndFeelInstance, OneInstanceEvenWhenThreadsRaceToCreateIt)
    {
        // Tests that ran earlier in this process may have left an instance behind, and then no
        // thread would have to create one.
        TenvaroLookAndFeel::deleteInstance();
        ASSERT_EQ (TenvaroLookAndFeel::getInstanceWithoutCreating(), nullptr);

        // Threads take time to start, so each waits for this flag. Releasing them together makes
        // it likely that several calls overlap.
        std::atomic<bool> go { false };
        std::vector<TenvaroLookAndFeel*> seen (8, nullptr);
        std::vector<std::thread> threads;

        // The lambda's reference leads to the vector's element, not to the loop variable, and
        // stays valid because the vector is never resized. Each thread writes only its own slot,
        // so no lock is needed.
        for (auto& slot : seen)
            threads.emplace_back ([&go, &slot]
            {
                while (! go.load())
                    std::this_thread::yield();

                slot = TenvaroLookAndFeel::getInstance();
            });

        go = true;

        // The slots may be read only after every thread has been joined, which guarantees that
        // their writes are finished and visible here.
        for (auto& t : threads)
            t.join();

        ASSERT_NE (seen.front(), nullptr);

        for (auto* instance : seen)
            EXPECT_EQ (instance, seen.front());

        EXPECT_EQ (TenvaroLookAndFeel::getInstanceWithoutCreating(), seen.front());
    }

    TEST (TenvaroLookAndFeelInstance, IsMadeAgainAfterDeletion)
    {
        auto* first = TenvaroLookAndFeel::getInstance();
        juce::LookAndFeel::setDefaultLookAndFeel (first);

        // As JUCE's shutdown deletes it, while it is still the default look.
        delete first;

        EXPECT_EQ (TenvaroLookAndFeel::getInstanceWithoutCreating(), nullptr);
        // The type is checked instead of the address, because the old pointer no longer refers to
        // an object.
        EXPECT_EQ (dynamic_cast<TenvaroLookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr)
            << "JUCE falls back to its own default look";

        auto* second = TenvaroLookAndFeel::getInstance();
        ASSERT_NE (second, nullptr);
        // The new instance is not compared with the first, as it may well be placed at the address
        // that was just freed.
        EXPECT_EQ (TenvaroLookAndFeel::getInstanceWithoutCreating(), second);
        // Resolving a font shows that the second instance can supply the embedded faces again
        // after the first one was destroyed.
        EXPECT_EQ (second->getTypefaceForFont (TenvaroLookAndFeel::createFont (15.0f))->getStyle(), "Regular");
    }

    // The child process prints these texts and the parent searches its output for them, so both
    // sides share one definition.
    constexpr const char* survivedShutdown = "look-and-feel survived JUCE's shutdown";
    constexpr const char* helperDone = "look-and-feel used";

    /** Run in a process of its own, which ends with JUCE's shutdown: that must
        delete the look-and-feel and leave no leaked objects.
    */
    const ChildProcessHelper useTheLookAndLetJuceShutDown ("look-and-feel-shutdown", []
    {
        juce::LookAndFeel::setDefaultLookAndFeel (TenvaroLookAndFeel::getInstance());

        juce::Label label ({}, "Tenvaro Dither");
        label.setSize (100, 20);

        // Drawing text and fetching a picture make the look load its fonts and images, so that the
        // shutdown has real resources to release. A failure here shows up in the exit code.
        if (boundsWhere (snapshot (label), isDark).isEmpty()
             || ! EmbeddedResources::getPicture (EmbeddedResources::Picture::about).isValid())
            return 1;

        // Runs after JUCE has been shut down.
        std::atexit ([]
        {
            // The exit code is already settled when this runs, so the finding is reported as text
            // on stderr, using plain C output that does not rely on JUCE.
            if (TenvaroLookAndFeel::getInstanceWithoutCreating() != nullptr)
                std::fprintf (stderr, "%s\n", survivedShutdown);
        });

        std::printf ("%s\n", helperDone);
        return 0;
    });

    TEST (TenvaroLookAndFeelInstance, IsDeletedWhenJuceShutsDownWithoutLeaks)
    {
        // The child is this same test program, started with a switch that selects the helper
        // registered above.
        const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile);

        juce::ChildProcess child;
        // Both streams are captured because the helper's success text goes to stdout, while the
        // report of a surviving instance goes to stderr.
        ASSERT_TRUE (child.start (juce::StringArray { self.getFullPathName(),
                                                      ChildProcessHelper::switchFor ("look-and-feel-shutdown") },
                                  juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr));

        // Reading comes before waiting: a child whose output fills the pipe would block until
        // someone reads it and could not finish.
        const auto output = child.readAllProcessOutput();
        ASSERT_TRUE (child.waitForProcessToFinish (60000));

        EXPECT_EQ (child.getExitCode(), 0u) << output;
        // An exit code of 0 alone could come from a run that never reached the helper; this text
        // proves that its body ran to the end.
        EXPECT_TRUE (output.contains (helperDone)) << output;
        EXPECT_FALSE (output.contains ("JUCE Assertion failure")) << output;
        // JUCE's leak detector prints its findings as the process ends and leaves the exit code
        // alone, so the output has to be searched.
        EXPECT_FALSE (output.contains ("Leaked objects detected")) << output;
        EXPECT_FALSE (output.contains (survivedShutdown)) << output;
    }
}
