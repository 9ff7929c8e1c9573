#pragma once

#include "JuceTestEnvironment.h"

#include <juce_core/juce_core.h>

#include <cstdlib>

//==============================================================================
/** While it lives, $PATH holds only a folder of its own, in which a stand-in
    "xdg-open" writes the arguments it was given beside itself.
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
        opener.replaceWithText ("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$0.args\"\n", false, false, "\n");
        opener.setExecutePermission (executable);
    }

    /** What the opener was given (the number of arguments, then each), once it has run. */
    juce::StringArray argumentsSeen() const
    {
        const auto record = folder.getChildFile ("xdg-open.args");

        for (int i = 0; i < 200 && record.getSize() == 0; ++i)
            pumpMessages (10);

        return juce::StringArray::fromLines (record.loadFileAsString().trimEnd());
    }

    bool hasRun() const     { return folder.getChildFile ("xdg-open.args").exists(); }

    const juce::File folder = juce::File::createTempFile ("opener");

private:
    juce::String previousPath;
};
