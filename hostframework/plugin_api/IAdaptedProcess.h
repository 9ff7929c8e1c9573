#pragma once

#include <cstdint>

//==============================================================================
/** What the adaptor of the older interface needs from the process instance whose
    audio it carries, and nothing more: the type's name and capabilities, the
    instance's channel counts, its render operation and its block-done flag.
    The adaptor keeps the instance as this interface in the shared custom block,
    where its render routines find it again.
*/
class IAdaptedProcess
{
public:
    /** The type's name as terminated text into `name` (`capacity` bytes); a non-zero
        status when the type gives none.
    */
    virtual int32_t GetAdaptedTypeName (char* name, int32_t capacity) = 0;

    /** The type's answer to a capability selector; 0 when it gives none. */
    virtual int32_t GetAdaptedGestalt (int32_t selector) = 0;

    /** The instance's input count (its side-chain input not included) and output count. */
    virtual int16_t GetAdaptedInputCount() = 0;
    virtual int16_t GetAdaptedOutputCount() = 0;

    /** The channels of every stem of the instance together; 0 when it has none or
        they cannot be had.
    */
    virtual int16_t GetAdaptedStemChannelCount() = 0;

    /** Renders the block whose buffers the routine put in the channel records;
        non-zero when it was rendered. `word` is the routine's word for the process.
    */
    virtual int32_t RenderAdapted (int32_t* word) = 0;

    /** Notes that a block was rendered to the end. */
    virtual void MarkBlockDone() = 0;

protected:
    ~IAdaptedProcess() = default;
};
