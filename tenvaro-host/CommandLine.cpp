/*
 * Sorts the words after a command into flags, options with values and positional words, and
 * answers lookups from them. Parsing runs from left to right and stops at the first word it cannot
 * accept, setting the error text and returning nothing. The file lookups build on the plain value
 * lookup, so an option that was not given yields nothing there either.
 */
#include "CommandLine.h"

std::optional<CommandLine> CommandLine::parse (const std::vector<std::string>& words,
                                               const std::set<std::string>& valued,
                                               const std::set<std::string>& flags,
                                               std::string& error)
{
    CommandLine line;

    for (size_t i = 0; i < words.size(); ++i)
    {
        const auto& word = words[i];

        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the word begins with "--". A lone "-" therefore counts as positional.
        if (word.rfind ("--", 0) != 0)
        {
            line.positionals.push_back (word);
            continue;
        }

        const auto name = word.substr (2);

        // Given twice, an option would leave the user guessing which one counts.
        if (line.has (name))
        {
            error = "option " + word + " is given more than once";
            return std::nullopt;
        }

        if (flags.count (name) != 0)
        {
            line.setFlags.insert (name);
        }
        else if (valued.count (name) != 0)
        {
            if (i + 1 >= words.size())
            {
                error = "option " + word + " needs a value";
                return std::nullopt;
            }

            // The next word is taken as it stands, even if it begins with "--", and the increment
            // keeps the loop from reading it again as an option.
            line.values[name] = words[++i];
        }
        else
        {
            error = "unknown option " + word;
            return std::nullopt;
        }
    }

    return line;
}

std::optional<CommandLine> CommandLine::parseWithOutput (const std::string& command,
                                                         const std::vector<std::string>& words,
                                                         const std::set<std::string>& valued,
                                                         const std::set<std::string>& flags,
                                                         std::string& error)
{
    // Added to a copy, so a command need not list "out" among its own options.
    auto withOut = valued;
    withOut.insert ("out");
    auto line = parse (words, withOut, flags, error);

    if (! line)
        return std::nullopt;

    if (! line->positionals.empty())
    {
        error = "unexpected argument " + line->positionals.front();
        return std::nullopt;
    }

    // Folds a missing option and an empty value into one test.
    if (line->value ("out").value_or ("").empty())
    {
        error = command + " needs --out FILE";
        return std::nullopt;
    }

    return line;
}

bool CommandLine::has (const std::string& name) const
{
    return setFlags.count (name) != 0 || values.count (name) != 0;
}

// A flag has no value, so it yields nothing here even when has() is true.
std::optional<std::string> CommandLine::value (const std::string& name) const
{
    const auto found = values.find (name);
    return found != values.end() ? std::optional<std::string> (found->second) : std::nullopt;
}

std::optional<juce::File> CommandLine::fileValue (const std::string& name, const char* dash) const
{
    if (const auto path = value (name); path && *path == "-" && dash != nullptr)
        return juce::File (dash);

    // getChildFile returns an absolute path unchanged, so only relative ones depend on the current
    // folder.
    if (const auto path = value (name))
        return juce::File::getCurrentWorkingDirectory().getChildFile (*path);

    return std::nullopt;
}

bool CommandLine::readsStandardInput (const std::string& name) const
{
    // Compared as text with the value as typed; no path is resolved first.
    static const std::set<std::string> namesOfStandardInput { "-", standardInput, "/dev/fd/0", "/proc/self/fd/0" };
    const auto path = value (name);
    return path && namesOfStandardInput.count (*path) != 0;
}
