/*
 * Runs the info command inside the test process and compares its whole report, or its error text
 * and status, with what is expected. The test module has a fully known report, so that is compared
 * to the letter, while the product module is checked for its identity, controls and chunks. Status
 * 1 stands for a module that cannot be used, status 2 for a command line that cannot be parsed.
 */
#include "CommandTestSupport.h"
#include "InfoCommand.h"
#include "RenderCommand.h"

#include <gtest/gtest.h>


namespace
{
    // Goes through parse and run as the executable does, so a parse error comes back as status 2
    // with its message in `err`.
    CommandResult info (const std::vector<std::string>& args)
    {
        return runCommand<InfoCommand> (args);
    }

    TEST (InfoCommand, PrintsWhatTheModuleAnswersInBothLoadSequences)
    {
        const auto result = info ({ TENVARO_TEST_MODULE });
        // The first line holds a path that differs between machines. It is split off here so that
        // everything after it can be compared exactly.
        const auto firstLineEnd = result.out.find ('\n');

        EXPECT_EQ (result.status, 0) << result.err;
        EXPECT_EQ (result.err, "");
        const std::string modulePrefix ("module: ");
        // rfind with position 0 can match at the start alone, which makes this a test for a
        // prefix.
        EXPECT_EQ (result.out.rfind (modulePrefix, 0), 0u) << result.out;
        EXPECT_TRUE (juce::File::isAbsolutePath (result.out.substr (modulePrefix.size(), firstLineEnd - modulePrefix.size()))) << result.out;
        // The report covers one module opened in two ways: through the host engine's sequence,
        // under which the types are listed, and through WinPlugInOpen, where 72 must be refused
        // and 73 accepted. A change to the test module's types, controls or chunks has to be
        // repeated in this text.
        EXPECT_EQ (result.out.substr (firstLineEnd + 1),
                   "exports: NewPlugIn _PI_GetRoutineDescriptor WinPlugInOpen WinPlugInClose\n"
                   "selectors: 165 of 174 served\n"
                   "open (host engine, SetPlugInOpenAndCloseProcs): 0\n"
                   "group: \"Tenvaro Test Group\"\n"
                   "manufacturer: \"Tenvaro Test\"\n"
                   "type 1: 'tsta' product 'TSTA' manufacturer 'TNVR' \"Test Stereo\" inputs 2 outputs 2\n"
                   "  gestalts: 7 (effect type) 8 48 (host block size)\n"
                   "  instance 1:\n"
                   "    control 1: -7126 (kStatus_NoSuchInstance)\n"
                   "type 2: 'tstm' product 'TSTM' manufacturer 'TNVR' \"Test Mono\" inputs 1 outputs 1\n"
                   "  gestalts: 7 (effect type)\n"
                   "  instance 1:\n"
                   "    control 1: -7126 (kStatus_NoSuchInstance)\n"
                   "type 3: 'tstd' product 'TSTD' manufacturer 'TNVR' \"Test DSP\" inputs 2 outputs 2\n"
                   "  gestalts: 7 (effect type) 29 (stem formats)\n"
                   "  instance 1:\n"
                   "    control 1: \"Bypass\" steps 2 default -2147483648 value \"Off\"\n"
                   "    control 2: \"Mode\" steps 5 default 0 value \"2\"\n"
                   "    chunk 1: 'elck' \"Complete Controls State\" size 72\n"
                   "    chunk 2: 'midi' \"MIDI Connection Data\" size 60\n"
                   "type 4: 'tstn' product 'TSTN' manufacturer 'TNVR' \"Test Native\" inputs 2 outputs 2\n"
                   "  gestalts: 7 (effect type) 29 (stem formats) 32 (sample rates) 48 (host block size)\n"
                   "  instance 1:\n"
                   "    control 1: \"Bypass\" steps 2 default -2147483648 value \"Off\"\n"
                   "type 5: 'tsns' product 'TSTN' manufacturer 'TNVR' \"Test Side Chain\" inputs 2 outputs 2\n"
                   "  gestalts: 5 (side-chain port)=3 7 (effect type) 29 (stem formats) 32 (sample rates)\n"
                   "  instance 1:\n"
                   "    control 1: \"Bypass\" steps 2 default -2147483648 value \"Off\"\n"
                   "close: 0\n"
                   "open (WinPlugInOpen 72, not the host's key): refused, as it should be (-1 (kStatus_Refused))\n"
                   "open (WinPlugInOpen 73): 0\n"
                   "close (WinPlugInClose): 0\n");
    }

    // Looks for the identity lines anywhere in the report, then compares the instance section as a
    // whole, so an added, lost or reordered control or chunk fails the test.
    TEST (InfoCommand, TheProductModuleShowsItsIdentityControlsAndChunks)
    {
        const auto result = info ({ RenderCommand::defaultModulePath() });
        EXPECT_EQ (result.status, 0) << result.err;

        const auto instance = result.out.find ("  instance 1:\n");
        // Ends the test if the section is missing, since `instance` is used as a position in
        // substr below.
        ASSERT_NE (instance, std::string::npos) << result.out;
        EXPECT_NE (result.out.find ("group: \"Tenvaro Dither\"\nmanufacturer: \"Tenvaro\"\n"
                                    "type 1: 'jcaa' product 'TDTR' manufacturer 'TNVR' \"Tenvaro Dither\" inputs 2 outputs 2\n"
                                    "  gestalts: 7 (effect type) 8 14 21 (category)=256 29 (stem formats) 32 (sample rates)=6 48 (host block size)\n"), std::string::npos) << result.out;
        // Cuts from the instance heading up to the close line, by position and length.
        EXPECT_EQ (result.out.substr (instance, result.out.find ("close: 0\n") - instance),
                   "  instance 1:\n"
                   "    control 1: \"Master Bypass\" steps 2 default -2147483648 value \"Off\"\n"
                   "    control 2: \"Bypass\" steps 2147483647 default -2147483648 value \"0.00\"\n"
                   "    control 3: \"Dither Type\" steps 2147483647 default -2147483648 value \"0.00\"\n"
                   "    control 4: \"Noiseshaping Type\" steps 2147483647 default -2147483648 value \"0.00\"\n"
                   "    control 5: \"Bitdepth\" steps 2147483647 default -2147483648 value \"0.00\"\n"
                   "    control 6: \"AB\" steps 2147483647 default -2147483648 value \"0.00\"\n"
                   "    chunk 1: 'elck' \"Complete Controls State\" size 60\n"
                   "    chunk 2: 'midi' \"MIDI Connection Data\" size 60\n"
                   "    chunk 3: 'juce' \"Juce Audio Plugin Data\" size 242\n");
    }

    // Four kinds of unusable file, all with status 1 and nothing on standard output: a missing
    // path, a library without the needed export, a text file and a module cut in half.
    TEST (InfoCommand, AFileThatIsNoLoadableModuleIsAnError)
    {
        Folder folder;
        const auto truncated = folder["truncated.dpm"];
        // The returned length goes into the expected message, which states how many bytes the cut
        // file has.
        const auto truncatedSize = writeTruncatedModule (RenderCommand::defaultModulePath(), truncated);
        const auto truncatedPath = truncated.getFullPathName().toStdString();
        const auto notAModule = folder["text.dpm"].getFullPathName().toStdString();
        const auto missing = folder["nonexistent"].getChildFile ("Module.dpm").getFullPathName().toStdString();
        ASSERT_TRUE (folder["text.dpm"].replaceWithText ("no module but a text file of some length"));

        struct Case { std::string path; std::string message; };
        const Case cases[] =
        {
            { missing,                   "tenvaro-host: " + missing + ": No such file or directory\n" },
            { TENVARO_STANDINS_LIBRARY,  "not a plug-in module: it has no export NewPlugIn\n" },
            { notAModule,                "cannot be loaded" },
            { truncatedPath,             truncatedPath + ": the file is truncated (" + std::to_string (truncatedSize) + " bytes" },
        };

        for (const auto& c : cases)
        {
            const auto result = info ({ c.path });
            EXPECT_EQ (result.status, 1) << c.path;
            EXPECT_EQ (result.out, "") << c.path;
            // A search rather than an exact comparison, because some of the messages are given
            // only in part, such as "cannot be loaded".
            EXPECT_NE (result.err.find (c.message), std::string::npos) << result.err;
        }
    }

    TEST (InfoCommand, NeedsExactlyOneModuleFile)
    {
        // No file, two files, and an option in front of a file. The first element names its type,
        // which the brace lists after it then take.
        for (const auto& args : { std::vector<std::string> {}, { "a.dpm", "b.dpm" }, { "--verbose", "a.dpm" } })
        {
            const auto result = info (args);
            EXPECT_EQ (result.status, 2);
            EXPECT_FALSE (result.err.empty());
        }
    }
}
