/*
 * Exchanges the live parameter values with a stored set, or copies them into both buffers.
 */
#include "AbSets.h"

#include "ParameterAccess.h"
#include "../processor/JucePlugin.h"

void AbSets::switchTo (JucePlugin& plugin, bool toSetB)
{
    ParameterAccess::setValueNotifyingHost (plugin, fxEnaAB, toSetB ? 1.0f : 0.0f);

    auto& storeInto = toSetB ? plugin.B_Buf : plugin.A_Buf;
    const auto& loadFrom = toSetB ? plugin.A_Buf : plugin.B_Buf;

    for (int index = 0; index < numParameters; ++index)
    {
        // The live value must be saved before the load below replaces it.
        storeInto[(size_t) index] = ParameterAccess::getValue (plugin, index);

        // Loading this one could undo the switch made above, as the buffer may hold the other
        // set's value.
        if (index != fxEnaAB)
            ParameterAccess::setValueNotifyingHost (plugin, index, loadFrom[(size_t) index]);
    }
}

void AbSets::copyCurrentToBoth (JucePlugin& plugin)
{
    for (int index = 0; index < numParameters; ++index)
        plugin.A_Buf[(size_t) index] = plugin.B_Buf[(size_t) index] = ParameterAccess::getValue (plugin, index);
}
