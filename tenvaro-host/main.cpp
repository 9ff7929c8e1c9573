#include "HeadlessEnvironment.h"
#include "InfoCommand.h"
#include "MessagePrefix.h"
#include "RenderCommand.h"
#include "ScreenshotCommand.h"

#include <juce_events/juce_events.h>

#include "processor/ProductInfo.h"
#include "state/SafeFileWriter.h"

#include <algorithm>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace
{
    /** Exit status for a command line that could not be understood. */
    constexpr int usageError = 2;

    bool asksForHelp (const std::vector<std::string>& args)
    {
        return std::find (args.begin(), args.end(), "--help") != args.end() || (! args.empty() && args.front() == "-h");
    }

    template <typename CommandType>
    int runCommand (const std::vector<std::string>& args)
    {
        if (asksForHelp (args))
        {
            std::cout << CommandType::help();
            return 0;
        }

        std::string error;
        const auto settings = CommandType::parse (args, error);

        if (! settings)
        {
            std::cerr << messagePrefix << error << "\nusage: " << CommandType::usage();
            return usageError;
        }

        if constexpr (! CommandType::showsWindows)
            HeadlessEnvironment::keepDisplayAndFontsAway();

        // The plug-in's timers and asynchronous work need JUCE's message machinery,
        // which a real host provides; this thread plays the host's message thread.
        // Only a command that runs the plug-in's JUCE code in this process starts it:
        // a module brings its own.
        std::optional<juce::ScopedJuceInitialiser_GUI> juce;

        if (CommandType::runsPlugInHere (*settings))
            juce.emplace();

        return CommandType::run (*settings, std::cout, std::cerr);
    }

    struct Command
    {
        const char* name;
        int (*run) (const std::vector<std::string>&);
        const char* (*usage)();
        std::string (*help)();
    };

    const Command commands[] =
    {
        { "render",     runCommand<RenderCommand>,     RenderCommand::usage,     RenderCommand::help },
        { "screenshot", runCommand<ScreenshotCommand>, ScreenshotCommand::usage, ScreenshotCommand::help },
        { "info",       runCommand<InfoCommand>,       InfoCommand::usage,       InfoCommand::help },
    };

    void printUsage (std::ostream& out)
    {
        out << "usage:\n";

        for (const auto& command : commands)
            out << "  " << command.usage();

        out << "  tenvaro-host --help | --version\n";
    }

    /** Every command's help, the main one first. */
    void printHelp (std::ostream& out)
    {
        out << "tenvaro-host plays the Tenvaro Dither plug-in as its audio host does.\n";

        for (const auto& command : commands)
            out << "\n" << command.help();

        out << "\ntenvaro-host --version prints the plug-in's version.\n";
    }
}

int main (int argc, char** argv)
{
    std::vector<std::string> args (argv + 1, argv + argc);

    // An interrupted or oversized write leaves no temporary file behind.
    SafeFileWriter::removeTemporariesOnSignals();

    if (args.empty())
    {
        printUsage (std::cerr);
        return usageError;
    }

    if (args[0] == "--help" || args[0] == "-h")
    {
        printHelp (std::cout);
        return 0;
    }

    if (args[0] == "--version")
    {
        std::cout << "tenvaro-host (" << productName << " " << productVersion << ")\n";
        return 0;
    }

    for (const auto& command : commands)
        if (args[0] == command.name)
            return command.run ({ args.begin() + 1, args.end() });

    std::cerr << messagePrefix << "unknown command " << args[0] << "\n";
    printUsage (std::cerr);
    return usageError;
}
