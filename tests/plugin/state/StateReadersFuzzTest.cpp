#include "processor/JucePlugin.h"
#include "state/DefaultsFile.h"
#include "state/StateBlob.h"

#include "MutationFuzzer.h"
#include "TemporaryHome.h"

#include <gtest/gtest.h>

namespace
{
    const std::filesystem::path corpusFolder = TENVARO_FUZZ_CORPUS;

    /** Wraps a fuzz target so that the first input that makes it fail is named in hex. */
    template <typename Target>
    auto reportingFirstFailure (Target target)
    {
        return [target] (std::string_view bytes)
        {
            const bool failedBefore = ::testing::Test::HasFailure();
            target (bytes);

            if (! failedBefore && ::testing::Test::HasFailure())
                ADD_FAILURE() << "with the input " << juce::String::toHexString (bytes.data(), (int) bytes.size(), 0);
        };
    }

    /** While it lives, JUCE's assertion that a tag matched only when case is
        ignored ("<PROPERTIEs>" for "<PROPERTIES>") is let pass: JUCE reads such a
        file, and asks only that code looking for a tag spells it as written.
        Every other assertion still fails the test.
    */
    struct TagCaseAssertionAllowed final : juce::Logger
    {
        TagCaseAssertionAllowed() : previous (juce::Logger::getCurrentLogger())   { juce::Logger::setCurrentLogger (this); }
        ~TagCaseAssertionAllowed() override                                        { juce::Logger::setCurrentLogger (previous); }

        void logMessage (const juce::String& message) override
        {
            if (message.startsWith ("JUCE Assertion failure") && ! message.endsWith ("juce_XmlElement.cpp:476"))
                ADD_FAILURE() << message;
        }

        juce::Logger* previous;
    };

    TEST (StateReadersFuzz, TheDefaultsFileReaderTakesAnyFile)
    {
        const TemporaryHome home;
        const TagCaseAssertionAllowed tagCase;
        const auto file = DefaultsFile::options().getDefaultFile();
        ASSERT_TRUE (file.getParentDirectory().createDirectory());

        MutationFuzzer::Options options;
        options.inputs = MutationFuzzer::inputsForThisBuild (3000);
        options.dictionary = { "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "<PROPERTIES>", "</PROPERTIES>", "<VALUE", "</VALUE>",
                               " name=\"", " val=\"", "/>", ">", "<", "\"", "'", "=", "<?", "?>", "<!--", "-->", "<![CDATA[", "]]>",
                               "&amp;", "&#", "&#x", ";", "<!DOCTYPE", "PROP", "zeTyc4KU5HB", "\xC3\xA9", "\xE2\x82\xAC" };

        long refused = 0;
        const auto result = MutationFuzzer::run (MutationFuzzer::loadCorpus (corpusFolder / "defaults"), reportingFirstFailure ([&] (std::string_view bytes)
        {
            ASSERT_TRUE (file.replaceWithData (bytes.data(), bytes.size()));
            DefaultsFile defaults (DefaultsFile::options());

            // A file that was refused leaves the object empty and without a file.
            if (defaults.getFile() == juce::File())
            {
                ++refused;
                EXPECT_EQ (defaults.getAllProperties().size(), 0);
            }

            defaults.readSteps ({});
        }), options);

        EXPECT_EQ (result.inputsRun, options.inputs);
        EXPECT_GT (refused, 0) << "the run reaches the refusing side";
        EXPECT_LT (refused, result.inputsRun) << "the run reaches the reading side";
    }

    TEST (StateReadersFuzz, TheStateReaderTakesAnyBlob)
    {
        const TemporaryHome home;
        JucePlugin plugin;

        MutationFuzzer::Options options;
        options.inputs = MutationFuzzer::inputsForThisBuild (100000);
        options.dictionary = { "VC2!", "<1413764178", "<?xml version=\"1.0\"?>", " fxBypass=\"", " fxDitherType=\"", " fxNoiseShaping=\"",
                               " fxBitDepth=\"", " fxEnaAB=\"", " A_Buf0=\"", " B_Buf3=\"", "\"", "'", "/>", ">", "</1413764178>",
                               "<!--", "-->", "<!DOCTYPE x>", "&#x", "&amp;", ";", "e-400", "e+400", "-", ".", "1e308", "nan" };

        long readable = 0;
        const auto result = MutationFuzzer::run (MutationFuzzer::loadCorpus (corpusFolder / "state"), reportingFirstFailure ([&] (std::string_view bytes)
        {
            readable += StateBlob::read (bytes.data(), (int) bytes.size()).has_value() ? 1 : 0;
            plugin.setStateInformation (bytes.data(), (int) bytes.size());

            // Whatever was applied, the state saved from it reads back.
            juce::MemoryBlock saved;
            plugin.getStateInformation (saved);
            EXPECT_TRUE (StateBlob::read (saved.getData(), (int) saved.getSize()).has_value());
        }), options);

        EXPECT_EQ (result.inputsRun, options.inputs);
        EXPECT_GT (readable, 0) << "the run reaches the applying side";
        EXPECT_LT (readable, result.inputsRun) << "the run reaches the refusing side";
    }
}
