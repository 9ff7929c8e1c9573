/*
 * Tests the settings menu without opening any window. Entries are read from create(), and a choice
 * is made by passing its id to handleResult(), which then either asks the Dialogs interface for
 * something or changes the defaults file. FakeDialogs implements that interface and records the
 * requests. The registry simulation and the defaults file outlive a single test, so the fixture
 * resets the one and clears the tooltip key in the other before each test.
 */
#include "editor/SettingsMenu.h"

#include "EditorTestSupport.h"
#include "registry/RegistrySimulation.h"

#include <gtest/gtest.h>

namespace
{
    //==============================================================================
    /** Records what the menu asks to be opened, in place of the modal windows. */
    struct FakeDialogs final : SettingsMenu::Dialogs
    {
        struct Message
        {
            juce::MessageBoxIconType icon;
            juce::String title, text;
        };

        void loadSettings() override    { calls.add ("load"); }
        void saveSettings() override    { calls.add ("save"); }
        void showAbout() override       { calls.add ("about"); }

        void showMessage (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& text) override
        {
            calls.add ("message");
            messages.push_back ({ icon, title, text });
        }

        // The request is recorded before the answer is given, so an attempt that fails still
        // appears in the calls.
        bool openDocument (const juce::File& document) override
        {
            calls.add ("open " + document.getFullPathName());
            return openerWorks;
        }

        bool openerWorks = true;
        // Holds the requests in the order they came. A message leaves just the word "message"
        // here; its icon and texts are in the list below.
        juce::StringArray calls;
        std::vector<Message> messages;
    };

    // The last part is the name of the value, the rest is the key. The same text starts a line of
    // the values file, followed by a tab and the path.
    const char* const helpFileValuePath = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Tenvaro\\Tenvaro Dither\\Help_file";

    class SettingsMenuTest : public ::testing::Test
    {
    protected:
        SettingsMenuTest()
        {
            RegistrySimulation::Reset();
            // The key is stored on disk, so a choice made by an earlier test would otherwise still
            // apply. Without it the menu behaves as for a new user.
            plugin.getDefaultsFile()->removeValue (DefaultsFile::tooltipsKey);
        }

        ~SettingsMenuTest() override
        {
            RegistrySimulation::Reset();
        }

        juce::String tooltipsKeyValue() const
        {
            // The fallback tells a missing key from one that holds an empty text.
            return plugin.getDefaultsFile()->getValue (DefaultsFile::tooltipsKey, "(none)");
        }

        JucePlugin plugin;
        FakeDialogs dialogs;
        // Built from the two members above, so it has to be declared after them.
        SettingsMenu menu { plugin, dialogs };
    };

    //==============================================================================
    TEST_F (SettingsMenuTest, ItemsInOrderWithSeparatorsAndTheTooltipTick)
    {
        const struct { const char* stored; bool ticked; } cases[] =
        {
            { nullptr, true },     // a new user sees tips
            { "1",     true },
            { "0",     false },
            { "yes",   false },    // only "1" means on
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.stored != nullptr ? c.stored : "(none)");

            if (c.stored != nullptr)
                plugin.getDefaultsFile()->setValue (DefaultsFile::tooltipsKey, c.stored);
            else
                plugin.getDefaultsFile()->removeValue (DefaultsFile::tooltipsKey);

            // The ids are written as numbers, so renumbering the menu's constants fails here. The
            // order matters elsewhere too: JuceEditorGuiTest reaches "About" by pressing Down five
            // times.
            const std::vector<MenuEntry> expected
            {
                item (1, "Load"),
                item (2, "Save"),
                separator(),
                item (3, "Save as Default"),
                separator(),
                item (4, "Help"),
                item (5, "About"),
                separator(),
                item (6, "Show tooltips", c.ticked),
            };

            // The menu is created anew for each case, because the tick is worked out from the
            // value stored at that moment.
            EXPECT_EQ (entriesOf (menu.create()), expected);
            EXPECT_EQ (SettingsMenu::areTooltipsShown (plugin), c.ticked);
        }
    }

    TEST_F (SettingsMenuTest, LoadSaveAndAboutOpenTheirDialogsAndADismissedMenuNothing)
    {
        RecordingListener host (plugin);

        // 0 is what a JUCE popup menu returns when it is dismissed without a choice; 99 and -1
        // belong to no item.
        for (auto id : { 0, 99, -1 })
            menu.handleResult (id);

        EXPECT_TRUE (dialogs.calls.isEmpty());

        menu.handleResult (SettingsMenu::loadId);
        menu.handleResult (SettingsMenu::saveId);
        menu.handleResult (SettingsMenu::aboutId);

        EXPECT_EQ (dialogs.calls, juce::StringArray ({ "load", "save", "about" }));
        EXPECT_TRUE (host.changes.empty());
    }

    TEST_F (SettingsMenuTest, SaveAsDefaultStoresTheThreeStepsAtOnceAndSaysSo)
    {
        // Three different steps, so that two keys swapped while saving would show.
        plugin.engineSettings.ditherType = 2;
        plugin.engineSettings.noiseShaping = 3;
        plugin.engineSettings.bitDepth = 1;

        menu.handleResult (SettingsMenu::saveAsDefaultId);

        // ASSERT rather than EXPECT, because the next lines index the first message and an empty
        // vector has none.
        ASSERT_EQ (dialogs.messages.size(), 1u);
        EXPECT_EQ (dialogs.messages[0].icon, juce::MessageBoxIconType::InfoIcon);
        EXPECT_EQ (dialogs.messages[0].title, "Tenvaro Dither");
        EXPECT_EQ (dialogs.messages[0].text, "Dither settings have been saved as default.");

        // Already on disk, not 3 seconds later.
        juce::PropertiesFile onDisk (DefaultsFile::options());
        // This second object loads the file itself, so values held only in the plug-in's memory
        // would be missing from it. What is stored is the step number as text, not the host's 0 to
        // 1 value.
        EXPECT_EQ (onDisk.getValue (DefaultsFile::ditherTypeKey), "2");
        EXPECT_EQ (onDisk.getValue (DefaultsFile::noiseShapingKey), "3");
        EXPECT_EQ (onDisk.getValue (DefaultsFile::bitDepthKey), "1");
    }

    TEST_F (SettingsMenuTest, ShowTooltipsSwitchesTheStoredChoiceBothWays)
    {
        // Counts the callbacks: one is due for each choice of the item, whichever way it switches.
        int changes = 0;
        menu.onTooltipsChanged = [&] { ++changes; };

        plugin.getDefaultsFile()->setValue (DefaultsFile::tooltipsKey, "0");
        menu.handleResult (SettingsMenu::showTooltipsId);
        EXPECT_EQ (tooltipsKeyValue(), "1");
        EXPECT_EQ (changes, 1);

        menu.handleResult (SettingsMenu::showTooltipsId);
        EXPECT_EQ (tooltipsKeyValue(), "0");
        EXPECT_EQ (changes, 2);

        // Anything but "1" counts as off, so choosing the item turns tips on.
        plugin.getDefaultsFile()->setValue (DefaultsFile::tooltipsKey, "true");
        menu.handleResult (SettingsMenu::showTooltipsId);
        EXPECT_EQ (tooltipsKeyValue(), "1");
        EXPECT_TRUE (dialogs.calls.isEmpty());
    }

    // Does not use the fixture, which would create its plug-in before the folder is in place.
    TEST (SettingsMenuSaveAsDefaultTest, AFailedWriteIsReportedNotPraised)
    {
        // A folder where the defaults file belongs makes every write fail.
        const auto file = DefaultsFile::options().getDefaultFile();
        // The path has to be free first, since a folder cannot be created where a file of that
        // name exists.
        file.deleteFile();
        ASSERT_TRUE (file.createDirectory());

        {
            // The inner scope ends the plug-in's life before the folder is removed, so anything it
            // writes while being destroyed still meets the folder.
            JucePlugin plugin;
            FakeDialogs dialogs;
            SettingsMenu menu (plugin, dialogs);

            menu.handleResult (SettingsMenu::saveAsDefaultId);

            ASSERT_EQ (dialogs.messages.size(), 1u);
            EXPECT_EQ (dialogs.messages[0].icon, juce::MessageBoxIconType::WarningIcon);
            EXPECT_EQ (dialogs.messages[0].title, "Tenvaro Dither");
            EXPECT_EQ (dialogs.messages[0].text, "The default settings could not be saved to " + file.getFullPathName() + ".");
        }

        // Frees the path again, so that later tests can store their defaults there.
        file.deleteRecursively();
    }

    //==============================================================================
    TEST_F (SettingsMenuTest, HelpOpensTheRecordedFileOrSaysWhichIsMissing)
    {
        // TemporaryFile puts its own prefix before this name and does not create the file. Hence
        // the create() below, and the expected messages ask the file for its real name.
        const juce::TemporaryFile manual ("Tenvaro Dither Manual.pdf");
        ASSERT_TRUE (manual.getFile().create());
        const auto existing = manual.getFile().getFullPathName();
        const auto folder = manual.getFile().getParentDirectory();

        // Messages give the file name without its folder. With an empty name, two spaces are left
        // between "file" and "not".
        const auto missing = [] (const juce::String& name)
        {
            return "Help file " + name + " not found. Please re-install the software.";
        };

        const struct
        {
            const char* name;
            // No value means that the registry has no entry at all, while an empty string is an
            // entry with nothing in it. Both end in the same message.
            std::optional<juce::String> recorded;
            bool openerWorks;
            bool expectOpened;
            juce::String expectedMessage;   // empty: none
        }
        // A failing opener is still asked, so that case expects both the request and the message.
        // A Windows path is cut after its last backslash, and a folder is refused although it
        // exists.
        cases[] =
        {
            { "existing file",    existing, true, true, {} },
            { "nothing recorded", std::nullopt, true, false, "Help file  not found. Please re-install the software." },
            { "empty value",      juce::String(), true, false, missing ({}) },
            { "opener fails",     existing, false, true, missing (manual.getFile().getFileName()) },
            { "missing file",     juce::String ("/nowhere/Manual.pdf"), true, false, missing ("Manual.pdf") },
            { "windows path",     juce::String ("C:\\Program Files\\Tenvaro\\Dither Help.chm"), true, false, missing ("Dither Help.chm") },
            { "relative path",    juce::String ("docs/Manual.pdf"), true, false, missing ("Manual.pdf") },
            { "a folder",         folder.getFullPathName(), true, false, missing (folder.getFileName()) },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            // Without this, the "nothing recorded" case would find the path left by the case
            // before it.
            RegistrySimulation::Reset();
            dialogs.calls.clear();
            dialogs.messages.clear();
            dialogs.openerWorks = c.openerWorks;

            if (c.recorded)
                RegistrySimulation::SetValue (helpFileValuePath, c.recorded->toStdString());

            menu.handleResult (SettingsMenu::helpId);

            EXPECT_EQ (dialogs.calls.contains ("open " + existing), c.expectOpened);

            if (c.expectedMessage.isEmpty())
            {
                EXPECT_TRUE (dialogs.messages.empty());
                continue;
            }

            ASSERT_EQ (dialogs.messages.size(), 1u);
            EXPECT_EQ (dialogs.messages[0].icon, juce::MessageBoxIconType::WarningIcon);
            EXPECT_EQ (dialogs.messages[0].title, "Error!");
            EXPECT_EQ (dialogs.messages[0].text, c.expectedMessage);
        }
    }

    TEST_F (SettingsMenuTest, TheRegistryKeyMatchesWithoutRegardToCase)
    {
        // Key and value name both differ in case from the path used above. The file does not
        // exist, so its name in the message is the proof that the value was found.
        RegistrySimulation::SetValue ("hkey_local_machine\\software\\TENVARO\\tenvaro dither\\HELP_FILE", "/nowhere/Guide.pdf");
        menu.handleResult (SettingsMenu::helpId);

        ASSERT_EQ (dialogs.messages.size(), 1u);
        EXPECT_EQ (dialogs.messages[0].text, "Help file Guide.pdf not found. Please re-install the software.");
    }

    TEST_F (SettingsMenuTest, HelpFollowsWhatTheInstallStepRecordedInTheValuesFile)
    {
        const juce::TemporaryFile manual ("Manual.html");
        ASSERT_TRUE (manual.getFile().create());
        const juce::TemporaryFile valuesFile ("values.txt");
        const auto line = [] (const juce::String& path) { return juce::String (helpFileValuePath) + "\t" + path + "\n"; };

        struct Case { const char* name; juce::String values; juce::String expectedMessage; };
        // When the value is recorded twice, the later line wins: the file starts with
        // /gone/Old.html, yet the existing manual is opened.
        const Case cases[] =
        {
            { "the document",        line (manual.getFile().getFullPathName()), {} },
            { "its last record",     line ("/gone/Old.html") + line (manual.getFile().getFullPathName()), {} },
            { "a missing document",  line ("/gone/Gone.html"), "Help file Gone.html not found. Please re-install the software." },
            { "no record",           "HKEY_LOCAL_MACHINE\\SOFTWARE\\Other\tx\n", "Help file  not found. Please re-install the software." },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            ASSERT_TRUE (valuesFile.getFile().replaceWithText (c.values));
            // The file has to be named again after each rewrite. There is no reset between the
            // cases, so the last one, without a help record, passes only if nothing from the
            // earlier files is left.
            RegistrySimulation::UseValuesFile (valuesFile.getFile().getFullPathName().toStdString());
            dialogs.calls.clear();
            dialogs.messages.clear();

            menu.handleResult (SettingsMenu::helpId);

            if (c.expectedMessage.isEmpty())
            {
                // Compares the whole list, so an additional message would fail here as well.
                EXPECT_EQ (dialogs.calls, juce::StringArray ("open " + manual.getFile().getFullPathName()));
                continue;
            }

            ASSERT_EQ (dialogs.messages.size(), 1u);
            EXPECT_EQ (dialogs.messages[0].title, "Error!");
            EXPECT_EQ (dialogs.messages[0].text, c.expectedMessage);
        }
    }
}
