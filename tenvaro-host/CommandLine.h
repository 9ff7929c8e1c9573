#pragma once

#include <juce_core/juce_core.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

//==============================================================================
/** The options of one command: "--name value" pairs and "--flag" switches.

    Parsing checks the words against the names the command accepts, so a typo
    is an error rather than an option that is silently ignored, and refuses an
    option given twice.
*/
class CommandLine
{
public:
    /** Parses `words` (the arguments after the command's name). `valued` names
        the options that take a value, `flags` those that do not. On failure,
        `error` says which word was wrong.
    */
    static std::optional<CommandLine> parse (const std::vector<std::string>& words,
                                             const std::set<std::string>& valued,
                                             const std::set<std::string>& flags,
                                             std::string& error);

    /** For commands that take options only and write one file: parses like `parse`,
        then refuses any other word and a missing or empty "--out", naming
        `command` in the message.
    */
    static std::optional<CommandLine> parseWithOutput (const std::string& command,
                                                       const std::vector<std::string>& words,
                                                       const std::set<std::string>& valued,
                                                       const std::set<std::string>& flags,
                                                       std::string& error);

    bool has (const std::string& name) const;
    std::optional<std::string> value (const std::string& name) const;

    /** The files "-" stands for, as an input and as an output. */
    static constexpr const char* standardInput = "/dev/stdin";
    static constexpr const char* standardOutput = "/dev/stdout";

    /** An option's value as a file, relative to the current folder; "-" is
        `dash` where one is given.
    */
    std::optional<juce::File> fileValue (const std::string& name, const char* dash = nullptr) const;
    const std::vector<std::string>& positional() const noexcept    { return positionals; }

    /** Whether an option's value names standard input, which can be read only once. */
    bool readsStandardInput (const std::string& name) const;

private:
    std::map<std::string, std::string> values;
    std::set<std::string> setFlags;
    std::vector<std::string> positionals;
};
