/*
 * Builds the settings menu and carries out the item chosen from it. The caller shows what create()
 * returns and passes the resulting id to handleResult(), which goes to the Dialogs object for
 * windows and to the plug-in for stored settings. The tooltip choice is not held here, so each new
 * menu reads its tick from the defaults file.
 */
#include "SettingsMenu.h"

#include "HelpFile.h"
#include "../processor/JucePlugin.h"
#include "../processor/ProductInfo.h"

SettingsMenu::SettingsMenu (JucePlugin& p, Dialogs& d)
    : plugin (p), dialogs (d)
{
}

juce::PopupMenu SettingsMenu::create() const
{
    juce::PopupMenu menu;
    menu.addItem (loadId, "Load");
    menu.addItem (saveId, "Save");
    menu.addSeparator();
    menu.addItem (saveAsDefaultId, "Save as Default");
    menu.addSeparator();
    menu.addItem (helpId, "Help");
    menu.addItem (aboutId, "About");
    menu.addSeparator();
    menu.addItem (showTooltipsId, "Show tooltips", true, areTooltipsShown (plugin));
    return menu;
}

void SettingsMenu::handleResult (int itemId)
{
    switch (itemId)
    {
        case loadId:           dialogs.loadSettings(); break;
        case saveId:           dialogs.saveSettings(); break;
        case saveAsDefaultId:  saveAsDefault(); break;
        case helpId:           openHelp(); break;
        case aboutId:          dialogs.showAbout(); break;
        case showTooltipsId:   toggleTooltips(); break;
        default:               break;
    }
}

bool SettingsMenu::areTooltipsShown (const JucePlugin& p)
{
    // A missing key falls back to the shown value; a stored value that differs from it counts as
    // hidden.
    return p.getDefaultsFile()->getValue (DefaultsFile::tooltipsKey, DefaultsFile::tooltipsShown) == DefaultsFile::tooltipsShown;
}

void SettingsMenu::saveAsDefault()
{
    // The new defaults are in use either way; the user is told whether they will
    // still be there for the next session.
    if (plugin.saveAsDefaults())
        dialogs.showMessage (juce::MessageBoxIconType::InfoIcon, productName,
                             "Dither settings have been saved as default.");
    else
        dialogs.showMessage (juce::MessageBoxIconType::WarningIcon, productName,
                             "The default settings could not be saved to "
                                 + DefaultsFile::options().getDefaultFile().getFullPathName() + ".");
}

void SettingsMenu::openHelp()
{
    const auto path = HelpFile::findPath();

    // The && keeps openDocument() from being called for a path that names no file; a missing file
    // and a failed opening end in the same message.
    if (! (HelpFile::exists (path) && dialogs.openDocument (juce::File (path))))
        dialogs.showMessage (juce::MessageBoxIconType::WarningIcon, "Error!", HelpFile::getMissingMessage (path));
}

void SettingsMenu::toggleTooltips()
{
    // The new value is stored before the callback runs, because the editor's callback calls
    // areTooltipsShown() to decide whether to create or remove its tooltip window.
    plugin.getDefaultsFile()->setValue (DefaultsFile::tooltipsKey, areTooltipsShown (plugin) ? DefaultsFile::tooltipsHidden : DefaultsFile::tooltipsShown);

    if (onTooltipsChanged != nullptr)
        onTooltipsChanged();
}
