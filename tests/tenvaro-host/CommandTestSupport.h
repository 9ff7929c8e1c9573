#pragma once

#include <juce_core/juce_core.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

//==============================================================================
/** A folder for one test's files, removed afterwards. */
struct Folder
{
    juce::File root = juce::File::createTempFile ("tenvaro-host");

    Folder()    { root.createDirectory(); }
    ~Folder()   { root.deleteRecursively(); }

    juce::File operator[] (const char* name) const    { return root.getChildFile (name); }
};

/** Writes to `copy` the module at `modulePath` cut to half its length, whose
    headers then describe pages the file lacks, which a loader would map; returns
    the copy's length.
*/
inline size_t writeTruncatedModule (const std::string& modulePath, const juce::File& copy)
{
    juce::MemoryBlock module;
    juce::File (std::filesystem::absolute (modulePath).string()).loadFileAsData (module);
    copy.replaceWithData (module.getData(), module.getSize() / 2);
    return module.getSize() / 2;
}

/** What a command gave back: its exit status and what it wrote. */
struct CommandResult
{
    int status;
    std::string out, err;
};

/** Runs a command as the executable does, from the words after its name: a command
    line it cannot parse gives status 2 and the parser's message.
*/
template <typename CommandType>
CommandResult runCommand (const std::vector<std::string>& args)
{
    std::string error;
    const auto settings = CommandType::parse (args, error);

    if (! settings)
        return { 2, {}, error };

    std::ostringstream out, err;
    const auto status = CommandType::run (*settings, out, err);
    return { status, out.str(), err.str() };
}
