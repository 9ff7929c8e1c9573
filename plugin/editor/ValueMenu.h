#pragma once

#include "../processor/Parameters.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

//==============================================================================
/** The menu of a choice parameter's values that the dither, noise-shaping and
    bit-depth buttons open: one item per step, named as the step, with the current
    step ticked.

    Building the menu and acting on its result are separate, so that the editor can
    show the menu however it shows menus and tests can check both without a window.
*/
class ValueMenu
{
public:
    /** Item ids are the step plus one, as 0 is a dismissed menu. */
    static juce::PopupMenu create (ParameterIndex parameter, float currentValue);

    /** The normalised value that choosing item `itemId` stands for: the step's share
        of the range, or nothing for a dismissed menu or an unknown id.
    */
    static std::optional<float> valueForItem (ParameterIndex parameter, int itemId);

    /** Sends the chosen value to the processor and its host, also when it equals the
        current value; a dismissed menu sends nothing. The button's text follows on
        the editor's next refresh.
    */
    static void handleResult (juce::AudioProcessor& processor, ParameterIndex parameter, int itemId);

    ValueMenu() = delete;
};
