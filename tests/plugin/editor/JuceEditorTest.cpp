/*
 * Drives one plug-in and its editor from both sides and compares what each then holds. Host
 * changes go in through setParameterAsHost, user actions through triggered clicks or the settings
 * menu's handleResult, and results are read from the buttons, the plug-in's settings and A/B
 * buffers, and a RecordingListener in the host's place. The display catches up either by a direct
 * updateDisplay call or by the timers, which need a turning message loop; that is why click() and
 * refreshed() pump it.
 */
#include "editor/JuceEditor.h"
#include "editor/ParameterAccess.h"
#include "engine/Algo.h"

#include "EditorTestSupport.h"
#include "JuceTestEnvironment.h"
#include "PixelTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    using ButtonId = JuceEditor::ButtonId;

    class JuceEditorTest : public ::testing::Test
    {
    protected:
        JuceEditorTest()
        {
            plugin.getDefaultsFile()->setValue (DefaultsFile::tooltipsKey, "1");
        }

        juce::TextButton& button (ButtonId id)     { return editor->getButton (id); }

        /** A click as the mouse makes it: its callback runs from the message loop,
            which turns until the click has reached the editor (a button calls its
            onClick after its listeners).
        */
        void click (ButtonId id)
        {
            // The temporary onClick captures a local by reference, so it has to be cleared before
            // this method returns. The wait is checked with EXPECT rather than ASSERT, so the
            // clearing also happens when the click does not arrive.
            auto& clicked = button (id);
            bool handled = false;
            clicked.onClick = [&handled] { handled = true; };
            clicked.triggerClick();
            EXPECT_TRUE (pumpMessagesUntil ([&handled] { return handled; })) << "the click never arrived";
            clicked.onClick = nullptr;
        }

        /** Turns the message loop until the editor's timer has taken every change,
            which it does only once the engine's timer has taken them too.
        */
        bool refreshed()
        {
            return pumpMessagesUntil ([this] { return plugin.getEditorChange() == ChangeIndicator::nothingPending; });
        }

        // The editor is built from the plug-in, so the plug-in is declared first: members are
        // destroyed in reverse order, and the editor goes while its plug-in still exists.
        JucePlugin plugin;
        std::unique_ptr<JuceEditor> editor = std::make_unique<JuceEditor> (plugin);
    };

    //==============================================================================
    TEST_F (JuceEditorTest, SixButtonsInOneColumnWithTheirTextsAndTips)
    {
        EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 280, 240));
        EXPECT_FALSE (editor->isResizable());
        // The tooltip window is not among the six, since it has no parent component.
        EXPECT_EQ (editor->getNumChildComponents(), 6);

        // Each tip begins by naming the button it belongs to.
        const struct { ButtonId id; int y; const char* text; bool toggles; const char* tipNames; } buttons[] =
        {
            { ButtonId::ab,           49,  "Set A",    true,  "set A/B" },
            { ButtonId::bypass,       76,  "Bypass",   true,  "bypass" },
            { ButtonId::settings,     103, "Settings", false, "settings" },
            { ButtonId::dither,       130, "Off",      false, "dither" },
            { ButtonId::noiseShaping, 157, "Off",      false, "noiseshaping" },
            { ButtonId::bitDepth,     184, "Off",      false, "bitdepth" },
        };

        // The rows are 27 pixels apart, an 18 pixel button and a gap of 9: 49, 76, 103 and so on
        // to 184. Buttons that toggle act on release; the four that open a menu act as soon as the
        // mouse goes down.
        for (const auto& b : buttons)
        {
            auto& button = editor->getButton (b.id);
            SCOPED_TRACE (b.text);

            EXPECT_EQ (button.getParentComponent(), editor.get());
            EXPECT_TRUE (button.isVisible());
            EXPECT_EQ (button.getName(), "new button");
            EXPECT_EQ (button.getBounds(), juce::Rectangle<int> (112, b.y, 60, 18));
            EXPECT_EQ (button.getButtonText(), b.text);
            EXPECT_TRUE (button.getTooltip().startsWith (juce::String ("The ") + b.tipNames + " button ")) << button.getTooltip();
            EXPECT_TRUE (button.getTooltip().endsWithChar ('.')) << button.getTooltip();
            EXPECT_EQ (button.getClickingTogglesState(), b.toggles);
            EXPECT_EQ (button.getTriggeredOnMouseDown(), ! b.toggles);
        }

        // The A/B text keeps one colour in both states; the other buttons follow the look.
        EXPECT_EQ (button (ButtonId::ab).findColour (juce::TextButton::textColourOnId),
                   button (ButtonId::ab).findColour (juce::TextButton::textColourOffId));
        EXPECT_FALSE (button (ButtonId::bypass).isColourSpecified (juce::TextButton::textColourOnId));
    }

    TEST_F (JuceEditorTest, RefreshPeriodsAndTheTooltipDelayAreThoseUsersKnow)
    {
        // The values are in milliseconds. With 20 against 50, the editor ticks two or three times
        // for each tick of the engine, so a change can stay pending over several editor ticks.
        struct Fact { const char* name; int actual, expected; };
        const Fact facts[] =
        {
            { "editor refresh",  editor->getTimerInterval(),           20 },
            { "engine refresh",  plugin.getAlgo().getTimerInterval(),  50 },
            { "tooltip delay",   JuceEditor::tooltipDelayMs,           700 },
        };

        for (const auto& fact : facts)
            EXPECT_EQ (fact.actual, fact.expected) << fact.name;
    }

    TEST_F (JuceEditorTest, AHostSizeLaysTheColumnOutAtFourTenthsOfTheWidth)
    {
        // 0.4 * 500 gives x = 200, as 0.4 * 280 gives the 112 of the default size. The row and the
        // button size do not follow the editor's size.
        editor->setSize (500, 300);
        EXPECT_EQ (button (ButtonId::settings).getBounds(), juce::Rectangle<int> (200, 103, 60, 18));
    }

    //==============================================================================
    TEST_F (JuceEditorTest, EveryStepOfEveryParameterShows)
    {
        const struct { ParameterIndex parameter; ButtonId id; std::vector<const char*> texts; } choices[] =
        {
            { fxDitherType,   ButtonId::dither,       { "Off", "TPDF", "HP TPDF" } },
            { fxNoiseShaping, ButtonId::noiseShaping, { "Off", "Curve 1", "Curve 2", "Curve 3" } },
            { fxBitDepth,     ButtonId::bitDepth,     { "Off", "16 bit", "20 bit" } },
        };

        for (const auto& c : choices)
        {
            const auto numSteps = (int) c.texts.size();

            for (int step = 0; step < numSteps; ++step)
            {
                // A host value is the step divided by the highest step. For the four noise shaping
                // steps that is 0, 1/3, 2/3 and 1, and for the three dither steps 0, 0.5 and 1.
                setParameterAsHost (plugin, c.parameter, (float) step / (float) (numSteps - 1));
                editor->updateDisplay();
                EXPECT_EQ (button (c.id).getButtonText(), c.texts[(size_t) step]) << "parameter " << c.parameter;
            }
        }

        const struct { ParameterIndex parameter; ButtonId id; const char* offText; const char* onText; } toggles[] =
        {
            { fxBypass, ButtonId::bypass, "Bypass", "Bypass" },
            { fxEnaAB,  ButtonId::ab,     "Set A",  "Set B" },
        };

        for (const auto& t : toggles)
        {
            // On comes before off, so that the second pass has to undo the first; the other way
            // round, off would already match the initial state.
            for (auto on : { true, false })
            {
                setParameterAsHost (plugin, t.parameter, on ? 1.0f : 0.0f);
                editor->updateDisplay();
                EXPECT_EQ (button (t.id).getToggleState(), on);
                EXPECT_EQ (button (t.id).getButtonText(), on ? t.onText : t.offText);
            }
        }
    }

    TEST_F (JuceEditorTest, AStepOutsideAButtonsValuesLeavesItsText)
    {
        // Both buttons first show something other than "Off": 0.5 is step 1 of 0 to 2, and 1.0 is
        // step 2. Otherwise a text that was kept could not be told from one that fell back to
        // "Off".
        setParameterAsHost (plugin, fxDitherType, 0.5f);
        setParameterAsHost (plugin, fxBitDepth, 1.0f);
        editor->updateDisplay();

        // Only a stored state can hold such steps.
        plugin.engineSettings.ditherType = 7;
        // Valid steps are 0 to 2 for both parameters, so 7 lies above the range and -2 below it.
        // They are written straight into the settings, past the host's 0 to 1 values.
        plugin.engineSettings.bitDepth = -2;
        editor->updateDisplay();

        EXPECT_EQ (button (ButtonId::dither).getButtonText(), "TPDF");
        EXPECT_EQ (button (ButtonId::bitDepth).getButtonText(), "20 bit");
    }

    TEST_F (JuceEditorTest, TheTimerFollowsHostChangesUntilTheEngineHasTakenThem)
    {
        // The first ticks take the processor's initial "everything changed".
        ASSERT_TRUE (refreshed());

        // From here the listener has to stay empty: neither the host's own changes below nor the
        // refresh that displays them may be reported back.
        RecordingListener host (plugin);
        setParameterAsHost (plugin, fxNoiseShaping, 1.0f);
        setParameterAsHost (plugin, fxBypass, 1.0f);
        // The message loop has not turned since the two changes, so the button still has its old
        // text.
        EXPECT_EQ (button (ButtonId::noiseShaping).getButtonText(), "Off");

        ASSERT_TRUE (refreshed());

        EXPECT_EQ (button (ButtonId::noiseShaping).getButtonText(), "Curve 3");
        EXPECT_TRUE (button (ButtonId::bypass).getToggleState());
        EXPECT_TRUE (host.changes.empty()) << "a refresh must not echo back to the host";
    }

    //==============================================================================
    TEST_F (JuceEditorTest, BypassClicksGoToProcessorAndHost)
    {
        RecordingListener host (plugin);

        click (ButtonId::bypass);
        // The setting is already changed when the click returns, without waiting for a refresh.
        EXPECT_TRUE (plugin.engineSettings.bypass);

        click (ButtonId::bypass);
        EXPECT_FALSE (plugin.engineSettings.bypass);

        // One notification for each click, carrying the new state as 1 or 0.
        const std::vector<std::pair<int, float>> expected { { fxBypass, 1.0f }, { fxBypass, 0.0f } };
        EXPECT_EQ (host.changes, expected);
    }

    TEST_F (JuceEditorTest, TwoAbClicksBringBackTheFirstSet)
    {
        // No value here is 0, so each one differs from the initial set B and a parameter that was
        // not swapped would show. They are also exact steps: index 2 is noise shaping, where 2/3
        // is step 2 of 0 to 3.
        const std::array<float, 4> setA { 1.0f, 1.0f, 2.0f / 3.0f, 0.5f };

        for (int index = 0; index < 4; ++index)
            setParameterAsHost (plugin, index, setA[(size_t) index]);

        RecordingListener host (plugin);
        click (ButtonId::ab);

        // Set B starts from the processor's initial sets, all off; the A/B switch reaches the host first.
        EXPECT_TRUE (plugin.enaAB);
        // After the switch, the four values follow in index order.
        const std::vector<std::pair<int, float>> toB { { fxEnaAB, 1.0f }, { 0, 0.0f }, { 1, 0.0f }, { 2, 0.0f }, { 3, 0.0f } };
        EXPECT_EQ (host.changes, toB);

        ASSERT_TRUE (refreshed());
        EXPECT_EQ (button (ButtonId::ab).getButtonText(), "Set B");

        setParameterAsHost (plugin, fxBitDepth, 1.0f);   // an adjustment in set B
        click (ButtonId::ab);

        EXPECT_FALSE (plugin.enaAB);

        // Read straight after the click, without a refresh, and compared exactly: the swap has to
        // return the same floats that went in.
        for (int index = 0; index < 4; ++index)
            EXPECT_EQ (ParameterAccess::getValue (plugin, index), setA[(size_t) index]) << "parameter " << index;

        // While set A is active, A_Buf holds set B.
        EXPECT_EQ (plugin.A_Buf[fxBitDepth], 1.0f);
        // Bit depth holds the adjustment made in set B, while the dither type still has B's
        // initial 0. The values being left were therefore stored at the second click.
        EXPECT_EQ (plugin.A_Buf[fxDitherType], 0.0f);

        ASSERT_TRUE (refreshed());
        EXPECT_EQ (button (ButtonId::ab).getButtonText(), "Set A");
    }

    TEST_F (JuceEditorTest, ControlAbClickCopiesTheCurrentSetIntoBothAndChangesNothing)
    {
        setParameterAsHost (plugin, fxDitherType, 1.0f);
        setParameterAsHost (plugin, fxNoiseShaping, 1.0f / 3.0f);
        ASSERT_TRUE (refreshed());

        RecordingListener host (plugin);
        // The modifiers are a static shared by the whole process. The click is handled from the
        // message loop, so Ctrl has to stay set until click() returns, and the old value is put
        // back so that later clicks count as plain ones.
        const auto previousModifiers = juce::ModifierKeys::currentModifiers;
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier);
        click (ButtonId::ab);
        juce::ModifierKeys::currentModifiers = previousModifiers;

        // The copy marks no change, so the timer's next refresh has nothing to show either.
        EXPECT_EQ (plugin.getEditorChange(), ChangeIndicator::nothingPending);
        editor->timerCallback();

        // This button toggles itself when clicked, so being off here means that the editor has set
        // it back.
        EXPECT_FALSE (button (ButtonId::ab).getToggleState());
        EXPECT_EQ (button (ButtonId::ab).getButtonText(), "Set A");
        EXPECT_FALSE (plugin.enaAB);
        // The host values come back as steps: 1.0 * 2 is 2, and 1/3 * 3 is 1.
        EXPECT_EQ (plugin.engineSettings.ditherType, 2);
        EXPECT_EQ (plugin.engineSettings.noiseShaping, 1);
        EXPECT_TRUE (host.changes.empty());

        // In index order: 1 is the dither type and 2 is noise shaping.
        const std::array<float, 5> current { 0.0f, 1.0f, 1.0f / 3.0f, 0.0f, 0.0f };
        EXPECT_EQ (plugin.A_Buf, current);
        EXPECT_EQ (plugin.B_Buf, current);
    }

    //==============================================================================
    TEST_F (JuceEditorTest, TooltipsSwitchedOffHaveNoWindowAtAll)
    {
        EXPECT_NE (editor->getTooltipWindow(), nullptr);

        editor->getSettingsMenu().handleResult (SettingsMenu::showTooltipsId);
        // A null pointer means that the window is gone, not merely hidden.
        EXPECT_EQ (editor->getTooltipWindow(), nullptr);
        EXPECT_EQ (plugin.getDefaultsFile()->getValue (DefaultsFile::tooltipsKey), "0");

        // A new editor keeps the user's choice.
        editor = std::make_unique<JuceEditor> (plugin);
        // The new editor is built before the assignment deletes the old one. It takes the choice
        // from the stored "0", since nothing else is passed to it but the plug-in.
        EXPECT_EQ (editor->getTooltipWindow(), nullptr);

        editor->getSettingsMenu().handleResult (SettingsMenu::showTooltipsId);
        ASSERT_NE (editor->getTooltipWindow(), nullptr);
        // Without a parent it cannot count as a child of the editor, nor be clipped to it.
        EXPECT_EQ (editor->getTooltipWindow()->getParentComponent(), nullptr);
        EXPECT_EQ (plugin.getDefaultsFile()->getValue (DefaultsFile::tooltipsKey), "1");
    }

    //==============================================================================
    TEST_F (JuceEditorTest, PaintsAShadedBackgroundATitleAndBlueButtons)
    {
        // Bypass is switched on first, so that one picture shows a button in each state.
        click (ButtonId::bypass);
        const auto image = snapshot (*editor);

        // Allows a difference of 2 in each channel, enough for rounding in the shading.
        const auto near = [] (juce::Colour a, juce::Colour b)
        {
            return std::abs (a.getRed() - b.getRed()) <= 2 && std::abs (a.getGreen() - b.getGreen()) <= 2
                && std::abs (a.getBlue() - b.getBlue()) <= 2;
        };

        // Column 2 lies left of the title and the buttons; rows 0 and 239 are the first and last
        // of the 240.
        EXPECT_TRUE (near (image.getPixelAt (2, 0), juce::Colour (0xFFF6F3F2))) << image.getPixelAt (2, 0).toString();
        EXPECT_TRUE (near (image.getPixelAt (2, 239), juce::Colour (0xFFF1F0F2))) << image.getPixelAt (2, 239).toString();

        // The title: dark text centred in the top 24 rows, nothing dark below it but the buttons.
        const auto title = boundsWhere (image, [] (juce::Colour c) { return c.getBrightness() < 0.5f; }, { 0, 0, 280, 40 });

        // The searched area ends at row 40, above the first button at row 49, so button texts
        // cannot widen these bounds. The centre to expect is half of 280.
        EXPECT_GT (title.getWidth(), 60);
        EXPECT_LE (title.getBottom(), 24);
        EXPECT_NEAR (title.getCentreX(), 140, 3);

        // Buttons: blue when off, red while a toggling button is on.
        const auto settingsPixel = image.getPixelAt (114, 111);
        // Both points are 2 pixels in from the button's left edge at 112 and 8 rows below its top,
        // at 103 and 76, so they meet the fill rather than the centred text.
        const auto bypassPixel = image.getPixelAt (114, 84);
        EXPECT_GT (settingsPixel.getBlue(), settingsPixel.getRed() + 80) << settingsPixel.toString();
        EXPECT_GT (bypassPixel.getRed(), bypassPixel.getBlue() + 80) << bypassPixel.toString();
    }
}
