/*
 * Lays out an adaptor's custom block and copies a whole SNativeCustomBlock into or out of it,
 * using the field numbers that the constructor got when it added the fields.
 */
#include "plugin_api/S_NativeP_CustomDataAdmin.h"

// Members are initialised in the order the class declares them, not the order written here, so
// moving a declaration moves its field in the block.
S_NativeP_CustomDataAdmin::S_NativeP_CustomDataAdmin()
    : fProcess (AddPointerField()),
      fInputChannels (AddPointerField()),
      fOutputChannels (AddPointerField()),
      fNumInputs (AddLongField()),
      fNumOutputs (AddLongField()),
      fSideChainInput (AddLongField()),
      fUseHostBlockSize (AddLongField())
{
}

void S_NativeP_CustomDataAdmin::Store (const SNativeCustomBlock& values)
{
    SetPointer (fProcess, values.process);
    SetPointer (fInputChannels, values.inputChannels);
    SetPointer (fOutputChannels, values.outputChannels);
    SetLong (fNumInputs, values.numInputs);
    SetLong (fNumOutputs, values.numOutputs);
    SetLong (fSideChainInput, values.sideChainInput);
    SetLong (fUseHostBlockSize, values.useHostBlockSize);
}

SNativeCustomBlock S_NativeP_CustomDataAdmin::Load()
{
    return { GetPointer (fProcess), GetPointer (fInputChannels), GetPointer (fOutputChannels),
             GetLong (fNumInputs), GetLong (fNumOutputs), GetLong (fSideChainInput), GetLong (fUseHostBlockSize) };
}
