#include "processor/JucePlugin.h"
#include "state/DefaultsFile.h"

#include "TemporaryHome.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
    class DefaultsFileTest : public ::testing::Test
    {
    protected:
        TemporaryHome home;

        juce::File settingsFile() const
        {
            return juce::File (juce::String (home.path())).getChildFile ("Dither/Dither.settings");
        }

        /** The stored values, read as a separate properties file would. */
        juce::String stored (const char* key) const
        {
            juce::PropertiesFile file (DefaultsFile::options());
            return file.getValue (key, "missing");
        }

        void store (const char* key, const juce::String& value) const
        {
            juce::PropertiesFile file (DefaultsFile::options());
            file.setValue (key, value);
            ASSERT_TRUE (file.save());
        }
    };

    TEST_F (DefaultsFileTest, FirstRunWritesTheFourKeysAndStartsFromZero)
    {
        ASSERT_FALSE (settingsFile().exists());

        {
            JucePlugin plugin;
            EXPECT_EQ (plugin.getDefaultsFile()->getFile(), settingsFile());
            EXPECT_EQ (plugin.engineSettings.ditherType.load(), 0);
            EXPECT_EQ (plugin.engineSettings.noiseShaping.load(), 0);
            EXPECT_EQ (plugin.engineSettings.bitDepth.load(), 0);
        }

        ASSERT_TRUE (settingsFile().existsAsFile());
        EXPECT_EQ (stored (DefaultsFile::ditherTypeKey), "0");
        EXPECT_EQ (stored (DefaultsFile::noiseShapingKey), "0");
        EXPECT_EQ (stored (DefaultsFile::bitDepthKey), "0");
        EXPECT_EQ (stored (DefaultsFile::tooltipsKey), "1");
    }

    TEST_F (DefaultsFileTest, StoredDefaultsStartANewInstanceButNotItsSets)
    {
        store (DefaultsFile::ditherTypeKey, "2");
        store (DefaultsFile::noiseShapingKey, " 3 curves");
        store (DefaultsFile::bitDepthKey, "rubbish");

        JucePlugin plugin;
        EXPECT_EQ (plugin.engineSettings.ditherType.load(), 2);
        EXPECT_EQ (plugin.engineSettings.noiseShaping.load(), 3);
        EXPECT_EQ (plugin.engineSettings.bitDepth.load(), 0);

        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ (plugin.A_Buf[(size_t) i], 0.0f);
            EXPECT_EQ (plugin.B_Buf[(size_t) i], 0.0f);
        }
    }

    TEST_F (DefaultsFileTest, SaveAsDefaultsWritesAtOnceAndSurvivesOtherInstances)
    {
        auto first = std::make_unique<JucePlugin>();
        auto second = std::make_unique<JucePlugin>();

        first->engineSettings.ditherType = 1;
        first->engineSettings.noiseShaping = 2;
        first->engineSettings.bitDepth = 2;
        ASSERT_TRUE (first->saveAsDefaults());
        EXPECT_EQ (stored (DefaultsFile::ditherTypeKey), "1");

        // The other instance closing must not write back an older copy.
        second.reset();
        first.reset();

        EXPECT_EQ (stored (DefaultsFile::ditherTypeKey), "1");
        EXPECT_EQ (stored (DefaultsFile::noiseShapingKey), "2");
        EXPECT_EQ (stored (DefaultsFile::bitDepthKey), "2");

        JucePlugin third;
        EXPECT_EQ (third.engineSettings.ditherType.load(), 1);
        EXPECT_EQ (third.engineSettings.noiseShaping.load(), 2);
        EXPECT_EQ (third.engineSettings.bitDepth.load(), 2);
    }

    TEST_F (DefaultsFileTest, AnUnwritableFolderMakesSaveAsDefaultsFail)
    {
        // A file where the settings folder belongs: no one can create the folder.
        ASSERT_TRUE (juce::File (juce::String (home.path())).getChildFile ("Dither").replaceWithText ("in the way"));

        JucePlugin plugin;
        EXPECT_FALSE (plugin.saveAsDefaults());
    }

    TEST_F (DefaultsFileTest, AnUnreadableFileIsLeftAsItIs)
    {
        ASSERT_TRUE (settingsFile().getParentDirectory().createDirectory());
        ASSERT_TRUE (settingsFile().replaceWithText ("not a settings file"));

        {
            JucePlugin plugin;
            EXPECT_EQ (plugin.engineSettings.ditherType.load(), 0);
        }

        EXPECT_EQ (settingsFile().loadFileAsString(), "not a settings file");
    }
}
