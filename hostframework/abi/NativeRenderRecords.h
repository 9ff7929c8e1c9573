#pragma once

#include "abi/FourCharCode.h"

#include <cstddef>
#include <cstdint>

/** The host capability ('vqta') that answers non-zero when the host's Native
    blocks are not of the default size.
*/
constexpr int32_t kHostQuantumGestalt = FourCC ("vqta");

//==============================================================================
/** The records through which the host engine runs the render routine of a plug-in
    of the older interface, for the module that reads them and the host that
    builds them. The routine is called once per block with the instance record and
    the context record; both are arrays of pointer-sized words, numbered as the
    host numbers them.
*/

/** A worker's render routine: (instance record, context record) -> a 32-bit result. */
using NativeRenderRoutine = int32_t (*) (intptr_t* instanceRecord, intptr_t* context);

namespace NativeInstanceRecord
{
    /** Word 2: the shared custom-data block (SNativeCustomBlock). */
    constexpr int kCustomData = 2;

    /** From word 3 on, one entry per port: the inputs (the side-chain input last),
        then the outputs. Each entry points to a host channel structure whose first
        word is the channel's buffer.
    */
    constexpr int kFirstPort = 3;
}

namespace NativeContextRecord
{
    /** Word 3: stored into the first word of each output channel structure when a
        block ends without the process having rendered it.
    */
    constexpr int kOutputStamp = 3;

    /** Word 21: handed to the process's render by the variant routine. */
    constexpr int kRenderWord = 21;

    /** Word 22: the block's sample count, read when the custom block asks for it. */
    constexpr int kSampleCount = 22;

    /** The words a context record has at least. */
    constexpr int kSize = 23;
}

/** The block a process shares with its render routine: three pointers, then four
    32-bit counts and flags, in the order the plug-in declares its fields.
*/
struct SNativeCustomBlock
{
    intptr_t process;
    intptr_t inputChannels;     ///< the process's array of input channel-record pointers
    intptr_t outputChannels;    ///< the process's array of output channel-record pointers
    int32_t numInputs;          ///< without the side-chain input
    int32_t numOutputs;
    int32_t sideChainInput;     ///< the side-chain input's port id; 0 for none
    int32_t useHostBlockSize;   ///< non-zero: the sample count is the context's word 22
};

static_assert (sizeof (SNativeCustomBlock) == 3 * sizeof (intptr_t) + 4 * sizeof (int32_t), "packed as declared");
static_assert (offsetof (SNativeCustomBlock, numInputs) == 3 * sizeof (intptr_t), "the counts follow the pointers");

/** A block rendered without the host giving its size has this many samples. */
constexpr int32_t kNativeDefaultBlockSize = 32;
