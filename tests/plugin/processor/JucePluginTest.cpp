/*
 * Checks the audio processor through the calls a host makes: parameter names, texts and values,
 * block processing and fixed answers, together with the marks that tell engine and editor what
 * changed. The tests build fresh processors, drive them mostly through juce::AudioProcessor and
 * then inspect the plugin object behind that interface. A value from the host arrives as a
 * normalised float, is kept in engineSettings as a step or a flag, and is read back as a fraction.
 * Setting it also marks two indicators, one for the engine and one for the editor.
 */
#include "processor/JucePlugin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace
{
    // Host calls used here, such as getParameter and getParameterName, are deprecated in JUCE;
    // their warnings stay silenced up to the closing macro at the end of the namespace.
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")

    /** The processor as a host sees it: only through juce::AudioProcessor. */
    struct HostView
    {
        // Must stay declared before the reference below: members are initialised in order of
        // declaration, and that reference is bound to the object owned here.
        std::unique_ptr<juce::AudioProcessor> processor { createPluginFilter() };
        // A failed cast to a reference throws std::bad_cast, so a test cannot go on with a
        // processor of another type.
        JucePlugin& plugin = dynamic_cast<JucePlugin&> (*processor);
    };

    TEST (JucePlugin, FreshProcessorHasAllParametersOffAndEverythingPending)
    {
        HostView host;
        auto& p = *host.processor;

        EXPECT_EQ (p.getName(), "Tenvaro Dither");
        EXPECT_EQ (p.getNumParameters(), 5);

        for (int i = 0; i < 5; ++i)
        {
            EXPECT_EQ (p.getParameter (i), 0.0f);
            EXPECT_EQ (p.getParameterDefaultValue (i), 0.0f);
            EXPECT_EQ (host.plugin.A_Buf[(size_t) i], 0.0f);
            EXPECT_EQ (host.plugin.B_Buf[(size_t) i], 0.0f);
        }

        // 5 is one past the last parameter index and stands for more than one parameter, so a new
        // instance has everything marked for both engine and editor.
        EXPECT_EQ (host.plugin.getEditorChange(), 5);
        EXPECT_EQ (host.plugin.engineSettings.change.get(), 5);
    }

    TEST (JucePlugin, ParameterNamesAndTexts)
    {
        HostView host;
        auto& p = *host.processor;
        const char* names[] = { "Bypass", "Dither Type", "Noiseshaping Type", "Bitdepth", "AB" };

        for (int i = 0; i < 5; ++i)
            EXPECT_EQ (p.getParameterName (i), names[i]);

        EXPECT_EQ (p.getParameterName (5), "");
        EXPECT_EQ (p.getParameterName (-1), "");
        EXPECT_EQ (p.getParameterName (2, 8), "Noisesha");

        // Writing the field directly shows that the text comes from the stored step: 1 / 3 reads
        // 0.33 and 2 / 3 reads 0.67. Dither type has 2 as its top step, so step 1 reads 0.50.
        host.plugin.engineSettings.noiseShaping = 1;
        EXPECT_EQ (p.getParameterText (2), "0.33");
        host.plugin.engineSettings.noiseShaping = 2;
        EXPECT_EQ (p.getParameterText (2), "0.67");
        host.plugin.engineSettings.ditherType = 1;
        EXPECT_EQ (p.getParameterText (1), "0.50");
        host.plugin.engineSettings.bypass = true;
        EXPECT_EQ (p.getParameterText (0), "1.00");
        EXPECT_EQ (p.getParameterText (9), "0.00");
    }

    TEST (JucePlugin, SetParameterMapsNormalisedValuesToSteps)
    {
        struct Case { int index; float value; float expectedValue; };
        // The step is the value times the top step plus 0.5, cut towards zero. For noise shaping
        // 0.16 * 3 + 0.5 = 0.98 gives step 0, and 0.17 * 3 + 0.5 = 1.01 gives step 1. Reading
        // divides by the top step again, so dither type 2.0 becomes step 4 and comes back as 4 / 2
        // = 2.0.
        const Case cases[] =
        {
            { fxBypass,       0.5f,        0.0f },          // strictly above one half
            { fxBypass,       0.5000001f,  1.0f },
            { fxDitherType,   0.74f,       0.5f },          // 0.74 * 2 + 0.5 = 1.98: step 1
            { fxDitherType,   0.75f,       1.0f },          // step 2
            { fxNoiseShaping, 0.5f,        (float) (2 / 3.0) },
            { fxNoiseShaping, 0.16f,       0.0f },
            { fxNoiseShaping, 0.17f,       (float) (1 / 3.0) },
            { fxNoiseShaping, 1.0f,        1.0f },
            { fxBitDepth,     0.25f,       0.5f },
            { fxBitDepth,     0.24f,       0.0f },
            { fxEnaAB,        1.0f,        1.0f },
            // Not clamped: a value past the end gives a step past the table.
            { fxDitherType,   2.0f,        2.0f },
            { fxNoiseShaping, -1.0f,       (float) (-2 / 3.0) },     // trunc (-2.5) is -2
        };

        for (const auto& c : cases)
        {
            HostView host;
            host.processor->setParameter (c.index, c.value);
            EXPECT_EQ (host.processor->getParameter (c.index), c.expectedValue) << "index " << c.index << " value " << c.value;
        }
    }

    TEST (JucePlugin, NonFiniteAndHugeParameterValuesSaturateInsteadOfOverflowing)
    {
        const auto nan = std::numeric_limits<float>::quiet_NaN();
        const auto inf = std::numeric_limits<float>::infinity();

        struct Case { float value; int32_t step; };
        // Casting NaN or an out-of-range float to an integer is undefined in C++, so these need
        // settled results: NaN gives 0, the others stop at the int32_t limits. 1.0e30f is finite,
        // which tests overflow apart from infinity.
        const Case cases[] = { { nan, 0 }, { inf, std::numeric_limits<int32_t>::max() }, { 1.0e30f, std::numeric_limits<int32_t>::max() },
                               { -inf, std::numeric_limits<int32_t>::min() }, { -1.0e30f, std::numeric_limits<int32_t>::min() } };

        for (const auto& c : cases)
        {
            HostView host;
            host.processor->setParameter (fxBitDepth, c.value);
            EXPECT_EQ (host.plugin.engineSettings.bitDepth.load(), c.step) << c.value;
        }

        HostView host;
        // Any ordered comparison with NaN is false, so it does not count as above one half and
        // bypass stays off.
        host.processor->setParameter (fxBypass, nan);
        EXPECT_FALSE (host.plugin.engineSettings.bypass.load());
    }

    TEST (JucePlugin, ChangeIndicatorsRecordOneParameterOrSeveral)
    {
        HostView host;
        auto& plugin = host.plugin;
        // The order matters: syncEditorChange resets the editor's indicator only when the engine's
        // is already clear, so the reverse order would leave the editor's mark standing.
        const auto clearBoth = [&] { plugin.engineSettings.change.clear(); plugin.syncEditorChange(); };

        clearBoth();
        EXPECT_EQ (plugin.getEditorChange(), -1);

        host.processor->setParameter (fxNoiseShaping, 0.5f);
        EXPECT_EQ (plugin.engineSettings.change.get(), 2);
        EXPECT_EQ (plugin.getEditorChange(), 2);

        // Marking the same parameter twice keeps its index; a second, different parameter turns
        // the mark into 5.
        host.processor->setParameter (fxNoiseShaping, 1.0f);
        EXPECT_EQ (plugin.engineSettings.change.get(), 2);

        host.processor->setParameter (fxBypass, 1.0f);
        EXPECT_EQ (plugin.engineSettings.change.get(), 5);
        EXPECT_EQ (plugin.getEditorChange(), 5);

        // An unknown index changes no field but is still marked.
        clearBoth();
        host.processor->setParameter (7, 1.0f);
        EXPECT_EQ (plugin.engineSettings.change.get(), 7);
        EXPECT_EQ (plugin.getEditorChange(), 7);

        // Clearing the indicators does not touch the values: the two parameters set earlier still
        // read 1, and index 7 has altered none.
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ (host.processor->getParameter (i), i == fxBypass || i == fxNoiseShaping ? 1.0f : 0.0f);
    }

    TEST (JucePlugin, EditorIndicatorClearsOnlyOnceTheEngineHasTakenTheChange)
    {
        HostView host;
        auto& plugin = host.plugin;

        EXPECT_EQ (plugin.syncEditorChange(), 5);
        EXPECT_EQ (plugin.getEditorChange(), 5);

        plugin.engineSettings.change.clear();
        // The call returns the mark it found and clears it afterwards, so this one still gives 5
        // and the next gives -1.
        EXPECT_EQ (plugin.syncEditorChange(), 5);
        EXPECT_EQ (plugin.getEditorChange(), -1);
        EXPECT_EQ (plugin.syncEditorChange(), -1);
    }

    TEST (JucePlugin, ProcessBlockClearsOutputChannelsThatHaveNoInput)
    {
        HostView host;
        // Two inputs and four outputs leave channels 2 and 3 without an input.
        host.processor->setPlayConfigDetails (2, 4, 44100.0, 64);
        host.processor->prepareToPlay (44100.0, 64);

        for (const bool bypassed : { false, true })
        {
            juce::AudioSampleBuffer buffer (4, 64);

            // All four channels start at 0.25, so silence in the last two can come only from the
            // processor, on the normal and the bypassed path alike.
            for (int channel = 0; channel < 4; ++channel)
                juce::FloatVectorOperations::fill (buffer.getWritePointer (channel), 0.25f, 64);

            juce::MidiBuffer midi;

            if (bypassed)
                host.processor->processBlockBypassed (buffer, midi);
            else
                host.processor->processBlock (buffer, midi);

            EXPECT_EQ (buffer.getSample (0, 10), 0.25f);
            EXPECT_EQ (buffer.getSample (1, 10), 0.25f);
            EXPECT_EQ (buffer.getMagnitude (2, 0, 64), 0.0f);
            EXPECT_EQ (buffer.getMagnitude (3, 0, 64), 0.0f);
        }
    }

    TEST (JucePlugin, FixedAnswersToTheHost)
    {
        HostView host;
        auto& p = *host.processor;

        // Channel names count from one, while the index counts from zero.
        EXPECT_EQ (p.getInputChannelName (0), "1");
        EXPECT_EQ (p.getOutputChannelName (1), "2");
        EXPECT_TRUE (p.isInputChannelStereoPair (0));
        EXPECT_TRUE (p.isOutputChannelStereoPair (1));
        EXPECT_FALSE (host.plugin.silenceInProducesSilenceOut());
        EXPECT_EQ (p.getTailLengthSeconds(), 0.0);
        EXPECT_FALSE (p.acceptsMidi());
        EXPECT_FALSE (p.producesMidi());
        EXPECT_EQ (p.getNumPrograms(), 0);
        EXPECT_EQ (p.getCurrentProgram(), 0);
        EXPECT_EQ (p.getProgramName (0), "");
        EXPECT_EQ (p.getTotalNumInputChannels(), 2);
        EXPECT_EQ (p.getTotalNumOutputChannels(), 2);
    }

    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
}
