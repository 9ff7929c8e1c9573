/*
 * Checks that opening a document hands its path unchanged to an opener program, and reports
 * failure when none can be used, with FakeOpener recording what arrives.
 */
#include "editor/DocumentOpener.h"

#include "FakeOpener.h"

#include <gtest/gtest.h>

namespace
{
    TEST (DocumentOpenerTest, ThePathReachesTheOpenerAsOneArgumentThatNoShellReads)
    {
        FakeOpener opener;
        opener.install (true);
        // A shell would run the $(...) part and create "pwned", split at the semicolon and spaces,
        // and expand the star.
        const auto document = opener.folder.getChildFile ("Dither Help $(touch pwned); 'x' `y` *.pdf");
        ASSERT_TRUE (document.create());

        ASSERT_TRUE (DocumentOpener::open (document));

        const auto arguments = opener.argumentsSeen();
        ASSERT_EQ (arguments.size(), 2) << arguments.joinIntoString ("|");
        EXPECT_EQ (arguments[0], "1");
        EXPECT_EQ (arguments[1], document.getFullPathName());
        EXPECT_FALSE (opener.folder.getChildFile ("pwned").exists());
    }

    TEST (DocumentOpenerTest, WithoutAnOpenerNothingStartsAndItSaysSo)
    {
        FakeOpener opener;
        const auto document = opener.folder.getChildFile ("Help.pdf");
        ASSERT_TRUE (document.create());

        EXPECT_FALSE (DocumentOpener::open (document));

        // Failure is expected both before any install and after install (false).
        opener.install (false);
        EXPECT_FALSE (DocumentOpener::open (document));
        EXPECT_FALSE (opener.hasRun());
    }
}
