#include "editor/DocumentOpener.h"

#include "JuceTestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
    /** $PATH holds only a folder of our own while it lives, in which a stand-in
        "xdg-open" writes the arguments it was given beside itself.
    */
    class DocumentOpenerTest : public ::testing::Test
    {
    protected:
        DocumentOpenerTest()
        {
            folder.createDirectory();
            previousPath = juce::SystemStats::getEnvironmentVariable ("PATH", {});
            setenv ("PATH", folder.getFullPathName().toRawUTF8(), 1);
        }

        ~DocumentOpenerTest() override
        {
            setenv ("PATH", previousPath.toRawUTF8(), 1);
            folder.deleteRecursively();
        }

        void installOpener (bool executable)
        {
            const auto opener = folder.getChildFile ("xdg-open");
            opener.replaceWithText ("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$0.args\"\n", false, false, "\n");
            opener.setExecutePermission (executable);
        }

        /** What the opener was given, once it has run. */
        juce::StringArray argumentsSeen()
        {
            const auto record = folder.getChildFile ("xdg-open.args");

            for (int i = 0; i < 200 && record.getSize() == 0; ++i)
                pumpMessages (10);

            return juce::StringArray::fromLines (record.loadFileAsString().trimEnd());
        }

        juce::File folder = juce::File::createTempFile ("opener");
        juce::String previousPath;
    };

    TEST_F (DocumentOpenerTest, ThePathReachesTheOpenerAsOneArgumentThatNoShellReads)
    {
        installOpener (true);
        const auto document = folder.getChildFile ("Dither Help $(touch pwned); 'x' `y` *.pdf");
        ASSERT_TRUE (document.create());

        ASSERT_TRUE (DocumentOpener::open (document));

        const auto arguments = argumentsSeen();
        ASSERT_EQ (arguments.size(), 2) << arguments.joinIntoString ("|");
        EXPECT_EQ (arguments[0], "1");
        EXPECT_EQ (arguments[1], document.getFullPathName());
        EXPECT_FALSE (folder.getChildFile ("pwned").exists());
    }

    TEST_F (DocumentOpenerTest, WithoutAnOpenerNothingStartsAndItSaysSo)
    {
        const auto document = folder.getChildFile ("Help.pdf");
        ASSERT_TRUE (document.create());

        EXPECT_FALSE (DocumentOpener::open (document));

        installOpener (false);
        EXPECT_FALSE (DocumentOpener::open (document));
        EXPECT_FALSE (folder.getChildFile ("xdg-open.args").exists());
    }
}
