#pragma once

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>

//==============================================================================
/** Code that a test runs in a child process of its own test binary, to watch what
    only a whole process shows (its shutdown, say). The binary's main runs the
    helper instead of the tests when it is started with `switchFor (name)`, inside
    the same JUCE environment the tests get; the helper's result is the exit code.

    @code
    const ChildProcessHelper shutdownHelper ("shutdown", [] { ...; return 0; });
    // in a test: start the binary with ChildProcessHelper::switchFor ("shutdown")
    @endcode
*/
class ChildProcessHelper
{
public:
    /** Registers `body` under `name`; declare one at namespace scope. */
    ChildProcessHelper (const std::string& name, std::function<int()> body)
    {
        helpers()[name] = std::move (body);
    }

    /** The command-line argument that makes the binary run the helper `name`. */
    static std::string switchFor (const std::string& name)
    {
        return prefix() + name;
    }

    /** The helper that the command line asks for, or nothing when it asks for none.
        A name that no helper has gives a helper that says so and fails.
    */
    static std::function<int()> requested (int argc, char** argv)
    {
        for (int i = 1; i < argc; ++i)
        {
            if (std::strncmp (argv[i], prefix().c_str(), prefix().size()) != 0)
                continue;

            const std::string name (argv[i] + prefix().size());
            const auto found = helpers().find (name);

            if (found != helpers().end())
                return found->second;

            return [name]
            {
                std::fprintf (stderr, "no child process helper is called \"%s\"\n", name.c_str());
                return 2;
            };
        }

        return {};
    }

private:
    static std::string prefix()     { return "--child-process-helper="; }

    static std::map<std::string, std::function<int()>>& helpers()
    {
        static std::map<std::string, std::function<int()>> registered;
        return registered;
    }
};
