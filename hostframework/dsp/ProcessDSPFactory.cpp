/*
 * Picks the process DSP class by asking the shim about the card first and the chip last; the first
 * match wins.
 */
#include "dsp/ProcessDSPFactory.h"

#include "dsp/C321ChipDSP.h"
#include "dsp/COnyxChipDSP.h"
#include "dsp/CPrestoChipDSP.h"
#include "dsp/DsiShim.h"

#include <stdexcept>

std::unique_ptr<CProcessDSP> GetNewCProcessDSP (DSIDSPRecord* dsp)
{
    if (DsiShimIsCardType18 (dsp))
        return std::make_unique<CProcessDSP>();

    if (DsiShimIsCardType21 (dsp))
        return std::make_unique<COnyxChipDSP>();

    uint8_t answer = 0;

    // A query that fails counts as a no, so the next test still runs.
    if (DsiShimIsPresto (dsp, &answer) == 0 && answer != 0)
        return std::make_unique<CPrestoChipDSP>();

    if (DsiShimIsDSP321 (dsp, &answer) == 0 && answer != 0)
        return std::make_unique<C321ChipDSP>();

    throw std::runtime_error ("unrecognized card type in GetNewCProcessDSP()");
}
