#pragma once

#include "abi/NativeRenderRecords.h"
#include "plugin_api/CPlugIn.h"
#include "plugin_api/CPlugInWorker.h"
#include "plugin_api/IAdaptedProcess.h"
#include "plugin_api/S_NativeP_CustomDataAdmin.h"

//==============================================================================
/** The plug-in of the older interface through which the host engine runs one
    process instance's audio: its ports, one worker whose routine the host calls
    for every block, and the custom block that routine reads (the instance, its
    channel arrays and counts).

    Made when the instance is initialised; its maker publishes it at once. When
    destroyed it deletes its ports, publishes itself once more with no ports, and
    then withdraws every object it registered.
*/
class CAdaptorPlugIn : public CPlugIn
{
public:
    /** The capability selectors of the type that shape the adaptor. */
    static constexpr int32_t kGestaltSideChainInput = 5;
    static constexpr int32_t kGestaltVariantRender = 38;
    static constexpr int32_t kGestaltStems = 41;
    static constexpr int32_t kGestaltHostBlockSize = 48;

    /** Whether the host answers kHostQuantumGestalt with non-zero: its blocks are
        not of the default size.
    */
    static bool HostGivesBlockSize();

    /** The capacity of the name buffer. */
    static constexpr int kNameCapacity = 64;

    /** In a channel record of the process: the buffer's word and the sample count's. */
    static constexpr int kChannelBufferWord = 4;
    static constexpr int kChannelCountWord = 5;

    /** Builds the adaptor for `process`, whose channel arrays the custom block
        hands to the render routine; a null `routine` picks one of the two below.
        A port that cannot be made throws -9006 as a plain number, with every
        object made so far withdrawn and deleted.
    */
    CAdaptorPlugIn (const SPlugInIdentity& identity, IAdaptedProcess* process, void* inputChannels,
                    void* outputChannels, PlugInWorkerRoutine routine);
    ~CAdaptorPlugIn() override;

    /** The render routines: both answer the number of outputs stamped, or 0. They
        never throw into the host: a render that throws leaves the outputs silent
        and stamped. A block of no samples, a null record or a null buffer renders
        nothing.
    */
    static int32_t RenderDefault (HostSlot* instanceRecord, HostSlot* context);
    static int32_t RenderVariant38 (HostSlot* instanceRecord, HostSlot* context);

    /** Fills the first `count` channel records with the buffers of the host entries
        and `sampleCount`; false at the first null record (the ones before it are
        filled). The render routines have made sure beforehand that every entry
        leads to a buffer, so that is not asked again here, block after block.
    */
    static bool SetPortBuffers (HostSlot* const* records, const HostSlot* entries, int32_t count, int32_t sampleCount);

    /** Fills every non-null record of the first `count`; null ones are skipped. */
    static void FillPortBuffers (HostSlot* const* records, const HostSlot* entries, int32_t count, int32_t sampleCount);

    /** The sample count of a block: the context's count when the block asks for the
        host's, else the default.
    */
    static int32_t BlockSampleCount (const SNativeCustomBlock& block, const HostSlot* context) noexcept;

    /** The buffer of an instance record's port entry (the first word of the host
        channel structure it points to); null for a null entry.
    */
    static float* EntryBuffer (HostSlot entry) noexcept;

    /** The custom block an instance record points to; null when there is none. */
    static const SNativeCustomBlock* CustomBlockOf (const HostSlot* instanceRecord) noexcept;

    /** Zeroes `sampleCount` samples of each output entry's buffer, then stores the
        context's stamp in each entry; null entries and buffers are skipped.
    */
    static void SilenceAndStampOutputs (HostSlot* outputEntries, int32_t count, int32_t sampleCount,
                                        const HostSlot* context) noexcept;

    /** Stores the context's stamp in the first word of each non-null output entry. */
    static void StampOutputs (HostSlot* outputEntries, int32_t count, const HostSlot* context) noexcept;

    CPlugInWorker& GetWorker() noexcept                     { return fWorker; }
    S_NativeP_CustomDataAdmin& GetCustomData() noexcept     { return fCustomData; }
    const unsigned char* GetName() const noexcept           { return fName; }

private:
    /** The counts and flags the type's capabilities give, before any port is made. */
    struct Layout
    {
        int16_t inputCount = 0;     ///< ports on the input side, the side chain included
        int16_t runningInputs = 0;  ///< without the side chain
        int16_t outputCount = 0;
        int32_t sideChainId = 0;
        int32_t useHostBlockSize = 0;
    };

    static Layout MakeLayout (IAdaptedProcess& process);
    void MakePorts();

    unsigned char fName[kNameCapacity] {};
    CPlugInWorker fWorker;
    S_NativeP_CustomDataAdmin fCustomData;
    Layout fLayout;
};

/** The port index of input `i` of `inputCount`: the side-chain id for the last one
    when there is a side chain, else i + 1.
*/
int32_t AdaptorInputIndex (int32_t sideChainId, int32_t inputCount, int32_t i) noexcept;

/** The type's name as a length-prefixed string in `buffer` (kNameCapacity bytes),
    or "<unknown>" in the same form when the type gives none. Answers `buffer`.
*/
unsigned char* AdaptorTypeName (IAdaptedProcess& process, unsigned char* buffer);
