/*
 * Checks the editor's popup menu for stepped parameters in both directions: from a normalised
 * parameter value to the listed items and the tick, and from a chosen item id back to a value.
 * Both rest on the same numbering, where item id is step plus one and a step's value is step /
 * (number of steps - 1). The last test follows a choice through to the plugin's engine settings
 * and the host's listener.
 */
#include "editor/ValueMenu.h"

#include "EditorTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    TEST (ValueMenuTest, OneItemPerStepWithTheCurrentStepTicked)
    {
        // The number of texts doubles as the number of steps, so a step added to a parameter needs
        // its text here, in step order.
        const struct { ParameterIndex parameter; std::vector<const char*> texts; } menus[] =
        {
            { fxDitherType,   { "Off", "TPDF", "HP TPDF" } },
            { fxNoiseShaping, { "Off", "Curve 1", "Curve 2", "Curve 3" } },
            { fxBitDepth,     { "Off", "16 bit", "20 bit" } },
        };

        for (const auto& m : menus)
        {
            const auto numSteps = (int) m.texts.size();

            for (int current = 0; current < numSteps; ++current)
            {
                SCOPED_TRACE (testing::Message() << "parameter " << m.parameter << ", step " << current);

                std::vector<MenuEntry> expected;

                for (int step = 0; step < numSteps; ++step)
                    expected.push_back (item (step + 1, m.texts[(size_t) step], step == current));

                // Step 2 of the four noise shaping steps is passed as 2/3 and must come back as a
                // tick on item 3.
                EXPECT_EQ (entriesOf (ValueMenu::create (m.parameter, (float) current / (float) (numSteps - 1))), expected);
            }
        }
    }

    TEST (ValueMenuTest, TheTickFollowsTheRoundedStep)
    {
        // The expected ids follow from truncating value * (steps - 1) + 0.5 and adding one: 0.75
        // on three steps gives 2.0, so step 2 and id 3.
        const struct { ParameterIndex parameter; float value; int tickedId; } cases[] =
        {
            { fxDitherType,   0.74f, 2 },    // 1.98 truncates to step 1
            { fxDitherType,   0.75f, 3 },
            { fxNoiseShaping, 0.5f,  3 },    // 2.0: step 2, "Curve 2"
            { fxBitDepth,     0.24f, 1 },
            { fxBitDepth,     7.0f,  0 },    // a step the menu does not have: nothing ticked
            { fxDitherType,  -1.0f,  0 },
        };

        for (const auto& c : cases)
        {
            // Ids start at 1, which leaves 0 free to mean that no entry was ticked.
            int ticked = 0;

            for (const auto& entry : entriesOf (ValueMenu::create (c.parameter, c.value)))
                if (entry.isTicked)
                    ticked = entry.id;

            EXPECT_EQ (ticked, c.tickedId) << "parameter " << c.parameter << " at " << c.value;
        }
    }

    TEST (ValueMenuTest, EachItemStandsForItsStepsShareOfTheRange)
    {
        const struct { ParameterIndex parameter; int itemId; std::optional<float> value; } cases[] =
        {
            { fxDitherType,   0, std::nullopt },
            { fxDitherType,   1, 0.0f },
            { fxDitherType,   2, 0.5f },
            { fxDitherType,   3, 1.0f },
            { fxDitherType,   4, std::nullopt },
            { fxNoiseShaping, 1, 0.0f },
            { fxNoiseShaping, 2, 1.0f / 3.0f },
            { fxNoiseShaping, 3, 2.0f / 3.0f },
            { fxNoiseShaping, 4, 1.0f },
            { fxNoiseShaping, 5, std::nullopt },
            { fxBitDepth,     2, 0.5f },
            { fxBitDepth,     3, 1.0f },
            { fxBitDepth,    -1, std::nullopt },
        };

        for (const auto& c : cases)
            EXPECT_EQ (ValueMenu::valueForItem (c.parameter, c.itemId), c.value)
                << "parameter " << c.parameter << ", item " << c.itemId;
    }

    TEST (ValueMenuTest, AChoiceReachesProcessorAndHostAndADismissedMenuSendsNothing)
    {
        JucePlugin plugin;
        // Set before the listener is attached, so that only what handleResult sends can be
        // recorded.
        setParameterAsHost (plugin, fxNoiseShaping, 2.0f / 3.0f);
        RecordingListener host (plugin);

        ValueMenu::handleResult (plugin, fxNoiseShaping, 0);
        EXPECT_TRUE (host.changes.empty());
        EXPECT_EQ (plugin.engineSettings.noiseShaping, 2);

        // Choosing the ticked item still sends its value.
        ValueMenu::handleResult (plugin, fxNoiseShaping, 3);
        ValueMenu::handleResult (plugin, fxNoiseShaping, 2);

        // The comparison is exact in order, count and float value, so a duplicate notification
        // would fail it too.
        const std::vector<std::pair<int, float>> expected { { fxNoiseShaping, 2.0f / 3.0f }, { fxNoiseShaping, 1.0f / 3.0f } };
        EXPECT_EQ (host.changes, expected);
        EXPECT_EQ (plugin.engineSettings.noiseShaping, 1);
    }
}
