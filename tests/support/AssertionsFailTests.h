#pragma once

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cstdio>

//==============================================================================
/** Turns JUCE's logged assertions into test failures; other messages go to stderr. */
struct AssertionsFailTests final : juce::Logger
{
    void logMessage (const juce::String& message) override
    {
        // Outside a test (in a child process helper) there is nothing to fail:
        // the message goes to the output, where the parent looks for it.
        if (message.startsWith ("JUCE Assertion failure") && ::testing::UnitTest::GetInstance()->current_test_info() != nullptr)
            ADD_FAILURE() << message;
        else
            std::fprintf (stderr, "%s\n", message.toRawUTF8());
    }
};
