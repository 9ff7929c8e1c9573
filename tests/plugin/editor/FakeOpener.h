#pragma once

#include "JuceTestEnvironment.h"

#include <juce_core/juce_core.h>

#include <cstdlib>

//==============================================================================
/** While it lives, $PATH holds only a folder of its own, in which a stand-in
    "xdg-open" writes the arguments it was given beside itself. The record is
    written whole and then moved into place (by the full path of mv, which $PATH
    no longer finds), so once it exists it is complete.
*/
class FakeOpener
{
public:
    FakeOpener()
    {
        folder.createDirectory();
        previousPath = juce::SystemStats::getEnvironmentVariable ("PATH", {});
        setenv ("PATH", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~FakeOpener()
    {
        setenv ("PATH", previousPath.toRawUTF8(), 1);
        folder.deleteRecursively();
    }

    void install (bool executable)
    {
        const auto opener = folder.getChildFile ("xdg-open");
        opener.replaceWithText ("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$0.partial\" && /bin/mv \"$0.partial\" \"$0.args\"\n",
                                false, false, "\n");
        opener.setExecutePermission (executable);
    }

    /** What the opener was given (the number of arguments, then each), once it
        has run; nothing if it never runs.
    */
    juce::StringArray argumentsSeen() const
    {
        if (! pumpMessagesUntil ([this] { return hasRun(); }))
            return {};

        return juce::StringArray::fromLines (record().loadFileAsString().trimEnd());
    }

    bool hasRun() const     { return record().exists(); }

    const juce::File folder = juce::File::createTempFile ("opener");

private:
    juce::File record() const   { return folder.getChildFile ("xdg-open.args"); }

    juce::String previousPath;
};
