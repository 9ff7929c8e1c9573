// The safe file writer on plain files, as every platform has them: these run on
// Linux and, under wine, on Windows, whose paths, renames, text mode and file
// identities differ from POSIX's.

#include "state/SafeFileWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
    struct Folder
    {
        juce::File root = juce::File::createTempFile ("safe-writer-files");

        Folder()    { root.createDirectory(); }
        ~Folder()   { root.deleteRecursively(); }

        /** A file in the folder, named with the platform's separators. */
        juce::File operator[] (const char* name) const    { return root.getChildFile (name); }

        juce::Array<juce::File> files() const
        {
            return root.findChildFiles (juce::File::findFiles, true, "*", juce::File::FollowSymlinks::no);
        }
    };

    std::string contentsOf (const juce::File& file)
    {
        juce::MemoryBlock data;
        file.loadFileAsData (data);
        return std::string (static_cast<const char*> (data.getData()), data.getSize());
    }

    //==============================================================================
    // A file that already stands at the path is replaced whole, every byte as it
    // was given: a file opened as text would gain a carriage return before each line
    // feed, and a rename that refuses to replace would keep the old file.
    TEST (SafeFileWriterFiles, ReplacesAnExistingFileWithExactlyTheBytesGiven)
    {
        Folder folder;
        const auto target = folder["sub"].getChildFile ("state.bin");
        ASSERT_TRUE (target.getParentDirectory().createDirectory());
        ASSERT_TRUE (target.replaceWithText ("an older, longer file that the new one replaces"));

        const std::string bytes ("\n\r\n\x1a\0 end\n", 10);
        ASSERT_TRUE (SafeFileWriter::replace (target, bytes.data(), bytes.size()));

        EXPECT_EQ (target.getSize(), (juce::int64) bytes.size());
        EXPECT_EQ (contentsOf (target), bytes);
        // The temporary file went where the target is, and took its place.
        EXPECT_EQ (folder.files(), juce::Array<juce::File> { target });
    }

    TEST (SafeFileWriterFiles, WritesItsTemporaryBesideTheTargetAndRemovesItUncommitted)
    {
        Folder folder;
        const auto target = folder["sub"].getChildFile ("out.wav");
        ASSERT_TRUE (target.getParentDirectory().createDirectory());

        {
            juce::String error;
            const auto writer = SafeFileWriter::open (target, error);
            ASSERT_NE (writer, nullptr) << error;
            ASSERT_TRUE (writer->write ("RIFF", 4));
            ASSERT_TRUE (writer->rewrite (0, "WAVE", 4));

            const auto files = folder.files();
            ASSERT_EQ (files.size(), 1);
            EXPECT_EQ (files[0].getParentDirectory(), target.getParentDirectory());
            EXPECT_FALSE (target.exists());
        }

        EXPECT_TRUE (folder.files().isEmpty());
    }

    // Two outputs of one render must never be one file; two files on one drive are
    // two, and so are files made and not made yet, while two spellings of one path
    // are one.
    TEST (SafeFileWriterFiles, TellsOneFileFromAnother)
    {
        Folder folder;
        ASSERT_TRUE (folder["a.wav"].replaceWithText ("a"));
        ASSERT_TRUE (folder["b.state"].replaceWithText ("b"));
        ASSERT_TRUE (folder["sub"].createDirectory());

        const auto path = [&] (const char* name) { return folder[name].getFullPathName(); };
        const auto separator = juce::File::getSeparatorString();

        struct Case { const char* label; juce::String first, second; bool same; };
        const Case cases[] =
        {
            { "two files",              path ("a.wav"), path ("b.state"),                               false },
            { "a file and a new one",   path ("a.wav"), path ("new.wav"),                               false },
            { "two new files",          path ("c.wav"), path ("d.wav"),                                 false },
            { "one file, two spellings", path ("a.wav"), path ("sub") + separator + ".." + separator + "a.wav", true },
            { "one new file, two spellings", path ("n.wav"), path ("sub") + separator + ".." + separator + "n.wav", true },
        };

        for (const auto& c : cases)
        {
            juce::String error;
            const auto first = SafeFileWriter::open (juce::File (c.first), error);
            const auto second = SafeFileWriter::open (juce::File (c.second), error);
            ASSERT_TRUE (first != nullptr && second != nullptr) << c.label << ": " << error;
            EXPECT_EQ (first->writesSameFileAs (*second), c.same) << c.label;
        }
    }
}
