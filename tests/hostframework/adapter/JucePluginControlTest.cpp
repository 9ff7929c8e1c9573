/*
 * Checks the adapter that presents one processor parameter to a host as a control with 32-bit
 * values. Names and value texts go out through caller-sized buffers, and typed text comes back as
 * a control value. The round-trip test joins both directions through two processors, and the last
 * test covers the fixed answers about the parameter.
 */
#include "adapter/JucePluginControl.h"
#include "TemporaryHome.h"

#include "abi/NormalisedControlValue.h"

#include "processor/JucePlugin.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
    // Members are built in declaration order and destroyed in reverse, so JUCE is running before
    // the processor exists and until after it is gone.
    class JucePluginControlTest : public ::testing::Test
    {
    protected:
        TemporaryHome home;
        juce::ScopedJuceInitialiser_GUI juce;
        JucePlugin processor;
        JucePluginControl noiseShaping { processor, fxNoiseShaping };
    };

    TEST_F (JucePluginControlTest, NamesAndTextsFitTheLengthTheHostGives)
    {
        const struct { int32_t maxLength; const char* name; } rows[] = {
            { 31, "Noiseshaping Type" }, { 12, "Noiseshaping" }, { 1, "N" }, { 0, "" } };

        for (const auto& row : rows)
        {
            char text[64];
            // The filler leaves no terminator in the buffer, so even the row of length 0 passes
            // only if one is written.
            std::fill (std::begin (text), std::end (text), 'x');
            noiseShaping.GetNameOfLength (text, row.maxLength, 0);
            EXPECT_STREQ (text, row.name) << row.maxLength;
        }

        // A negative length writes nothing, not even a terminator.
        char untouched[4] = "abc";
        noiseShaping.GetNameOfLength (untouched, -1, 0);
        EXPECT_STREQ (untouched, "abc");

        // The processor's text of its current value, whatever value is asked about.
        processor.setParameter (fxNoiseShaping, 1.0f);
        char value[16] {};
        noiseShaping.GetValueString (value, 15, INT32_MIN);
        EXPECT_STREQ (value, "1.00");
    }

    TEST_F (JucePluginControlTest, TypedTextIsReadAsANormalisedValue)
    {
        // The range 0 to 1 spans the whole of int32_t, so 0.5 lands on 0. Numbers outside it are
        // clamped, and text without a number reads as 0.0, hence INT32_MIN.
        const struct { const char* text; int32_t value; } rows[] = {
            { "0.5", 0 }, { "1", INT32_MAX }, { "0", INT32_MIN }, { "2.5", INT32_MAX }, { "-1", INT32_MIN },
            { "not a number", INT32_MIN }, { "", INT32_MIN } };

        for (const auto& row : rows)
            EXPECT_EQ (noiseShaping.ConvertStringToValue (row.text), row.value) << row.text;
    }

    /** The text a host shows for a control is the processor's number, not the step's
        name the editor shows: typed back into the host, it must select the same step
        again, which only a number read as a normalised value does.
    */
    TEST_F (JucePluginControlTest, TheTextAHostShowsSelectsTheSameStepWhenTypedBack)
    {
        JucePlugin typedInto;

        for (int index = fxBypass; index <= fxEnaAB; ++index)
        {
            const JucePluginControl shown { processor, index }, typed { typedInto, index };

            for (int step = 0; step < parameterTable[(size_t) index].numSteps; ++step)
            {
                processor.setParameter (index, valueForStep (index, step));
                char text[32] {};
                shown.GetValueString (text, 31, 0);
                // The text is rounded, so a third comes back from "0.33" as roughly 0.33; the
                // exact comparison below holds only because setParameter settles on the nearest
                // step.
                typedInto.setParameter (index, ControlValueToNormalised (typed.ConvertStringToValue (text)));

                EXPECT_EQ (typedInto.getParameter (index), processor.getParameter (index))
                    << parameterTable[(size_t) index].name << " step " << step << " shown as " << text;
            }
        }
    }

    TEST_F (JucePluginControlTest, TheControlDescribesItsParameter)
    {
        EXPECT_EQ (noiseShaping.GetId(), fxNoiseShaping + 1);
        EXPECT_EQ (noiseShaping.GetDefaultValue(), NormalisedToControlValue (0.0f));
        EXPECT_EQ (noiseShaping.GetValue(), noiseShaping.GetDefaultValue());
        EXPECT_TRUE (noiseShaping.IsContinuous());
        EXPECT_TRUE (noiseShaping.IsAutomatable());
        EXPECT_TRUE (noiseShaping.IsKeyValid ('q'));
        EXPECT_EQ (noiseShaping.GetOrientation(), 0);
        EXPECT_EQ (noiseShaping.GetExtraInfo(), 0);

        // The host's attempt is ignored: the default stays at normalised 0.0.
        noiseShaping.SetDefaultValue (12345);
        EXPECT_EQ (noiseShaping.GetDefaultValue(), INT32_MIN);
    }
}
