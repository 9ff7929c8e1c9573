/*
 * Checks how a registry value is looked up when it can come from a values file or from a value
 * stored directly. Each case rebuilds both sources from nothing, and a default that no case stores
 * shows when neither source has the value.
 */
#include "registry/Registry.h"
#include "registry/RegistrySimulation.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace
{
    const std::string helpFile = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Tenvaro\\Tenvaro Dither\\Help_file";

    TEST (Registry, ReadsTheValuesFileThatInstallStepsWrite)
    {
        const auto file = testing::TempDir() + "registry-values.txt";

        // Empty contents mean that no file is written, and an empty stored string that nothing is
        // stored. In "tabs after the first" the first tab ends the key, so "\ta\tb" yields "a\tb".
        // "an empty value" expects "" and not the default, because the key is present.
        struct Case { const char* name; std::string contents; std::string stored; std::string expected; };
        const Case cases[] =
        {
            { "one value",              helpFile + "\t/opt/help.html\n", "", "/opt/help.html" },
            { "any case, CRLF",         "hkey_local_machine\\software\\TENVARO\\tenvaro dither\\HELP_FILE\t/x y.html\r\n", "", "/x y.html" },
            { "the last line wins",     helpFile + "\t/old.html\n" + helpFile + "\t/new.html\n", "", "/new.html" },
            { "tabs after the first",   helpFile + "\ta\tb\n", "", "a\tb" },
            { "an empty value",         helpFile + "\t\n", "", "" },
            { "no tab, other values",   helpFile + "\n" + "HKEY_LOCAL_MACHINE\\SOFTWARE\\Other\t/x\n", "", "(default)" },
            { "no file",                "", "", "(default)" },
            { "stored before the file", helpFile + "\t/file.html\n", "/stored.html", "/stored.html" },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            // The cases share one path, so the previous case's file must go or "no file" would
            // still find it.
            std::remove (file.c_str());

            if (! c.contents.empty())
                std::ofstream (file, std::ios::binary) << c.contents;

            RegistrySimulation::Reset();
            RegistrySimulation::UseValuesFile (file);

            if (! c.stored.empty())
                RegistrySimulation::SetValue (helpFile, c.stored);

            EXPECT_EQ (Registry::getValue (helpFile, "(default)"), c.expected);
        }

        // Reset forgets the file too.
        RegistrySimulation::Reset();
        EXPECT_EQ (Registry::getValue (helpFile, "(default)"), "(default)");
        std::remove (file.c_str());
    }
}
