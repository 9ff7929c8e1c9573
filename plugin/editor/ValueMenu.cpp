/*
 * Turns a parameter's step table into a popup menu and a picked item id back into a normalised
 * value for the host, both sides reading the same table entry.
 */
#include "ValueMenu.h"

#include "ParameterAccess.h"

juce::PopupMenu ValueMenu::create (ParameterIndex parameter, float currentValue)
{
    const auto& info = parameterTable[(size_t) parameter];
    const auto currentStep = stepForValue (parameter, currentValue);
    juce::PopupMenu menu;

    for (int step = 0; step < info.numSteps; ++step)
        menu.addItem (step + 1, info.stepNames[(size_t) step], true, step == currentStep);

    return menu;
}

std::optional<float> ValueMenu::valueForItem (ParameterIndex parameter, int itemId)
{
    const auto numSteps = parameterTable[(size_t) parameter].numSteps;

    // With three steps, ids 1 to 3 become steps 0 to 2, while 0 and 4 give nothing.
    if (itemId < 1 || itemId > numSteps)
        return std::nullopt;

    return valueForStep (parameter, itemId - 1);
}

void ValueMenu::handleResult (juce::AudioProcessor& processor, ParameterIndex parameter, int itemId)
{
    if (const auto value = valueForItem (parameter, itemId))
        ParameterAccess::setValueNotifyingHost (processor, parameter, *value);
}
