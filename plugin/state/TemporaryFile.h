#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>

//==============================================================================
/** The hidden file beside a target that SafeFileWriter writes before it puts
    the file in the target's place: its name, its making, and the removal of
    those that a writer could not remove because it was killed.

    A temporary's name is "." + the target's name + "." + eight hex digits +
    ".tmp", in the target's folder. Where that would pass the longest name the
    folder takes, the target's name is shortened in it, so that every name the
    system accepts can be written.

    A writer holds a lock on its temporary for as long as it has it open, so a
    temporary that nobody has locked was left by a process that ended without
    removing it: the next write to the same target removes it. The names are
    portable; making, locking and removing are the system's, in functions of
    their own.
*/
struct TemporaryFile
{
    /** The temporary's name (without folder) for a target called `targetName`,
        with the tag `tag`, at most `maxNameBytes` bytes of UTF-8 long.
    */
    static juce::String nameFor (const juce::String& targetName, uint32_t tag, size_t maxNameBytes);

    /** Whether `name` is the name of a temporary for `targetName`, whatever its tag. */
    static bool isNameFor (const juce::String& name, const juce::String& targetName, size_t maxNameBytes);

    /** Makes a new temporary beside the file at `target` (a full path), with the
        permissions any new file gets, opened for writing and locked; its path goes
        to `path`. Returns the descriptor, or -1 with errno set.
    */
    static int create (const juce::String& target, juce::String& path);

    /** Removes the temporaries of `target` (a full path) that no writer holds. */
    static void removeStale (const juce::String& target);

    /** The bytes a temporary's name adds to the target's: the dot before it and
        ".xxxxxxxx.tmp" after it.
    */
    static constexpr size_t addedBytes = 14;
};
