#include "adapter/JucePlugInGroup.h"

#include "adapter/JucePlugInProcess.h"
#include "effect/CEffectTypeNative.h"
#include "process/ProcessGroupFactory.h"
#include "processor/ProductInfo.h"

#include <juce_events/juce_events.h>

#include <iterator>
#include <memory>
#include <new>

namespace
{
    /** Stem format codes by channel count, from one channel up. */
    constexpr int32_t stemFormats[] = { 0, 1, 2, 3, 5, 6, 9, 10 };
}

JucePlugInGroup::JucePlugInGroup()
{
    SetManufacturer (makerName, kManufacturerId);
    SetPlugInNames (getPlugInNames().toRawUTF8(), kVersionCode);
    AddGestalt (kGroupGestalt);
}

JucePlugInGroup::~JucePlugInGroup()
{
    // Instances the host left alive go first, while JUCE and this group are whole:
    // their processors stop timers and their MIDI clients give back node ids.
    try
    {
        DeleteTypes();
    }
    catch (...)
    {
        // A type that fails to go away must not keep JUCE up.
    }

    juce::shutdownJuce_GUI();
}

void JucePlugInGroup::CreateEffectTypes()
{
    auto type = std::make_unique<CEffectTypeNative> (kTypeId, static_cast<int32_t> (productCode), kCategory);
    type->SetTypeNames (getPlugInNames().toRawUTF8());
    type->SetSampleRateSupport (kSampleRateSupport);

    const auto stem = getStemFormatForChannels (kChannels);
    type->SetStemFormats (stem, stem, 0);

    for (const auto gestalt : kTypeGestalts)
        type->AddGestalt (gestalt);

    type->SetProcessFactory (JucePlugInProcess::createNewProcess, 0);
    AddEffectType (type.release());
}

int32_t JucePlugInGroup::getStemFormatForChannels (int numChannels) noexcept
{
    return numChannels >= 1 && numChannels <= static_cast<int> (std::size (stemFormats))
               ? stemFormats[numChannels - 1]
               : -1;
}

juce::String JucePlugInGroup::getPlugInNames()
{
    const juce::String name (productName);
    return name + "\n" + name.fromFirstOccurrenceOf (" ", false, false);
}

//==============================================================================
// The module's group, which the entry creates through the group factory.
CProcessGroupInterface* CreateNewProcessGroup()
{
    return new (std::nothrow) JucePlugInGroup();
}
