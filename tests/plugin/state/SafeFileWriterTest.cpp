/*
 * Runs the file writer on real files in a folder made for each test and looks at three things
 * afterwards: what the target holds, which kind of file and permissions it has, and whether a
 * temporary is left. A write opens a writer, hands it bytes and commits them; several tests stop
 * between those steps to see what an unfinished write leaves. Signals and the file-size limit
 * would end the test program itself, so those cases run in a forked child. The parent then judges
 * the child by its wait status and the folder by its contents.
 */
#include "state/SafeFileWriter.h"
#include "state/TemporaryFile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
    // Lives on the stack of a test, so the folder goes away even when an ASSERT returns early. A
    // forked child holds a copy of this object but must not run its destructor, which would delete
    // the folder the parent is still using.
    struct Folder
    {
        // createTempFile only picks a name that is not in use and makes nothing there, which is
        // why the constructor can create a folder under it.
        juce::File root = juce::File::createTempFile ("safe-writer");

        Folder()    { root.createDirectory(); }
        ~Folder()   { root.deleteRecursively(); }

        juce::File operator[] (const char* name) const    { return root.getChildFile (name); }
        std::string path (const char* name) const          { return (*this)[name].getFullPathName().toStdString(); }

        /** Files whose names mark them as a writer's temporaries. */
        int temporaries() const
        {
            // Hidden files are counted too, as they must be: the temporaries' names start with a
            // dot. Links are not followed, so a file is not counted a second time through one.
            return root.findChildFiles (juce::File::findFiles, true, "*.tmp", juce::File::FollowSymlinks::no).size();
        }
    };

    // Gives 0 when the path cannot be read. No S_IS... check accepts 0, so a file that has
    // vanished fails the expectation instead of passing by accident.
    mode_t modeOf (const std::string& path, bool followLink = true)
    {
        struct stat status {};
        return (followLink ? ::stat (path.c_str(), &status) : ::lstat (path.c_str(), &status)) == 0 ? status.st_mode : 0;
    }

    bool write (const juce::File& target, const std::string& text)
    {
        return SafeFileWriter::replace (target, text.data(), text.size());
    }

    //==============================================================================
    TEST (SafeFileWriter, RefusesWhatAFileWriteMustNotReplace)
    {
        Folder folder;
        folder["folder"].createDirectory();
        folder["protected"].replaceWithText ("kept");
        ::chmod (folder.path ("protected").c_str(), 0444);

        struct Case { const char* name; const char* reason; };
        const Case cases[] =
        {
            { "folder",              "it is a folder" },
            { "protected",           "it is write-protected" },
            { "no/such/folder/file", "No such file or directory" },
        };

        for (const auto& c : cases)
        {
            // Declared inside the loop, so a message left by the case before cannot satisfy this
            // one.
            juce::String error;
            EXPECT_EQ (SafeFileWriter::open (folder[c.name], error), nullptr) << c.name;
            // The whole message is compared, path included. For the last case the reason is the
            // system's own text for a missing folder, while the first two have wording of their
            // own.
            EXPECT_EQ (error, "cannot write " + folder[c.name].getFullPathName() + ": " + c.reason);
        }

        EXPECT_TRUE (S_ISDIR (modeOf (folder.path ("folder"))));
        EXPECT_EQ (folder["protected"].loadFileAsString(), "kept");
        // The mask drops the file type and keeps the permission bits: 0100444 & 07777 is 0444.
        EXPECT_EQ (modeOf (folder.path ("protected")) & 07777, 0444u);
        EXPECT_EQ (folder.temporaries(), 0);
    }

    TEST (SafeFileWriter, ReplacesTheFileALinkNamesKeepingItsPermissions)
    {
        Folder folder;
        folder["real"].replaceWithText ("old");
        ::chmod (folder.path ("real").c_str(), 0640);
        // The link holds the bare name "real", which the system resolves from the folder the link
        // is in.
        ASSERT_EQ (::symlink ("real", folder.path ("link").c_str()), 0);

        EXPECT_TRUE (write (folder["link"], "new"));

        // Needs lstat. With stat the mode would be that of the file behind the link, and a link
        // replaced by a regular file would not be told apart by its own type.
        EXPECT_TRUE (S_ISLNK (modeOf (folder.path ("link"), false)));
        EXPECT_EQ (folder["real"].loadFileAsString(), "new");
        EXPECT_EQ (modeOf (folder.path ("real")) & 07777, 0640u);
        EXPECT_EQ (folder.temporaries(), 0);

        // Two spellings of one file are one file, made or not.
        juce::String error;
        const auto one = SafeFileWriter::open (folder["real"], error);
        const auto other = SafeFileWriter::open (folder["link"], error);
        const auto notYet = SafeFileWriter::open (folder["sub/../new"], error);
        // Makes "sub" exist between the openings, so the same spelling is tried both while its
        // middle folder is missing and once it is there.
        ASSERT_TRUE (folder["sub"].createDirectory());
        const auto notYetEither = SafeFileWriter::open (folder["sub/../new"], error);
        const auto elsewhere = SafeFileWriter::open (folder["new"], error);
        // open gives null for a target it refuses, so the pointers used below are checked before
        // they are dereferenced.
        ASSERT_TRUE (one && other && notYetEither && elsewhere);
        EXPECT_TRUE (one->writesSameFileAs (*other));
        EXPECT_TRUE (notYetEither->writesSameFileAs (*elsewhere));
        // Guards against a comparison that calls any two writers the same.
        EXPECT_FALSE (one->writesSameFileAs (*elsewhere));
    }

    TEST (SafeFileWriter, WritesDevicesPipesAndStandardOutputWhereTheyAre)
    {
        Folder folder;
        EXPECT_TRUE (write (juce::File ("/dev/null"), "gone"));
        // A write that put a new file in the device's place would leave a regular file here.
        EXPECT_TRUE (S_ISCHR (modeOf ("/dev/null")));

        ASSERT_EQ (::mkfifo (folder.path ("pipe").c_str(), 0600), 0);
        juce::MemoryBlock piped;
        // Opening a pipe for writing waits until someone opens it for reading, so the reader needs
        // a thread of its own or the write below would never return. It reads until the writing
        // end is closed, and `piped` may be looked at only after the join.
        std::thread reader ([&] { juce::FileInputStream (folder["pipe"]).readIntoMemoryBlock (piped); });
        EXPECT_TRUE (write (folder["pipe"], "through"));
        reader.join();
        EXPECT_EQ (piped.toString(), "through");
        EXPECT_TRUE (S_ISFIFO (modeOf (folder.path ("pipe"))));

        // Standard output sent to a file, as "> file" or ">> file" does: the path
        // that names it adds to what the shell put there instead of replacing it.
        folder["out"].replaceWithText ("before ");
        // O_APPEND puts each write through this descriptor at the end of the file. Without it the
        // first one would start at offset 0, over "before ".
        const auto file = ::open (folder.path ("out").c_str(), O_WRONLY | O_APPEND);
        // Keeps the real standard output open under another number, as dup2 closes the old one
        // when it puts the file in its place.
        const auto saved = ::dup (STDOUT_FILENO);
        // Text still in the buffer would otherwise be flushed later, into the file that takes over
        // standard output.
        std::fflush (stdout);
        ::dup2 (file, STDOUT_FILENO);
        // Only stored here and checked once standard output is back, because a failure message
        // printed now would land in the file.
        const auto written = write (juce::File ("/dev/stdout"), "after");
        ::dup2 (saved, STDOUT_FILENO);
        ::close (saved);
        ::close (file);

        EXPECT_TRUE (written);
        EXPECT_EQ (folder["out"].loadFileAsString(), "before after");
        EXPECT_EQ (folder.temporaries(), 0);
    }

    /** Runs `body` in a child process; its end as a wait status. */
    template <typename Body>
    int inChild (Body body)
    {
        const auto child = ::fork();

        if (child == 0)
        {
            // If `body` returns, _exit ends the child at once without destructors or exit
            // handlers. The parent's Folder therefore survives, and test output buffered before
            // the fork is not printed twice.
            body();
            ::_exit (0);
        }

        // Zero reads as a normal exit with code 0. If the fork fails nothing fills it in, and that
        // value matches neither the signal nor the exit code 3 the callers expect.
        int status = 0;
        ::waitpid (child, &status, 0);
        return status;
    }

    TEST (SafeFileWriter, LeavesNoTemporaryFileWhenStoppedBySignalOrFileSizeLimit)
    {
        Folder folder;
        folder["target"].replaceWithText ("earlier");

        for (const auto signalNumber : { SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT })
        {
            const auto status = inChild ([&]
            {
                // A quit would otherwise leave a core file behind.
                const rlimit noCore { 0, 0 };
                ::setrlimit (RLIMIT_CORE, &noCore);
                // Comes before the writer is opened, so there is no moment at which a temporary
                // exists and the signals are not yet dealt with.
                SafeFileWriter::removeTemporariesOnSignals();
                juce::String error;
                const auto writer = SafeFileWriter::open (folder["target"], error);

                // Seven bytes are written and not committed, so the temporary is there when the
                // signal strikes. Should opening or writing fail, the child leaves with code 0 and
                // the check for a signal reports it.
                if (writer != nullptr && writer->write ("partial", 7))
                {
                    // abort ends the process even if a handler for SIGABRT returns, which a plain
                    // raise does not do.
                    if (signalNumber == SIGABRT)
                        std::abort();

                    ::raise (signalNumber);
                }
            });

            // The child has to die of the very signal it was sent. A handler that cleaned up and
            // then called exit would show as a normal end and fail here.
            EXPECT_TRUE (WIFSIGNALED (status) && WTERMSIG (status) == signalNumber) << strsignal (signalNumber) << ": " << status;
            EXPECT_EQ (folder.temporaries(), 0) << strsignal (signalNumber);
        }

        // Past the file-size limit the write fails, and is said to.
        const auto status = inChild ([&]
        {
            // Going over the limit raises SIGXFSZ, which kills a process by default. The child can
            // report code 3 only if it outlives that signal and sees the write fail.
            SafeFileWriter::removeTemporariesOnSignals();
            // Soft and hard limit are both 64 bytes, far below the 4096 written.
            rlimit small { 64, 64 };
            ::setrlimit (RLIMIT_FSIZE, &small);
            const std::string large (4096, 'x');
            auto said = false;

            {
                // The block ends the writer's life before _exit, which runs no destructors. The
                // temporary of the failed write must be gone by then, as the count below expects.
                juce::String error;
                const auto writer = SafeFileWriter::open (folder["target"], error);
                said = writer != nullptr && ! writer->write (large.data(), large.size())
                    && writer->writeError().endsWith ("File too large");
            }

            ::_exit (said ? 3 : 4);
        });

        // Code 3 differs from the 0 that inChild gives when a body simply returns, so it can only
        // mean that the failure was reported as expected.
        EXPECT_TRUE (WIFEXITED (status) && WEXITSTATUS (status) == 3) << status;
        EXPECT_EQ (folder.temporaries(), 0);
        // None of the six unfinished writes, five stopped by signals and one by the limit, may
        // touch the target.
        EXPECT_EQ (folder["target"].loadFileAsString(), "earlier");
    }

    TEST (SafeFileWriter, ASignalIgnoredAtTheStartStaysIgnoredAndTheWriteFinishes)
    {
        Folder folder;

        for (const auto signalNumber : { SIGHUP, SIGINT, SIGQUIT })
        {
            const auto status = inChild ([&]
            {
                // As nohup, or a shell starting a background job, leaves it.
                ::signal (signalNumber, SIG_IGN);
                // Must run after the signal is set to be ignored, since the test is about keeping
                // a setting that is already in place.
                SafeFileWriter::removeTemporariesOnSignals();
                juce::String error;
                // The signal is raised after this opening and before the first byte, when a writer
                // that no longer ignored it would lose its work.
                const auto writer = SafeFileWriter::open (folder["target"], error);
                ::raise (signalNumber);
                const auto done = writer != nullptr && writer->write ("whole", 5) && writer->commit (error);
                ::_exit (done ? 3 : 4);
            });

            EXPECT_TRUE (WIFEXITED (status) && WEXITSTATUS (status) == 3) << strsignal (signalNumber) << ": " << status;
            EXPECT_EQ (folder["target"].loadFileAsString(), "whole") << strsignal (signalNumber);
            // Each round starts without a target, so "whole" cannot be left over from the round
            // before.
            folder["target"].deleteFile();
        }
    }

    TEST (SafeFileWriter, TemporariesThatNoWriterHoldsAreRemovedByTheNextWriteToTheirTarget)
    {
        Folder folder;
        juce::String error;

        // A writer still at work, in the middle of its write.
        const auto working = SafeFileWriter::open (folder["target"], error);
        ASSERT_NE (working, nullptr) << error;
        // With exactly one temporary in the folder, index 0 of the search below is certain to be
        // the working writer's.
        ASSERT_EQ (folder.temporaries(), 1);
        const auto live = folder.root.findChildFiles (juce::File::findFiles, false, "*.tmp", juce::File::FollowSymlinks::no)[0];

        // Left by writers that were killed, and files that only look alike.
        const char* const left[] = { ".target.0123abcd.tmp", ".target.ffffffff.tmp" };
        // Each name misses the pattern in one respect: something after ".tmp", a "g" that is no
        // hex digit, seven digits instead of eight, another target, no leading dot.
        const char* const others[] = { ".target.0123abcd.tmp.keep", ".target.0123abcg.tmp", ".target.123abcd.tmp",
                                        ".other.0123abcd.tmp", "target.0123abcd.tmp" };

        for (const auto* name : left)
            folder[name].replaceWithText ("left");

        for (const auto* name : others)
            folder[name].replaceWithText ("someone else's");

        // A complete write to the same target, made while `working` is still open. It has to
        // remove the two left files and tell them from the live one, whose name has the same form.
        EXPECT_TRUE (write (folder["target"], "new"));

        EXPECT_EQ (folder["target"].loadFileAsString(), "new");
        EXPECT_TRUE (live.existsAsFile()) << "the working writer's temporary";

        for (const auto* name : left)
            EXPECT_FALSE (folder[name].exists()) << name;

        for (const auto* name : others)
            EXPECT_TRUE (folder[name].existsAsFile()) << name;

        // The first writer is still usable after the other write, and as it commits last its text
        // replaces "new".
        EXPECT_TRUE (working->write ("its own", 7));
        EXPECT_TRUE (working->commit (error)) << error;
        EXPECT_EQ (folder["target"].loadFileAsString(), "its own");
    }

    TEST (SafeFileWriter, WritesEveryNameTheFolderTakesWithATemporaryNameThatFits)
    {
        Folder folder;

        // The longest name a file may have, and one whose cut would fall inside a
        // character of two bytes.
        const std::string longest (255, 'n');
        // Grows to 127 characters of two bytes, 254 in all. A temporary's fixed parts are two
        // dots, eight digits and ".tmp", 14 bytes, which leaves 241 of 255 for the name. That is
        // an odd number, so a plain cut there would split a character.
        std::string wide;

        while (wide.size() < 254)
            wide += "\xc3\xa9";   // é

        for (const auto& name : { longest, wide, std::string ("short") })
        {
            // fromUTF8 is needed because juce::String takes a plain char pointer as ASCII, which
            // would garble the wide name.
            const auto target = folder.root.getChildFile (juce::String::fromUTF8 (name.c_str()));
            EXPECT_TRUE (write (target, "whole")) << name.size() << " bytes";
            EXPECT_EQ (target.loadFileAsString(), "whole") << name.size() << " bytes";

            const auto temporary = TemporaryFile::nameFor (target.getFileName(), 0x0123abcd, 255);
            EXPECT_LE (temporary.getNumBytesAsUTF8(), 255u) << name.size() << " bytes";
            EXPECT_TRUE (juce::CharPointer_UTF8::isValidString (temporary.toRawUTF8(), 1000));
            // A shortened name must still be recognised as belonging to its target, or temporaries
            // left beside long names could not be matched to it.
            EXPECT_TRUE (TemporaryFile::isNameFor (temporary, target.getFileName(), 255));
        }

        // The number is written in hex and filled with zeros to eight digits, so 0xabc becomes
        // 00000abc.
        EXPECT_EQ (TemporaryFile::nameFor ("short", 0xabc, 255), ".short.00000abc.tmp");
        EXPECT_EQ (folder.temporaries(), 0);
    }
}
