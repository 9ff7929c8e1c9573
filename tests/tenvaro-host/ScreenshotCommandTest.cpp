/*
 * Checks the screenshot command by its exit status, its messages and the PNG it writes. A test
 * passes arguments to `screenshot`, asserts the status, then loads the picture from its own
 * `Folder` and probes pixels at fixed coordinates, so a change to the editor's layout or colours
 * has to be followed here. The tests expect status 2 for a bad command line, 1 for a run that
 * fails and 0 for one that succeeds. The ScreenshotCommandGuiTest suite asserts a display first,
 * while the other suite has to pass without one.
 */
#include "ScreenshotCommand.h"

#include "CommandTestSupport.h"
#include "JuceTestEnvironment.h"
#include "processor/JucePlugin.h"

#include <gtest/gtest.h>

namespace
{
    CommandResult screenshot (const std::vector<std::string>& args)
    {
        return runCommand<ScreenshotCommand> (args);
    }

    juce::Image readPng (const juce::File& file)
    {
        return juce::ImageFileFormat::loadFrom (file);
    }

    // Green is ignored, and the margin of 80 rules out greys and white, whose blue is no higher
    // than their red: white would need 255 > 335.
    bool isBlue (juce::Colour c)    { return c.getBlue() > c.getRed() + 80; }

    /** The number of pixels in `area` that are light (text on a button, a menu). */
    int lightPixels (const juce::Image& image, juce::Rectangle<int> area)
    {
        int count = 0;

        // `getBottom` and `getRight` lie one past the area, so { 112, 130, 60, 18 } covers x 112
        // to 171 and y 130 to 147.
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto c = image.getPixelAt (x, y);
                // Taking the darkest channel counts only near-white pixels: a pure blue has a
                // minimum of 0 and is left out, however bright it looks.
                count += juce::jmin (c.getRed(), c.getGreen(), c.getBlue()) > 200 ? 1 : 0;
            }

        return count;
    }

    //==============================================================================
    TEST (ScreenshotCommand, RejectsBadCommandLinesWithAClearMessage)
    {
        struct Case { std::vector<std::string> args; const char* message; };
        // The messages are compared whole. The third case gives `--menu` a valid value, so that
        // the clash with `--about` is what gets reported.
        const Case cases[] =
        {
            { {},                                               "screenshot needs --out FILE" },
            { { "--out", "a.png", "--menu", "help" },           "--menu takes settings|dither|shaping|bits, not help" },
            { { "--out", "a.png", "--menu", "bits", "--about" }, "--menu and --about cannot be shown at once" },
            { { "--out", "a.png", "extra" },                    "unexpected argument extra" },
            { { "--out", "a.png", "--zoom" },                   "unknown option --zoom" },
            { { "--out", "a.png", "--hosted", "--about" },
              "--hosted shows the window as the host opens it, without --menu, --about or --state-in" },
        };

        for (const auto& c : cases)
        {
            const auto result = screenshot (c.args);
            // EXPECT rather than ASSERT, so one failing case does not hide the results of those
            // after it.
            EXPECT_EQ (result.status, 2);
            EXPECT_EQ (result.err, c.message);
        }
    }

    TEST (ScreenshotCommand, TheEditorAloneNeedsNoDisplay)
    {
        Folder folder;
        const auto result = screenshot ({ "--out", folder["editor.png"].getFullPathName().toStdString() });

        ASSERT_EQ (result.status, 0) << result.err;
        EXPECT_NE (result.out.find ("(280 x 240)"), std::string::npos) << result.out;

        const auto image = readPng (folder["editor.png"]);
        ASSERT_EQ (image.getBounds(), juce::Rectangle<int> (0, 0, 280, 240));
        EXPECT_TRUE (isBlue (image.getPixelAt (114, 111)));   // the settings button
        EXPECT_EQ (image.getPixelAt (2, 0).getRed(), 0xF6);   // the top of the shaded background
    }

    TEST (ScreenshotCommand, AStoredStateShowsInThePicture)
    {
        Folder folder;

        {
            // The plug-in lives only in this block and is gone before either picture is taken; the
            // file alone carries its settings over.
            JucePlugin plugin;
            plugin.engineSettings.ditherType = 2;
            plugin.engineSettings.bypass = true;
            juce::MemoryBlock blob;
            plugin.getStateInformation (blob);
            ASSERT_TRUE (folder["session.state"].replaceWithData (blob.getData(), blob.getSize()));
        }

        const auto plain = screenshot ({ "--out", folder["plain.png"].getFullPathName().toStdString() });
        const auto stored = screenshot ({ "--out", folder["stored.png"].getFullPathName().toStdString(),
                                          "--state-in", folder["session.state"].getFullPathName().toStdString() });
        ASSERT_EQ (plain.status, 0) << plain.err;
        ASSERT_EQ (stored.status, 0) << stored.err;

        const auto before = readPng (folder["plain.png"]);
        const auto after = readPng (folder["stored.png"]);

        // Bypass turns red; the dither button shows other text; the settings button is unchanged.
        EXPECT_TRUE (isBlue (before.getPixelAt (114, 84)));
        EXPECT_FALSE (isBlue (after.getPixelAt (114, 84)));
        // Counting light pixels tells two texts apart without knowing the font or the wording.
        // This area lies 27 rows below the settings button's, the same step as from the bypass
        // probe at y 84 to the settings probe at y 111.
        EXPECT_NE (lightPixels (before, { 112, 130, 60, 18 }), lightPixels (after, { 112, 130, 60, 18 }));
        EXPECT_EQ (lightPixels (before, { 112, 103, 60, 18 }), lightPixels (after, { 112, 103, 60, 18 }));
    }

    TEST (ScreenshotCommand, FilesThatCannotBeUsedAreReported)
    {
        Folder folder;
        ASSERT_TRUE (folder["junk.state"].replaceWithText ("not a state"));

        const auto missing = screenshot ({ "--out", folder["a.png"].getFullPathName().toStdString(),
                                           "--state-in", folder["none.state"].getFullPathName().toStdString() });
        EXPECT_EQ (missing.status, 1);
        EXPECT_EQ (missing.err, "tenvaro-host: no such file: " + folder["none.state"].getFullPathName().toStdString() + "\n");
        // A state file that is missing stops the command before it leaves a picture behind.
        EXPECT_FALSE (folder["a.png"].exists());

        const auto junk = screenshot ({ "--out", folder["b.png"].getFullPathName().toStdString(),
                                        "--state-in", folder["junk.state"].getFullPathName().toStdString() });
        // Unlike a missing file, one with unusable content is no failure: the run ends with 0 and
        // only a warning on stderr.
        EXPECT_EQ (junk.status, 0);
        EXPECT_NE (junk.err.find ("holds no state of this plug-in; it was ignored"), std::string::npos) << junk.err;

        const auto unwritable = screenshot ({ "--out", folder["no/such/folder/c.png"].getFullPathName().toStdString() });
        EXPECT_EQ (unwritable.status, 1);
        EXPECT_NE (unwritable.err.find ("cannot write"), std::string::npos) << unwritable.err;
    }

    TEST (ScreenshotCommand, WindowsOfTheirOwnNeedADisplay)
    {
        // The executable itself, started without a display whether or not this
        // test process has one.
        Folder folder;
        juce::ChildProcess host;
        // `env -u DISPLAY` removes the variable for the child alone, so this process keeps its own
        // display for the GUI tests. Only stderr is captured.
        ASSERT_TRUE (host.start (juce::StringArray { "env", "-u", "DISPLAY", TENVARO_HOST_EXECUTABLE, "screenshot",
                                                     "--out", folder["menu.png"].getFullPathName(), "--menu", "settings" },
                                 juce::ChildProcess::wantStdErr));

        // Reads until the child closes its stderr, so the child cannot stall on a full pipe while
        // it is being waited for.
        const auto output = host.readAllProcessOutput();
        ASSERT_TRUE (host.waitForProcessToFinish (60000));   // the exit code is known only then
        EXPECT_EQ (host.getExitCode(), 1u);

        // A Debug build of JUCE names its version on stderr as it starts.
        const auto banner = juce::SystemStats::getJUCEVersion() + "\n";
        // The banner is cut off only where it opens the output, so the exact comparison holds in
        // both kinds of build and other stray text still fails it.
        const auto err = output.startsWith (banner) ? output.substring (banner.length()) : output;
        EXPECT_EQ (err, "tenvaro-host: menus and the about box need a display; run under xvfb-run -a\n");
        EXPECT_FALSE (folder["menu.png"].exists());
    }

    //==============================================================================
    TEST (ScreenshotCommandGuiTest, AnOpenMenuHangsBelowTheEditor)
    {
        ASSERT_TRUE (displayIsPresent());

        Folder folder;
        const auto result = screenshot ({ "--out", folder["menu.png"].getFullPathName().toStdString(), "--menu", "settings" });
        ASSERT_EQ (result.status, 0) << result.err;

        // The settings menu reaches below the editor's 240 rows.
        const auto image = readPng (folder["menu.png"]);
        // Must hold before the next check, which derives its area from the height: an image 300
        // high gives 55 rows, from 240 to 294, leaving out the bottom 5.
        ASSERT_GT (image.getHeight(), 240);
        EXPECT_GT (lightPixels (image, { 112, 240, 40, image.getHeight() - 245 }), 40 * 10);
    }

    TEST (ScreenshotCommandGuiTest, TheAboutBoxCoversTheEditor)
    {
        ASSERT_TRUE (displayIsPresent());

        Folder folder;
        const auto result = screenshot ({ "--out", folder["about.png"].getFullPathName().toStdString(), "--about" });
        ASSERT_EQ (result.status, 0) << result.err;

        const auto image = readPng (folder["about.png"]);
        // Both limits exceed the bare editor's 280 x 240, so a picture without the box fails.
        EXPECT_GE (image.getWidth(), 640);
        EXPECT_GE (image.getHeight(), 282);
    }

    TEST (ScreenshotCommandGuiTest, TheHostedViewShowsTheEditorInsideTheHostWindow)
    {
        ASSERT_TRUE (displayIsPresent());

        Folder folder;
        const auto hosted = screenshot ({ "--out", folder["hosted.png"].getFullPathName().toStdString(), "--hosted" });
        ASSERT_EQ (hosted.status, 0) << hosted.err;
        const auto plain = screenshot ({ "--out", folder["editor.png"].getFullPathName().toStdString() });
        ASSERT_EQ (plain.status, 0) << plain.err;

        const auto image = readPng (folder["hosted.png"]);
        const auto editor = readPng (folder["editor.png"]);
        ASSERT_EQ (image.getBounds(), juce::Rectangle<int> (0, 0, 320, 300));

        // The host's own colour beside the plug-in's window, which sits at the bottom left.
        EXPECT_EQ (image.getPixelAt (300, 150).getARGB(), 0xFF30343Cu);
        // With the editor 240 high this is 60: row 0 of the editor's picture is compared with row
        // 60 of the host's.
        const auto editorTop = 300 - editor.getHeight();
        int same = 0;

        for (int y = 0; y < editor.getHeight(); ++y)
            for (int x = 0; x < editor.getWidth(); ++x)
            {
                const auto a = image.getPixelAt (x, editorTop + y), b = editor.getPixelAt (x, y);
                // The three channel differences are summed: 7 + 8 + 8 = 23 still counts as the
                // same pixel, 8 + 8 + 8 = 24 does not.
                same += std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) + std::abs (a.getBlue() - b.getBlue()) < 24 ? 1 : 0;
            }

        // For 280 x 240 there are 67200 pixels and the limit is 63840, so at most 3359 may differ.
        EXPECT_GT (same, editor.getWidth() * editor.getHeight() * 95 / 100);
        EXPECT_TRUE (isBlue (image.getPixelAt (114, editorTop + 111)));   // the settings button
    }
}
