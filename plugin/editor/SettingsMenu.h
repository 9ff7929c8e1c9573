#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class JucePlugin;

//==============================================================================
/** The editor's settings menu: "Load", "Save", "Save as Default", "Help", "About"
    and "Show tooltips", and what choosing each of them does.

    Building the menu and acting on its result are separate, so that the editor can
    show the menu however it shows menus. Everything the items open (file choosers,
    message boxes, the about box, the help document) goes through a `Dialogs`
    object, as all of it is modal or leaves the process.
*/
class SettingsMenu
{
public:
    enum ItemIds
    {
        loadId = 1,
        saveId,
        saveAsDefaultId,
        helpId,
        aboutId,
        showTooltipsId
    };

    //==============================================================================
    /** The windows and programs that the menu's items open. */
    struct Dialogs
    {
        virtual ~Dialogs() = default;

        /** Lets the user choose a settings file to load, or where to save one. */
        virtual void loadSettings() = 0;
        virtual void saveSettings() = 0;

        /** A message box with one "OK" button; returns when it is closed. */
        virtual void showMessage (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message) = 0;

        /** The about box; returns when it is closed. */
        virtual void showAbout() = 0;

        /** Opens an existing document in its program; false when that failed. */
        virtual bool openDocument (const juce::File& document) = 0;
    };

    //==============================================================================
    SettingsMenu (JucePlugin& plugin, Dialogs& dialogs);

    /** "Show tooltips" is ticked while the tooltips are shown. */
    juce::PopupMenu create() const;

    /** Acts on the id of the chosen item; 0 (a dismissed menu) does nothing. */
    void handleResult (int itemId);

    /** Called after "Show tooltips" switched the tooltips on or off. */
    std::function<void()> onTooltipsChanged;

    /** The user's choice, kept in the defaults file: shown unless switched off. */
    static bool areTooltipsShown (const JucePlugin& plugin);

private:
    void saveAsDefault();
    void openHelp();
    void toggleTooltips();

    JucePlugin& plugin;
    Dialogs& dialogs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsMenu)
};
