#include "CommandTestSupport.h"
#include "InfoCommand.h"

#include <gtest/gtest.h>


namespace
{
    CommandResult info (const std::vector<std::string>& args)
    {
        return runCommand<InfoCommand> (args);
    }

    TEST (InfoCommand, PrintsWhatTheModuleAnswersInBothLoadSequences)
    {
        const auto result = info ({ TENVARO_TEST_MODULE });
        const auto firstLineEnd = result.out.find ('\n');

        EXPECT_EQ (result.status, 0) << result.err;
        EXPECT_EQ (result.err, "");
        EXPECT_EQ (result.out.substr (0, firstLineEnd).rfind ("module: /", 0), 0u) << result.out;
        EXPECT_EQ (result.out.substr (firstLineEnd + 1),
                   "exports: NewPlugIn _PI_GetRoutineDescriptor WinPlugInOpen WinPlugInClose\n"
                   "selectors: 165 of 174 served\n"
                   "open (host engine, SetPlugInOpenAndCloseProcs): 0\n"
                   "group: \"Tenvaro Test Group\"\n"
                   "manufacturer: \"Tenvaro Test\"\n"
                   "type 1: 'tsta' product 'TSTA' manufacturer 'TNVR' \"Test Stereo\" inputs 2 outputs 2\n"
                   "  gestalts: 7 8 48\n"
                   "type 2: 'tstm' product 'TSTM' manufacturer 'TNVR' \"Test Mono\" inputs 1 outputs 1\n"
                   "  gestalts: 7\n"
                   "type 3: 'tstd' product 'TSTD' manufacturer 'TNVR' \"Test DSP\" inputs 2 outputs 2\n"
                   "  gestalts: 7 29\n"
                   "type 4: 'tstn' product 'TSTN' manufacturer 'TNVR' \"Test Native\" inputs 2 outputs 2\n"
                   "  gestalts: 7 29 32 48\n"
                   "type 5: 'tsns' product 'TSTN' manufacturer 'TNVR' \"Test Side Chain\" inputs 2 outputs 2\n"
                   "  gestalts: 5=3 7 29 32\n"
                   "close: 0\n"
                   "open (WinPlugInOpen 72): -1 (kStatus_Refused)\n"
                   "open (WinPlugInOpen 73): 0\n"
                   "close (WinPlugInClose): 0\n");
    }

    TEST (InfoCommand, AFileThatIsNoLoadableModuleIsAnError)
    {
        struct Case { std::string path; std::string message; };
        const Case cases[] =
        {
            { "/nonexistent/Module.dpm", "tenvaro-host: /nonexistent/Module.dpm: No such file or directory\n" },
            { TENVARO_STANDINS_LIBRARY,  "not a plug-in module: it has no export NewPlugIn\n" },
            { "/proc/self/status",       "cannot be loaded" },
        };

        for (const auto& c : cases)
        {
            const auto result = info ({ c.path });
            EXPECT_EQ (result.status, 1) << c.path;
            EXPECT_EQ (result.out, "") << c.path;
            EXPECT_NE (result.err.find (c.message), std::string::npos) << result.err;
        }
    }

    TEST (InfoCommand, NeedsExactlyOneModuleFile)
    {
        for (const auto& args : { std::vector<std::string> {}, { "a.dpm", "b.dpm" }, { "--verbose", "a.dpm" } })
        {
            const auto result = info (args);
            EXPECT_EQ (result.status, 2);
            EXPECT_FALSE (result.err.empty());
        }
    }
}
