#pragma once

#include "adapter/HostRunLoopPump.h"
#include "effect/CEffectGroupMIDI.h"
#include "processor/ProductInfo.h"

#include <juce_core/juce_core.h>

#include <cstdint>

//==============================================================================
/** The product's group: the plug-in's identity as the host sees it (maker, names,
    version, capabilities) and its one effect type, a host-native type of two
    inputs and two outputs whose instances are JucePlugInProcess.

    The group lives from the module's first open to its last close, and for that
    time has the host's main thread run JUCE's message loop. Its destruction
    deletes the instances the host left alive and then takes JUCE's GUI layer down.
*/
class JucePlugInGroup : public CEffectGroupMIDI
{
public:
    static constexpr int32_t kManufacturerId = static_cast<int32_t> (manufacturerCode);
    static constexpr int32_t kTypeId = 0x6A636161;          // 'jcaa'
    static constexpr int32_t kVersionCode = 0x1000a;
    static constexpr int32_t kCategory = 256;
    static constexpr int32_t kSampleRateSupport = 6;
    static constexpr int32_t kChannels = 2;

    /** The group's own capability, and the type's: 48 has the host pass its
        block size to the render routine.
    */
    static constexpr int32_t kGroupGestalt = 14;
    static constexpr int32_t kTypeGestalts[] = { 8, 48 };

    JucePlugInGroup();
    ~JucePlugInGroup() override;

    void CreateEffectTypes() override;

    /** The host's stem format code for a number of channels: 1 -> 0, 2 -> 1, 3 -> 2,
        4 -> 3, 5 -> 5, 6 -> 6, 7 -> 9, 8 -> 10; -1 for any other count.
    */
    static int32_t getStemFormatForChannels (int numChannels) noexcept;

    /** "Tenvaro Dither" and "Dither": the product name, then its short form. */
    static juce::String getPlugInNames();

private:
    HostRunLoopPump runLoopPump;
};
