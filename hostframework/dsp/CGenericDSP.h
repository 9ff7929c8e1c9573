#pragma once

#include "dsp/CProcessDSP.h"

//==============================================================================
/** The process DSP of the chip families that need a word of their own. */
class CGenericDSP : public CProcessDSP
{
public:
    CGenericDSP() = default;

    void SetExtraWord (int32_t word) noexcept   { fExtraWord = word; }
    int32_t GetExtraWord() const noexcept       { return fExtraWord; }

private:
    int32_t fExtraWord = 0;
};
