#include "JuceEditor.h"

#include "AboutDialog.h"
#include "AbSets.h"
#include "DocumentOpener.h"
#include "ParameterAccess.h"
#include "ValueMenu.h"
#include "../lookandfeel/TenvaroLookAndFeel.h"
#include "../processor/JucePlugin.h"
#include "../processor/ProductInfo.h"

#include <utility>

//==============================================================================
/** One button: its member, how it looks and where it sits, what a click does. */
struct JuceEditor::ButtonInfo
{
    enum class Action { togglesOnClick, opensMenuOnMouseDown };

    std::unique_ptr<juce::TextButton> JuceEditor::* member;
    ButtonId id;
    const char* text;
    const char* tooltip;
    int y;
    Action action;
};

/** In the order the buttons are created. The three value buttons' texts are
    replaced by their values in the first refresh.
*/
const std::array<JuceEditor::ButtonInfo, 6>& JuceEditor::getButtonTable()
{
    using Action = ButtonInfo::Action;

    static const std::array<ButtonInfo, 6> table
    {{
        { &JuceEditor::bypassButton, ButtonId::bypass, "Bypass",
          "The bypass button switches bypass on or off. The bypass is a soft bypass, disabling the plugin, "
          "the volume stage and the monitor setting.",
          76, Action::togglesOnClick },
        { &JuceEditor::settingsButton, ButtonId::settings, "Settings",
          "The settings button opens the plugin settings menu.",
          103, Action::opensMenuOnMouseDown },
        { &JuceEditor::abButton, ButtonId::ab, "Set A",
          "The set A/B button switches between settings A and B for comparison. All adjustments are "
          "automatically saved to the current set. Copying from one set to another is possible by pressing "
          "the Control key and the set A/B key at the same time.",
          49, Action::togglesOnClick },
        { &JuceEditor::bitDepthButton, ButtonId::bitDepth, "Bitdepth",
          "The bitdepth button sets the final bit depth: 16 or 20 bit.",
          184, Action::opensMenuOnMouseDown },
        { &JuceEditor::noiseShapingButton, ButtonId::noiseShaping, "NoiseShaping",
          "The noiseshaping button selects the noiseshaping type.  The difference between the curves is "
          "subjective and should be set by taste.",
          157, Action::opensMenuOnMouseDown },
        { &JuceEditor::ditherButton, ButtonId::dither, "DitherType",
          "The dither button selects the dither type: TPDF or HP TPDF. When set to Off, you can still "
          "apply noiseshaping.",
          130, Action::opensMenuOnMouseDown },
    }};

    return table;
}

namespace
{
    constexpr int buttonWidth = 60, buttonHeight = 18;
    constexpr float buttonXProportion = 0.4f;

    constexpr float titleHeight = 16.0f;
    constexpr int titleBoxHeight = 24;

    const juce::Colour backgroundTopColour (0xFFF6F3F2);
    const juce::Colour backgroundBottomColour (0xFFF1F0F2);
    const juce::Colour titleShadowColour (0xFFFFFFFF);

    /** The buttons that show a choice parameter's step and open the menu of its values. */
    constexpr std::pair<JuceEditor::ButtonId, ParameterIndex> valueButtons[]
    {
        { JuceEditor::ButtonId::dither,       fxDitherType },
        { JuceEditor::ButtonId::noiseShaping, fxNoiseShaping },
        { JuceEditor::ButtonId::bitDepth,     fxBitDepth },
    };
}

//==============================================================================
/** The settings menu's dialogs as the user sees them: the processor's file
    choosers, JUCE's modal message boxes and dialog window, the desktop's opener.
*/
struct JuceEditor::ModalDialogs final : SettingsMenu::Dialogs
{
    explicit ModalDialogs (JuceEditor& e) : editor (e) {}

    void loadSettings() override    { editor.plugin.loadSettingsFile(); }
    void saveSettings() override    { editor.plugin.saveSettingsFile(); }

    void showMessage (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message) override
    {
        juce::AlertWindow::showMessageBox (icon, title, message, "OK", &editor);
    }

    void showAbout() override       { AboutDialog::showModal (&editor); }

    bool openDocument (const juce::File& document) override
    {
        return DocumentOpener::open (document);
    }

    JuceEditor& editor;
};

//==============================================================================
JuceEditor::JuceEditor (JucePlugin& owner)
    : juce::AudioProcessorEditor (owner),
      plugin (owner),
      dialogs (std::make_unique<ModalDialogs> (*this)),
      settingsMenu (owner, *dialogs)
{
    for (const auto& info : getButtonTable())
    {
        auto& button = this->*(info.member);
        button = std::make_unique<juce::TextButton> ("new button");
        addAndMakeVisible (*button);
        button->setButtonText (info.text);
        button->setTooltip (info.tooltip);
        button->addListener (this);

        if (info.action == ButtonInfo::Action::togglesOnClick)
            button->setClickingTogglesState (true);
        else
            button->setTriggeredOnMouseDown (true);
    }

    updateTooltipWindow();
    settingsMenu.onTooltipsChanged = [this] { updateTooltipWindow(); };

    // The A/B text keeps one colour whichever set is active.
    abButton->setColour (juce::TextButton::textColourOnId, abButton->findColour (juce::TextButton::textColourOffId));

    setSize (width, height);
    updateDisplay();
    startTimer (refreshIntervalMs);
}

JuceEditor::~JuceEditor()
{
    stopTimer();

    // A menu shown from one of the buttons would outlive them: JUCE keeps it open
    // once the button it hangs from is gone. Menus are modal, so any open one is ours.
    juce::PopupMenu::dismissAllActiveMenus();
}

juce::TextButton& JuceEditor::getButton (ButtonId id) const noexcept
{
    for (const auto& info : getButtonTable())
        if (info.id == id)
            return *(this->*(info.member));

    jassertfalse;   // every id has a row in the table
    return *settingsButton;
}

//==============================================================================
void JuceEditor::paint (juce::Graphics& g)
{
    g.setGradientFill (juce::ColourGradient (backgroundTopColour, 0.0f, 0.0f,
                                             backgroundBottomColour, 0.0f, (float) getHeight(), false));
    g.fillAll();

    // The title, with a white copy one pixel lower right beneath it.
    g.setFont (TenvaroLookAndFeel::createFont (titleHeight));

    g.setColour (titleShadowColour);
    g.drawFittedText (productName, 1, 1, getWidth(), titleBoxHeight, juce::Justification::centredTop, 2, 0.0f);

    g.setColour (findColour (juce::Label::textColourId));
    g.drawFittedText (productName, 0, 0, getWidth(), titleBoxHeight, juce::Justification::centredTop, 2, 0.0f);
}

void JuceEditor::resized()
{
    const auto x = proportionOfWidth (buttonXProportion);

    for (const auto& info : getButtonTable())
        (this->*(info.member))->setBounds (x, info.y, buttonWidth, buttonHeight);
}

//==============================================================================
void JuceEditor::timerCallback()
{
    // Taken before the parameters are read: a change made during the refresh
    // stays pending for the next tick.
    if (plugin.syncEditorChange() >= 0)
        updateDisplay();
}

void JuceEditor::updateDisplay()
{
    const auto valueOf = [this] (int index) { return ParameterAccess::getValue (plugin, index); };

    bypassButton->setToggleState (isToggleOn (valueOf (fxBypass)), juce::dontSendNotification);
    abButton->setToggleState (isToggleOn (valueOf (fxEnaAB)), juce::dontSendNotification);
    abButton->setButtonText (parameterTable[fxEnaAB].stepNames[abButton->getToggleState() ? 1 : 0]);

    for (const auto& [id, parameter] : valueButtons)
        if (const auto* text = ParameterAccess::stepName (parameter, stepForValue (parameter, valueOf (parameter))))
            getButton (id).setButtonText (text);
}

//==============================================================================
void JuceEditor::buttonClicked (juce::Button* button)
{
    if (button == bypassButton.get())
        ParameterAccess::setValueNotifyingHost (plugin, fxBypass, bypassButton->getToggleState() ? 1.0f : 0.0f);
    else if (button == settingsButton.get())
    {
        if (const auto result = showMenu (settingsMenu.create(), *settingsButton))
            settingsMenu.handleResult (*result);
    }
    else if (button == abButton.get())
        switchSets();
    else
    {
        for (const auto& [id, parameter] : valueButtons)
        {
            if (button == &getButton (id))
            {
                // The editor may be gone once the menu has closed.
                showValueMenu (*button, parameter);
                return;
            }
        }
    }
}

void JuceEditor::switchSets()
{
    // The click has already flipped the button.
    const auto toSetB = abButton->getToggleState();

    if (juce::ModifierKeys::getCurrentModifiers().isCtrlDown())
    {
        AbSets::copyCurrentToBoth (plugin);
        abButton->setToggleState (! toSetB, juce::dontSendNotification);
    }
    else
    {
        AbSets::switchTo (plugin, toSetB);
    }
}

void JuceEditor::showValueMenu (juce::Button& button, ParameterIndex parameter)
{
    if (const auto result = showMenu (ValueMenu::create (parameter, ParameterAccess::getValue (plugin, parameter)), button))
        ValueMenu::handleResult (plugin, parameter, *result);
}

std::optional<int> JuceEditor::showMenu (juce::PopupMenu menu, juce::Button& button)
{
    // The host may close the window while the menu runs its loop.
    const juce::Component::SafePointer<JuceEditor> stillOpen (this);
    const auto result = menu.showAt (&button);

    if (stillOpen == nullptr)
        return std::nullopt;

    return result;
}

void JuceEditor::updateTooltipWindow()
{
    if (! SettingsMenu::areTooltipsShown (plugin))
        tooltipWindow.reset();
    else if (tooltipWindow == nullptr)
        tooltipWindow = std::make_unique<juce::TooltipWindow> (nullptr, tooltipDelayMs);
}
