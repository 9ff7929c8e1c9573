/*
 * Gives tests an audio render whose output can be worked out by hand, and the two effect types
 * that create it. Both types come from makeType, which attaches the factory for the process; each
 * maker then adds the one gestalt that sets its type apart.
 */
#include "TestNativeProcess.h"

#include "controls/CPluginControl_OnOff.h"

#include "host_engine/HostEngine.h"

#include <stdexcept>

void CTestNativeProcess::EffectInit()
{
    AddControl (new CPluginControl_OnOff (kBypassId, "Bypass\nByp", 0, true, nullptr, nullptr));
    SetMasterBypassControl (1);
}

void CTestNativeProcess::RenderAudio (float** inputs, float** outputs, int32_t numSamples)
{
    // The side-chain buffer sits in the input array right after the main inputs, so its index
    // equals their count.
    const auto* sideChain = GetSideChainPort() != 0 ? inputs[GetNumInputs()] : nullptr;
    const float sign = IsRenderBypassed() ? 1.0f : -1.0f;
    intptr_t hold = 0;

    // The sample count is tested first because an empty block has no inputs[0][0] to read.
    if (numSamples > 0 && inputs[0][0] == kHoldingSample && _FicGestalt (kHoldGestalt, &hold) == 0 && hold != 0)
    {
        reinterpret_cast<void (*)()> (hold)();

        if (inputs != GetInputPointers())
            throw std::runtime_error ("the pointer arrays went while the block was in flight");
    }

    for (int16_t channel = 0; channel < GetNumOutputs(); ++channel)
    {
        for (int32_t i = 0; i < numSamples; ++i)
        {
            const auto sample = inputs[channel][i];

            if (sample == kThrowingSample)
                throw std::runtime_error ("the test render refuses this block");

            // A sample of 0.5 with a side chain of 0.25 gives -0.25, or 0.75 while bypassed.
            outputs[channel][i] = sign * sample + (sideChain != nullptr ? sideChain[i] : 0.0f);
        }
    }
}

namespace TestNativeTypes
{
    namespace
    {
        CEffectTypeNative* makeType (int32_t typeId, const char* names)
        {
            auto* type = new CEffectTypeNative (typeId, FourCC ("TSTN"), 0);
            type->SetTypeNames (names);
            type->SetStemFormats (1, 1, -1);
            type->SetProcessFactory ([] { return new CTestNativeProcess(); });
            return type;
        }
    }

    CEffectTypeNative* MakeStereo()
    {
        auto* type = makeType (kStereoId, "Test Native\nNative");
        type->AddGestalt (CAdaptorPlugIn::kGestaltHostBlockSize);
        return type;
    }

    CEffectTypeNative* MakeSideChain()
    {
        auto* type = makeType (kSideChainId, "Test Side Chain\nSide Chain");
        type->AddGestalt (CAdaptorPlugIn::kGestaltSideChainInput);
        return type;
    }
}
