#pragma once

#include "abi/FourCharCode.h"
#include "effect/CEffectProcessNative.h"
#include "effect/CEffectTypeNative.h"

//==============================================================================
/** An instance of the test Native types: a master bypass "Bypass" ('Byps') and a
    render that writes each input, sign flipped, to the output of the same number
    (unflipped while bypassed) and adds the side-chain input when the type has one.
    It reads a whole sample before it writes one, so inputs and outputs may be the
    same buffers. A block that holds kThrowingSample makes the render throw; one
    whose first input starts with kHoldingSample first calls the function that the
    host answers to the capability query kHoldGestalt, which lets a test hold a
    block in flight, and throws when the instance freed its pointer arrays meanwhile.
*/
class CTestNativeProcess : public CEffectProcessNative
{
public:
    static constexpr int32_t kBypassId = FourCC ("Byps");
    static constexpr float kThrowingSample = 1234.0f;
    static constexpr float kHoldingSample = 4321.0f;
    static constexpr int32_t kHoldGestalt = FourCC ("hold");

    void EffectInit() override;
    void RenderAudio (float** inputs, float** outputs, int32_t numSamples) override;
};

/** The test Native types, stereo in and out: 'tstn' takes the host's block size
    (gestalt 48); 'tsns' has a side-chain input and renders blocks of the default
    size.
*/
namespace TestNativeTypes
{
    constexpr int32_t kStereoId = FourCC ("tstn");
    constexpr int32_t kSideChainId = FourCC ("tsns");

    CEffectTypeNative* MakeStereo();
    CEffectTypeNative* MakeSideChain();
}
