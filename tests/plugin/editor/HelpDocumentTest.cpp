/*
 * Follows the help document from the registry to the desktop's opener. The installed values file
 * has to lead HelpFile to a document that exists and mentions the controls, menu items, parameter
 * steps and defaults file, and choosing Help in an editor's settings menu has to hand that same
 * path to xdg-open. Both tests hold an InstalledRegistry first, so the recorded values are in
 * place before anything looks the path up.
 */
#include "editor/HelpFile.h"
#include "editor/JuceEditor.h"
#include "processor/JucePlugin.h"
#include "registry/RegistrySimulation.h"

#include "FakeOpener.h"

#include <gtest/gtest.h>

namespace
{
    /** Reads the registry as this machine's installation left it, while it lives. */
    struct InstalledRegistry
    {
        InstalledRegistry()     { RegistrySimulation::Reset(); RegistrySimulation::UseValuesFile (RegistrySimulation::InstalledValuesFile()); }
        ~InstalledRegistry()    { RegistrySimulation::Reset(); }
    };

    const juce::String installedDocument (TENVARO_INSTALLED_HELP_DOCUMENT);

    TEST (HelpDocument, IsInstalledWhereTheRegistrySaysAndDescribesControlsMenusAndFiles)
    {
        const InstalledRegistry registry;
        const auto path = HelpFile::findPath();

        EXPECT_EQ (path, installedDocument);
        ASSERT_TRUE (HelpFile::exists (path));

        juce::StringArray phrases { "Set A", "Set B", "Bypass", "Settings",
                                    "Load", "Save", "Save as Default", "Help", "About", "Show tooltips",
                                    "*.tdt", DefaultsFile::options().getDefaultFile().getRelativePathFrom (juce::File ("~")),
                                    "24-bit grid the plug-in works on, toward zero" };

        for (const auto parameter : { fxDitherType, fxNoiseShaping, fxBitDepth })
        {
            phrases.add (parameterTable[(size_t) parameter].name);

            // The step names come from the parameter table, so a step added or renamed there fails
            // here until the document mentions it.
            for (int step = 0; step < parameterTable[(size_t) parameter].numSteps; ++step)
                phrases.add (parameterTable[(size_t) parameter].stepNames[(size_t) step]);
        }

        const auto text = juce::File (path).loadFileAsString();

        for (const auto& phrase : phrases)
            EXPECT_TRUE (text.contains (phrase)) << phrase;
    }

    TEST (HelpDocument, HelpStartsTheDesktopsOpenerWithTheInstalledDocument)
    {
        const InstalledRegistry registry;
        FakeOpener opener;
        opener.install (true);

        JucePlugin plugin;
        JuceEditor editor (plugin);
        editor.getSettingsMenu().handleResult (SettingsMenu::helpId);

        EXPECT_EQ (opener.argumentsSeen(), juce::StringArray (juce::String ("1"), installedDocument));
    }
}
