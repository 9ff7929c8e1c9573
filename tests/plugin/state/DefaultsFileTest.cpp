/*
 * Checks how the plugin's stored defaults are read, written and protected, using a temporary home
 * folder in place of the user's. Tests put a settings file there, or something else at its path,
 * construct a JucePlugin and look at the engine settings it starts with. They then read the path
 * again to see what was saved or left alone. Several instances share one file, so the tests also
 * cover what happens when they close in turn. Content that cannot be loaded must yield zero
 * settings and stay untouched on disk.
 */
#include "processor/JucePlugin.h"
#include "state/DefaultsFile.h"

#include "TemporaryHome.h"
#include "TestPlatform.h"
#include "WatchedChild.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <sys/stat.h>

namespace
{
    // GoogleTest makes a new fixture object for each test, so the home folder and the settings in
    // it are not carried from one test to the next.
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
            // A new object on each call reads from disk, so values that a plugin holds only in
            // memory do not show. The fallback "missing" differs from a stored "0", which tells an
            // absent key from a zero.
            juce::PropertiesFile file (DefaultsFile::options());
            return file.getValue (key, "missing");
        }

        void store (const char* key, const juce::String& value) const
        {
            juce::PropertiesFile file (DefaultsFile::options());
            file.setValue (key, value);
            // Saves at once instead of leaving it to the timer. A failure here is recorded but
            // returns from this helper only, not from the calling test.
            ASSERT_TRUE (file.save());
        }
    };

    TEST_F (DefaultsFileTest, OptionsAndKeysAreThoseThatStoredFilesHave)
    {
        const auto options = DefaultsFile::options();
        // Turns flags into text, so that one table of string pairs can hold all the facts.
        const auto text = [] (bool b) { return juce::String (b ? "true" : "false"); };

        // Existing files are found by folder, name and suffix, and their values by these exact,
        // case-sensitive keys. Changing one would cut users off from what they have stored, so the
        // literals are repeated here on purpose instead of being taken from the code under test.
        const std::pair<juce::String, juce::String> facts[] =
        {
            { options.applicationName, "Dither" },
            { options.folderName, "Dither" },
            { options.filenameSuffix, ".settings" },
            { options.osxLibrarySubFolder, "Application Support" },
            { text (options.commonToAllUsers), "false" },
            { text (options.ignoreCaseOfKeyNames), "false" },
            { text (options.doNotSave), "false" },
            { juce::String (options.millisecondsBeforeSaving), "3000" },
            { text (options.storageFormat == juce::PropertiesFile::storeAsXML), "true" },
            { text (options.processLock == nullptr), "true" },
            { options.getDefaultFile().getRelativePathFrom (juce::File (juce::String (home.path()))), "Dither/Dither.settings" },
            { DefaultsFile::ditherTypeKey, "zeTyc4KU5HB" },
            { DefaultsFile::noiseShapingKey, "WMFLWlN9u2G" },
            { DefaultsFile::bitDepthKey, "VgVZZ62N1QI" },
            { DefaultsFile::tooltipsKey, "Rj3PktA2kCQ" },
            { DefaultsFile::tooltipsShown, "1" },
            { DefaultsFile::tooltipsHidden, "0" },
        };

        for (const auto& [actual, expected] : facts)
            EXPECT_EQ (actual, expected);
    }

    TEST_F (DefaultsFileTest, FirstRunWritesTheFourKeysAndStartsFromZero)
    {
        // Without this, a file already present could pass for one written by the first run.
        ASSERT_FALSE (settingsFile().exists());

        {
            // The inner scope destroys the instance before the file is examined, so writes made on
            // closing are included.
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
        // Numbers are read leniently: leading space is skipped and reading stops at the first
        // character that is not a digit, so " 3 curves" gives 3, while "rubbish" has no digits and
        // gives 0.
        store (DefaultsFile::noiseShapingKey, " 3 curves");
        store (DefaultsFile::bitDepthKey, "rubbish");

        JucePlugin plugin;
        EXPECT_EQ (plugin.engineSettings.ditherType.load(), 2);
        EXPECT_EQ (plugin.engineSettings.noiseShaping.load(), 3);
        EXPECT_EQ (plugin.engineSettings.bitDepth.load(), 0);

        // The stored 2 and 3 reach the engine settings alone; both buffers still start at zero.
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ (plugin.A_Buf[(size_t) i], 0.0f);
            EXPECT_EQ (plugin.B_Buf[(size_t) i], 0.0f);
        }
    }

    TEST_F (DefaultsFileTest, SaveAsDefaultsWritesAtOnceAndSurvivesOtherInstances)
    {
        auto first = std::make_unique<JucePlugin>();
        // Created before the save, so this instance has loaded the older zeros.
        auto second = std::make_unique<JucePlugin>();

        first->engineSettings.ditherType = 1;
        first->engineSettings.noiseShaping = 2;
        first->engineSettings.bitDepth = 2;
        ASSERT_TRUE (first->saveAsDefaults());
        // Read while both instances are alive, which shows that the save did not wait for a
        // destructor.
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

        // Construction has to succeed even though nothing can be stored; the failure is reported
        // by the save.
        JucePlugin plugin;
        EXPECT_FALSE (plugin.saveAsDefaults());
    }

    TEST_F (DefaultsFileTest, AnUnreadableFileIsLeftAsItIs)
    {
        ASSERT_TRUE (settingsFile().getParentDirectory().createDirectory());
        ASSERT_TRUE (settingsFile().replaceWithText ("not a settings file"));

        {
            // The file is compared after this scope, so neither constructing nor destroying the
            // instance may rewrite it.
            JucePlugin plugin;
            EXPECT_EQ (plugin.engineSettings.ditherType.load(), 0);
        }

        EXPECT_EQ (settingsFile().loadFileAsString(), "not a settings file");
    }

    TEST_F (DefaultsFileTest, FilesThatJuceCannotReadSafelyAreLeftAloneAndTheInstanceStartsEmpty)
    {
        // The well-formed sample is also the source of the "cut short" case: dropping its last 8
        // characters leaves the text ending in "</PROP".
        const std::string written = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<PROPERTIES>\n"
                                    "  <VALUE name=\"zeTyc4KU5HB\" val=\"2\"/>\n</PROPERTIES>\n";

        struct Case { const char* name; std::string bytes; bool loaded; int ditherType; };
        const Case cases[] =
        {
            { "as JUCE writes it",       written, true, 2 },
            // These hung the constructor, or made JUCE read past the end of the text.
            { "21 bytes",                "<?" "?><PROPERTIEs><?" "?>\xC0", false, 0 },
            { "8 bytes",                 "<?<?xml\xFF", false, 0 },
            { "a value not UTF-8",       "<PROPERTIES><VALUE name=\"zeTyc4KU5HB\" val=\"2\xE2\x82\"/></PROPERTIES>", false, 0 },
            { "cut short",               written.substr (0, written.size() - 8), false, 0 },
            { "JUCE's binary format",    std::string ("PROP\1\0\0\0zeTyc4KU5HB\0" "2\0", 22), false, 0 },
            { "a document type",         "<!DOCTYPE P [<!ENTITY e SYSTEM \"/etc/hostname\">]><PROPERTIES>&e;</PROPERTIES>", false, 0 },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            ASSERT_TRUE (settingsFile().getParentDirectory().createDirectory());
            ASSERT_TRUE (settingsFile().replaceWithData (c.bytes.data(), c.bytes.size()));

            {
                JucePlugin plugin;
                EXPECT_EQ (plugin.engineSettings.ditherType.load(), c.ditherType);
                // An instance that could not load the file must not keep its path, since a later
                // save would then write over it.
                EXPECT_EQ (plugin.getDefaultsFile()->getFile() == settingsFile(), c.loaded);

                // Nothing this instance does writes over a file it could not read.
                plugin.getDefaultsFile()->setValue (DefaultsFile::tooltipsKey, DefaultsFile::tooltipsHidden);
                EXPECT_EQ (plugin.saveAsDefaults(), c.loaded);
            }

            juce::MemoryBlock onDisk;
            ASSERT_TRUE (settingsFile().loadFileAsData (onDisk));
            // The comparison works both ways: a loaded file must have changed, because the new
            // values were saved into it, and a refused one must be the same byte for byte.
            EXPECT_EQ (std::string (static_cast<const char*> (onDisk.getData()), onDisk.getSize()) == c.bytes, ! c.loaded);
        }
    }

    /** A FIFO waits for a writer when opened and /dev/zero never ends: neither is
        read (the first would block the constructor, the second exhaust memory).
        The instance starts from the built-in defaults, and what is at the path
        stays there. Each is first read in a watched child, so that a regression
        fails the test instead of hanging it.
    */
    TEST_F (DefaultsFileTest, OnlyARegularFileIsReadAndAnythingElseIsLeftInPlace)
    {
        namespace fs = std::filesystem;
        const auto path = settingsFile().getFullPathName().toStdString();

        // Each case pairs a way to put something at the settings path with a check that the very
        // same kind of thing is still there.
        struct Case { const char* name; std::function<bool()> make; std::function<bool()> isStillThere; };
        // symlink_status looks at the path itself without following it, so a link replaced by a
        // regular file would be noticed.
        const Case cases[] =
        {
            { "a FIFO",
              [&] { return TestPlatform::makeFifo (path); },
              [&] { return fs::is_fifo (fs::symlink_status (path)); } },
            { "a link to /dev/zero",
              [&] { return juce::File ("/dev/zero").createSymbolicLink (settingsFile(), false); },
              [&] { return fs::is_symlink (fs::symlink_status (path)) && fs::read_symlink (path) == "/dev/zero"; } },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            // Succeeds as well when the folder is left from the previous case.
            ASSERT_TRUE (settingsFile().getParentDirectory().createDirectory());
            ASSERT_TRUE (c.make());

            const auto outcome = WatchedChild::run ([]
            {
                DefaultsFile defaults (DefaultsFile::options());
                // An empty juce::File means that the object has no path to save to, and no
                // properties means that nothing was taken from the FIFO or device.
                return defaults.getFile() == juce::File() && defaults.getAllProperties().size() == 0 ? 0 : 1;
            });

            // The instance below would hang, or abort, as the child did.
            EXPECT_EQ (outcome, "exit 0");

            if (outcome == "exit 0")
            {
                JucePlugin plugin;
                EXPECT_EQ (plugin.engineSettings.ditherType.load(), 0);
                // Even the tooltips key, which a first run writes, is absent here: the built-in
                // defaults are not filled in as stored values.
                EXPECT_EQ (plugin.getDefaultsFile()->getValue (DefaultsFile::tooltipsKey, "missing"), "missing");
            }

            EXPECT_TRUE (c.isStillThere());
            // Removes the link or FIFO itself, not a link's target, and frees the path for the
            // next case.
            ASSERT_TRUE (fs::remove (path));
        }
    }
}
