#pragma once

#include "SettingsMenu.h"
#include "../processor/Parameters.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>
#include <optional>

class JucePlugin;

//==============================================================================
/**
    The plug-in's window: 280 x 240 pixels with six buttons in one column. Four of
    them show and change the processor's parameters, one switches between the two
    stored sets of settings, and one opens the settings menu.

    The editor keeps no state of its own: the parameters and the A/B sets live in
    the processor, the tooltip switch in the defaults file, so a new editor shows
    what the last one showed. A 20 ms timer follows the changes that the host makes.
    It draws through the process-wide look-and-feel that the processor installs.

    Menus, message boxes and the about box are modal, shown on the message thread
    from the click that opens them.
*/
class JuceEditor : public juce::AudioProcessorEditor,
                   public juce::Timer,
                   public juce::Button::Listener
{
public:
    explicit JuceEditor (JucePlugin& owner);
    ~JuceEditor() override;

    //==============================================================================
    void paint (juce::Graphics&) override;
    void resized() override;

    /** Refreshes the buttons while the processor reports a change. */
    void timerCallback() override;

    void buttonClicked (juce::Button*) override;

    /** Sets every button's text and toggle state from the parameters, without
        notifying anyone. A step outside a button's values leaves its text as it was.
    */
    void updateDisplay();

    //==============================================================================
    /** The buttons, top to bottom. */
    enum class ButtonId
    {
        ab,
        bypass,
        settings,
        dither,
        noiseShaping,
        bitDepth
    };

    /** For hosts and tests that look at or drive the window. */
    juce::TextButton& getButton (ButtonId id) const noexcept;

    /** The menu that the settings button opens. */
    SettingsMenu& getSettingsMenu() noexcept                    { return settingsMenu; }

    /** The window that shows the buttons' tips; none while tips are switched off. */
    juce::TooltipWindow* getTooltipWindow() const noexcept     { return tooltipWindow.get(); }

    static constexpr int width = 280, height = 240;
    static constexpr int tooltipDelayMs = 700;
    static constexpr int refreshIntervalMs = 20;

private:
    //==============================================================================
    struct ButtonInfo;
    struct ModalDialogs;

    static const std::array<ButtonInfo, 6>& getButtonTable();

    void updateTooltipWindow();
    void switchSets();
    void showValueMenu (juce::Button& button, ParameterIndex parameter);

    /** Shows a menu attached to `button` until it closes: the chosen item's id, 0
        when it was dismissed, or nothing when this editor was deleted meanwhile.
    */
    std::optional<int> showMenu (juce::PopupMenu menu, juce::Button& button);

    JucePlugin& plugin;

    /** Switched off, tips must never appear, so there is no tooltip window at all
        rather than one with an endless delay.
    */
    std::unique_ptr<juce::TooltipWindow> tooltipWindow;

    std::unique_ptr<juce::TextButton> bypassButton, settingsButton, abButton,
                                      bitDepthButton, noiseShapingButton, ditherButton;

    std::unique_ptr<SettingsMenu::Dialogs> dialogs;
    SettingsMenu settingsMenu;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (JuceEditor)
};
