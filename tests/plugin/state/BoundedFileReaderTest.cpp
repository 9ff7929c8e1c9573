/*
 * Checks which paths the bounded reader accepts and which reason it gives for refusing the others.
 * The test fills a temporary folder with files, links, a folder and a FIFO, then reads each listed
 * path in a child process. The child reports through its exit code, and the parent compares that
 * with the expected one. A last read allows streams and shows that the size bound still holds.
 */
#include "state/BoundedFileReader.h"

#include "TestPlatform.h"
#include "WatchedChild.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
    // The bound is inclusive: a file of 100 bytes is read, one of 101 is refused as too large.
    constexpr size_t maxBytes = 100;

    // Passing the size keeps zero bytes, at which a plain C string would end.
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
            // createTempFile only picks an unused name; the constructor makes the folder, and the
            // destructor removes it when the test returns early as well.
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
        // The object is the target of the link and the argument is the link to be made.
        ASSERT_TRUE (file ("full").createSymbolicLink (file ("link to full"), false));
        ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (file ("link to zero"), false));

        using Refusal = BoundedFileReader::Refusal;
        // A null expected text means refusal. The word "full" stands for the 100 bytes of that
        // file, and an empty text for a successful read of nothing.
        struct Case { juce::File file; const char* expected; Refusal refusal; };
        const Case cases[] =
        {
            { file ("full"),            "full", Refusal::none },
            { file ("link to full"),    "full", Refusal::none },
            { file ("empty"),           "",     Refusal::none },
            { file ("over"),            nullptr, Refusal::tooLarge },
            { file ("missing"),         nullptr, Refusal::missing },
            { file ("folder"),          nullptr, Refusal::folder },
            { file ("fifo"),            nullptr, Refusal::notReadableKind },
            { juce::File ("/dev/zero"), nullptr, Refusal::notReadableKind },
            { file ("link to zero"),    nullptr, Refusal::notReadableKind },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.file.getFullPathName());
            // Null is tested first, since comparing a null pointer with a std::string is
            // undefined.
            const std::string expected = c.expected == nullptr ? "" : c.expected == std::string ("full") ? full : c.expected;

            // Exit 0: read as expected; 2: read, but other bytes; 10 and up: refused, for the reason 10 + n.
            const auto outcome = WatchedChild::run ([&]
            {
                BoundedFileReader::Failure failure;
                const auto data = BoundedFileReader::read (c.file, maxBytes, BoundedFileReader::Source::regularFilesOnly, failure);
                return ! data ? 10 + (int) failure.refusal : bytesOf (*data) == expected ? 0 : 2;
            });

            EXPECT_EQ (outcome, c.expected != nullptr ? "exit 0" : "exit " + std::to_string (10 + (int) c.refusal));
        }

        // A stream that a user names is read, up to the bound: /dev/zero never ends.
        const auto endless = WatchedChild::run ([]
        {
            BoundedFileReader::Failure failure;
            const auto data = BoundedFileReader::read (juce::File ("/dev/zero"), maxBytes, BoundedFileReader::Source::streamsToo, failure);
            return data ? 1 : 10 + (int) failure.refusal;
        });

        // The same device was refused above for its kind; with streams allowed, it is the size
        // that stops it.
        EXPECT_EQ (endless, "exit " + std::to_string (10 + (int) Refusal::tooLarge));
    }
}
