#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

//==============================================================================
/** `tenvaro-host info MODULE`: loads a plug-in module file the way the host engine
    does, on the platform stand-ins, and prints what it answers through its exports
    and routine selectors.

    It plays two load sequences: the host engine's (the module registers its open
    and close procedures, the host opens it, reads the group's names, codes, types
    and capabilities, creates an instance of each type to read its controls (name,
    steps, default, value text) and chunks (id, name, size), deletes it again, and
    closes the module) and that of a host that calls in itself
    (WinPlugInOpen with a wrong and with the right key, then WinPlugInClose).
*/
class InfoCommand
{
public:
    struct Settings
    {
        std::string modulePath;
    };

    /** Reads the arguments after "info"; on a bad command line returns nothing and says why. */
    static std::optional<Settings> parse (const std::vector<std::string>& args, std::string& error);

    /** Prints the module's answers on `out`; answers 0, or 1 with a message on `err`
        when the module cannot be loaded, is no plug-in module, or fails to open.
    */
    static int run (const Settings& settings, std::ostream& out, std::ostream& err);

    static const char* usage();

    /** The usage line, then what the command prints. */
    static std::string help();

    /** Never: info reads modules through their exports, and a module brings its own JUCE. */
    static bool runsPlugInHere (const Settings&)    { return false; }

    /** Nor does info open any window. */
    static constexpr bool showsWindows = false;
};
