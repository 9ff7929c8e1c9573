#pragma once

#include "plugin_api/CPlugInData.h"

#include "abi/NativeRenderRecords.h"

//==============================================================================
/** The custom data object of an adaptor: the block its render routine finds
    through the instance record. Its fields are declared in the order of
    SNativeCustomBlock, so the block the host shares has that layout.
*/
class S_NativeP_CustomDataAdmin : public CPlugInData
{
public:
    S_NativeP_CustomDataAdmin();

    /** Stores every field, in declared order. */
    void Store (const SNativeCustomBlock& values);

    /** The fields as they are now (from the host's block when it bound one). */
    SNativeCustomBlock Load();

private:
    const int32_t fProcess;
    const int32_t fInputChannels;
    const int32_t fOutputChannels;
    const int32_t fNumInputs;
    const int32_t fNumOutputs;
    const int32_t fSideChainInput;
    const int32_t fUseHostBlockSize;
};
