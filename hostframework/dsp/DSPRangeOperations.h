#pragma once

#include "dsp_interface/DSIRecords.h"

#include <cstdint>

//==============================================================================
/** Operations applied to a range of indexes on a DSP, undone when one fails.

    The target does and undoes one index at a time. A range runs from its start
    for `count` indexes; a range that starts below 0 skips index 0. The status
    -7103 (an index the target has nothing for) counts as success; at the first
    other failure the indexes already done are undone, last first, and that status
    is answered. A range that runs past index 32767 is refused with -7300 before
    anything is done.
*/
class IDSPRangeTarget
{
public:
    virtual int16_t Do (DSIDSPRecord* dsp, int16_t index) = 0;
    virtual int16_t Undo (DSIDSPRecord* dsp, int16_t index) = 0;

    /** Called before a combined operation, and with 0 after one that did not complete. */
    virtual void Begin() {}
    virtual void End (int32_t) {}

protected:
    ~IDSPRangeTarget() = default;
};

/** One range of indexes. */
struct SDSPRange
{
    int16_t start;
    int16_t count;
};

/** Applies the target to the range; 0 or the first failure, with the range undone. */
int16_t ApplyDSPRange (IDSPRangeTarget& target, DSIDSPRecord* dsp, SDSPRange range);

/** The range, then, when `mode` is 1, the further range; a failure of the further
    range undoes the first as well.
*/
int16_t ApplyDSPRanges (IDSPRangeTarget& target, DSIDSPRecord* dsp, SDSPRange range, int32_t mode, SDSPRange further);

/** ApplyDSPRanges when `withFurther` is set, else ApplyDSPRange; a failure is thrown
    as a CEngineError.
*/
void ApplyDSPRangesOrThrow (IDSPRangeTarget& target, DSIDSPRecord* dsp, bool withFurther, SDSPRange range, int32_t mode,
                            SDSPRange further);

/** Both ranges of two targets inside Begin of the first target and, unless both
    completed, its End with 0.
*/
void ApplyDSPRangesCombined (IDSPRangeTarget& first, IDSPRangeTarget& second, DSIDSPRecord* dsp, SDSPRange range,
                             int32_t mode, SDSPRange further);
