#include "state/BoundedFileReader.h"

#include "TestPlatform.h"
#include "WatchedChild.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
    constexpr size_t maxBytes = 100;

    std::string bytesOf (const juce::MemoryBlock& block)
    {
        return std::string (static_cast<const char*> (block.getData()), block.getSize());
    }

    /** Each read runs in a watched child: a reader that waits on a FIFO or reads
        /dev/zero to its end fails the test instead of hanging it or filling memory.
    */
    TEST (BoundedFileReader, ReadsOnlyRegularFilesUpToTheBound)
    {
        const struct Folder
        {
            juce::File root = juce::File::createTempFile ("reads");
            Folder()    { root.createDirectory(); }
            ~Folder()   { root.deleteRecursively(); }
        } holder;

        const auto& folder = holder.root;

        const auto file = [&] (const char* name) { return folder.getChildFile (name); };
        const std::string full (maxBytes, 'f');

        ASSERT_TRUE (file ("full").replaceWithData (full.data(), full.size()));
        ASSERT_TRUE (file ("over").replaceWithText (full + "o"));
        ASSERT_TRUE (file ("empty").create());
        ASSERT_TRUE (file ("folder").createDirectory());
        ASSERT_TRUE (TestPlatform::makeFifo (file ("fifo").getFullPathName().toStdString()));
        ASSERT_TRUE (file ("full").createSymbolicLink (file ("link to full"), false));
        ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (file ("link to zero"), false));

        struct Case { juce::File file; const char* expected; };
        const Case cases[] =
        {
            { file ("full"),            "full" },
            { file ("link to full"),    "full" },
            { file ("empty"),           "" },
            { file ("over"),            nullptr },
            { file ("missing"),         nullptr },
            { file ("folder"),          nullptr },
            { file ("fifo"),            nullptr },
            { juce::File ("/dev/zero"), nullptr },
            { file ("link to zero"),    nullptr },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.file.getFullPathName());
            const std::string expected = c.expected == nullptr ? "" : c.expected == std::string ("full") ? full : c.expected;

            // Exit 0: read as expected; 1: refused; 2: read, but other bytes.
            const auto outcome = WatchedChild::run ([&]
            {
                const auto data = BoundedFileReader::read (c.file, maxBytes);
                return ! data ? 1 : bytesOf (*data) == expected ? 0 : 2;
            });

            EXPECT_EQ (outcome, c.expected != nullptr ? "exit 0" : "exit 1");
        }
    }
}
