/*
 * Turns the current settings of an instance's controls into stored entries, and compares stored
 * entries with what the controls hold now. Collect fills the parser, FindStoredValue converts an
 * entry back into the control's host value, and MatchesControls does this control by control. Both
 * directions derive the key from the control id. Walking the controls in the order they were
 * stored suits the parser's cursor, which then finds each entry at the first try.
 */
#include "effect/ControlsStateChunk.h"

#include "controls/CPluginControl_Continuous.h"
#include "controls/CPluginControl_Discrete.h"

#include <array>
#include <cstring>

namespace
{
    constexpr int32_t kMaxValueText = 255;

    std::string keyOf (const CPluginControl& control)
    {
        return ChunkDataParser::KeyOfControlId (control.GetId());
    }

    // A difference too small to show in the value text counts as a match. The arrays start zeroed
    // and have one byte more than the length passed.
    bool textsMatch (const CPluginControl_Continuous& control, int32_t stored)
    {
        std::array<char, kMaxValueText + 1> storedText {}, currentText {};
        control.GetValueString (storedText.data(), kMaxValueText, stored);
        control.GetValueString (currentText.data(), kMaxValueText, control.GetValue());
        return std::strcmp (storedText.data(), currentText.data()) == 0;
    }

    /** Whether the value `state` holds for the control, if any, is its current one. */
    bool controlMatches (ChunkDataParser& state, const CPluginControl& control)
    {
        int32_t stored = 0;

        // A control without a usable entry counts as matching, so it can't make the whole
        // comparison fail.
        if (! ControlsStateChunk::FindStoredValue (state, control, &stored))
            return true;

        if (const auto* continuous = dynamic_cast<const CPluginControl_Continuous*> (&control))
            return textsMatch (*continuous, stored);

        // The reference cast can't throw here: FindStoredValue succeeds just for continuous and
        // discrete controls, and the continuous ones have returned above.
        const auto& discrete = dynamic_cast<const CPluginControl_Discrete&> (control);
        return stored == discrete.IndexToValue (discrete.GetIndex());
    }
}

namespace ControlsStateChunk
{
    void Collect (ChunkDataParser& state, const ControlList& controls, const std::set<int32_t>& leftOut)
    {
        state.Clear();

        for (int32_t index = 1; index <= controls.count; ++index)
        {
            const auto* control = controls.at (index);

            if (control == nullptr || leftOut.count (control->GetId()) != 0)
                continue;

            // FindStoredValue tests the classes in this same order, so it asks for the entry type
            // that was stored.
            if (const auto* continuous = dynamic_cast<const CPluginControl_Continuous*> (control))
                state.AddDouble (keyOf (*control), continuous->GetValueAsDouble());
            else if (const auto* discrete = dynamic_cast<const CPluginControl_Discrete*> (control))
                state.AddLong (keyOf (*control), discrete->GetIndex());
        }
    }

    bool FindStoredValue (ChunkDataParser& state, const CPluginControl& control, int32_t* value)
    {
        if (const auto* continuous = dynamic_cast<const CPluginControl_Continuous*> (&control))
        {
            double number = 0.0;

            if (! state.FindDouble (keyOf (control), &number))
                return false;

            *value = continuous->DoubleToValue (number);
            return true;
        }

        if (const auto* discrete = dynamic_cast<const CPluginControl_Discrete*> (&control))
        {
            int32_t index = 0;

            if (! state.FindLong (keyOf (control), &index))
                return false;

            *value = discrete->IndexToValue (index);
            return true;
        }

        return false;
    }

    bool MatchesControls (ChunkDataParser& state, const ControlList& controls, int32_t skippedIndex)
    {
        for (int32_t index = 1; index <= controls.count; ++index)
        {
            const auto* control = controls.at (index);

            // An index outside 1 to the count, such as 0, skips no control.
            if (index != skippedIndex && control != nullptr && ! controlMatches (state, *control))
                return false;
        }

        return true;
    }
}
