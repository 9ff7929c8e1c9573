/*
 * Presents an adapted process to the host engine as a plug-in. Construction asks the process for
 * its channel counts and features, derives a layout, makes the ports and stores pointers and
 * counts in a custom data block. The static render routines receive only raw host records: they
 * find that block through the instance record, copy the host's buffer addresses into the channel
 * records, call the process and stamp the outputs where needed. Ports and block have to come from
 * the same layout, because rendering walks the host's entries by the block's counts.
 */
#include "plugin_api/CAdaptorPlugIn.h"

#include "plugin_api/CPlugInInput.h"
#include "plugin_api/CPlugInOutput.h"

#include "abi/EngineStatus.h"

#include "host_engine/HostEngine.h"
#include "host_extension/HostExtension.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <type_traits>

static_assert (std::is_same_v<PlugInWorkerRoutine, NativeRenderRoutine>, "the host calls a worker's routine as a render routine");

namespace
{
    constexpr char kUnknownName[] = "<unknown>";

    /** Whether every one of the first `count` entries leads to a buffer. */
    bool allEntriesHaveBuffers (const HostSlot* entries, int32_t count) noexcept
    {
        // A negative count is taken as 0, so that the end never lies before the start; an empty
        // range answers true.
        return std::all_of (entries, entries + std::max (count, 0),
                            [] (HostSlot entry) { return CAdaptorPlugIn::EntryBuffer (entry) != nullptr; });
    }

    void fillRecord (HostSlot* record, HostSlot entry, int32_t sampleCount) noexcept
    {
        record[CAdaptorPlugIn::kChannelBufferWord] = ToHostSlot (CAdaptorPlugIn::EntryBuffer (entry));
        record[CAdaptorPlugIn::kChannelCountWord] = sampleCount;
    }

    /** The construction's failure is thrown as a bare status, which the instance's
        creator turns into its answer.
    */
    void insertMadePort (CSet<CPlugInPort>& set, CPlugInPort* port)
    {
        if (port == nullptr)
            throw static_cast<int32_t> (kStatus_OutOfMemory);

        set.Insert (port);
    }
}

//==============================================================================
int32_t AdaptorInputIndex (int32_t sideChainId, int32_t inputCount, int32_t i) noexcept
{
    // With a side chain the last input carries its id and the others count from 1: for id 5 and
    // three inputs the results are 1, 2, 5, and without a side chain 1, 2, 3.
    return sideChainId != 0 && i == inputCount - 1 ? sideChainId : i + 1;
}

unsigned char* AdaptorTypeName (IAdaptedProcess& process, unsigned char* buffer)
{
    auto* text = reinterpret_cast<char*> (buffer);

    // sizeof includes the terminating 0, so the substitute name arrives as complete text.
    if (process.GetAdaptedTypeName (text, CAdaptorPlugIn::kNameCapacity) != 0)
        std::memcpy (text, kUnknownName, sizeof (kUnknownName));

    // A type that filled the whole buffer left no terminator of its own.
    text[CAdaptorPlugIn::kNameCapacity - 1] = 0;
    HostExt::TextToPString (text);
    return buffer;
}

//==============================================================================
CAdaptorPlugIn::CAdaptorPlugIn (const SPlugInIdentity& identity, IAdaptedProcess* process, void* inputChannels,
                                void* outputChannels, PlugInWorkerRoutine routine)
    : CPlugIn (identity),
      fWorker (this, routine != nullptr ? routine : &RenderDefault, AdaptorTypeName (*process, fName))
{
    // A routine given by the creator wins; the process is asked for the variant only when none was
    // given.
    if (routine == nullptr && process->GetAdaptedGestalt (kGestaltVariantRender) != 0)
        fWorker.SetRoutine (&RenderVariant38);

    // The layout comes first: MakePorts makes as many ports as it counts, and the block stored
    // below repeats its numbers.
    fLayout = MakeLayout (*process);
    MakePorts();
    fWorker.GetDataSet().Insert (&fCustomData);
    // The block gets runningInputs, which leaves the side chain out; render adds that entry back
    // when the side chain id is not 0.
    fCustomData.Store ({ ToHostSlot (process), ToHostSlot (inputChannels), ToHostSlot (outputChannels),
                         fLayout.runningInputs, fLayout.outputCount, fLayout.sideChainId, fLayout.useHostBlockSize });
}

CAdaptorPlugIn::~CAdaptorPlugIn()
{
    fWorker.GetInputSet().DeleteAll();
    fWorker.GetOutputSet().DeleteAll();
    PublishToHost();
}

CAdaptorPlugIn::Layout CAdaptorPlugIn::MakeLayout (IAdaptedProcess& process)
{
    Layout layout;
    layout.runningInputs = process.GetAdaptedInputCount();
    layout.outputCount = process.GetAdaptedOutputCount();
    const bool hasStems = process.GetAdaptedGestalt (kGestaltStems) != 0;

    if (hasStems)
    {
        const auto stemChannels = process.GetAdaptedStemChannelCount();
        layout.outputCount = static_cast<int16_t> (layout.outputCount + stemChannels);
        layout.runningInputs = static_cast<int16_t> (layout.runningInputs + stemChannels);
    }

    layout.sideChainId = process.GetAdaptedGestalt (kGestaltSideChainInput);
    // The side chain adds exactly one input, whatever the value of its id.
    layout.inputCount = static_cast<int16_t> (layout.runningInputs + (layout.sideChainId != 0 ? 1 : 0));

    // Needs both the process's wish and a host that gives the size; BlockSampleCount later chooses
    // by this word.
    if (process.GetAdaptedGestalt (kGestaltHostBlockSize) != 0 && HostGivesBlockSize())
        layout.useHostBlockSize = 1;

    // With stems there are at least as many running inputs as outputs. One input, two outputs,
    // four stem channels and a side chain first give 5 running inputs, 6 outputs and 6 inputs in
    // all; the one missing raises the inputs to 6 and 7.
    if (hasStems && layout.runningInputs < layout.outputCount)
    {
        const auto missing = static_cast<int16_t> (layout.outputCount - layout.runningInputs);
        layout.runningInputs = static_cast<int16_t> (layout.runningInputs + missing);
        layout.inputCount = static_cast<int16_t> (layout.inputCount + missing);
    }

    return layout;
}

void CAdaptorPlugIn::MakePorts()
{
    // A port that cannot be made ends the construction; the ports made before it
    // are in the plug-in's sets, whose destructor withdraws and deletes them.
    for (int32_t i = 0; i < fLayout.inputCount; ++i)
        insertMadePort (fWorker.GetInputSet(),
                        new (std::nothrow) CPlugInInput (this, AdaptorInputIndex (fLayout.sideChainId, fLayout.inputCount, i)));

    for (int32_t i = 0; i < fLayout.outputCount; ++i)
        insertMadePort (fWorker.GetOutputSet(), new (std::nothrow) CPlugInOutput (this, 0));
}

bool CAdaptorPlugIn::HostGivesBlockSize()
{
    intptr_t answer = 0;
    // A failed query and an answer of 0 both count as no.
    return _FicGestalt (kHostQuantumGestalt, &answer) == 0 && answer != 0;
}

//==============================================================================
float* CAdaptorPlugIn::EntryBuffer (HostSlot entry) noexcept
{
    // Two steps lead to the samples: the entry is the address of a host record, and that record's
    // first word is the buffer's address. Null comes back when either is 0.
    return entry != 0 ? reinterpret_cast<float*> (reinterpret_cast<const HostSlot*> (entry)[0]) : nullptr;
}

const SNativeCustomBlock* CAdaptorPlugIn::CustomBlockOf (const HostSlot* instanceRecord) noexcept
{
    // The result can still be null when the custom data word is 0, so render tests it before use.
    return instanceRecord != nullptr
             ? reinterpret_cast<const SNativeCustomBlock*> (instanceRecord[NativeInstanceRecord::kCustomData])
             : nullptr;
}

int32_t CAdaptorPlugIn::BlockSampleCount (const SNativeCustomBlock& block, const HostSlot* context) noexcept
{
    return block.useHostBlockSize != 0 ? static_cast<int32_t> (context[NativeContextRecord::kSampleCount])
                                       : kNativeDefaultBlockSize;
}

bool CAdaptorPlugIn::SetPortBuffers (HostSlot* const* records, const HostSlot* entries, int32_t count, int32_t sampleCount)
{
    // Stops at the first missing record; those before it have been filled by then.
    for (int32_t i = 0; i < count; ++i)
    {
        if (records[i] == nullptr)
            return false;

        fillRecord (records[i], entries[i], sampleCount);
    }

    return true;
}

void CAdaptorPlugIn::FillPortBuffers (HostSlot* const* records, const HostSlot* entries, int32_t count, int32_t sampleCount)
{
    // Missing records are skipped, so unlike SetPortBuffers this cannot call off the block.
    for (int32_t i = 0; i < count; ++i)
        if (records[i] != nullptr)
            fillRecord (records[i], entries[i], sampleCount);
}

void CAdaptorPlugIn::StampOutputs (HostSlot* outputEntries, int32_t count, const HostSlot* context) noexcept
{
    // The stamp replaces the record's first word, the same word EntryBuffer reads as the buffer
    // address. Work on the samples therefore has to be finished before this runs.
    for (int32_t j = 0; j < count; ++j)
        if (outputEntries[j] != 0)
            reinterpret_cast<HostSlot*> (outputEntries[j])[0] = context[NativeContextRecord::kOutputStamp];
}

void CAdaptorPlugIn::SilenceAndStampOutputs (HostSlot* outputEntries, int32_t count, int32_t sampleCount,
                                             const HostSlot* context) noexcept
{
    // With no samples the clearing is skipped, but the outputs are still stamped below.
    for (int32_t j = 0; j < count && sampleCount > 0; ++j)
        if (auto* buffer = CAdaptorPlugIn::EntryBuffer (outputEntries[j]))
            std::fill_n (buffer, sampleCount, 0.0f);

    // Comes last, because after stamping the buffer addresses can no longer be read from the
    // entries.
    StampOutputs (outputEntries, count, context);
}

//==============================================================================
namespace
{
    /** The two built-in routines differ only in how they fill the channel records
        and in the word they hand to the process.
    */
    enum class ERenderVariant { kDefault, kVariant38 };

    /** Fills the channel records; false when the block is not to be rendered. */
    bool fillRecords (ERenderVariant variant, const SNativeCustomBlock& block, HostSlot* entries, int32_t inputEntries,
                      int32_t sampleCount)
    {
        auto* const* inputs = reinterpret_cast<HostSlot* const*> (block.inputChannels);
        auto* const* outputs = reinterpret_cast<HostSlot* const*> (block.outputChannels);
        auto* outputEntries = entries + inputEntries;

        // Variant 38 tolerates missing records and gives the outputs the full sample count. The
        // default variant calls the block off at a missing record and writes a count of 0 for its
        // outputs.
        if (variant == ERenderVariant::kVariant38)
        {
            CAdaptorPlugIn::FillPortBuffers (inputs, entries, block.numInputs, sampleCount);
            CAdaptorPlugIn::FillPortBuffers (outputs, outputEntries, block.numOutputs, sampleCount);
        }
        else if (! CAdaptorPlugIn::SetPortBuffers (inputs, entries, block.numInputs, sampleCount)
                 || ! CAdaptorPlugIn::SetPortBuffers (outputs, outputEntries, block.numOutputs, 0))
        {
            return false;
        }

        // The side chain id counts from 1, so 5 selects inputs[4]. Its buffer is in the last input
        // entry, matching the place AdaptorInputIndex gives it: with three input entries,
        // entries[2].
        if (block.sideChainInput > 0)
            CAdaptorPlugIn::FillPortBuffers (inputs + block.sideChainInput - 1, entries + inputEntries - 1, 1, sampleCount);

        // Variant 38 has let missing records pass, so it asks here for at least a first output
        // record.
        return variant == ERenderVariant::kDefault || (block.numOutputs > 0 && outputs[0] != nullptr);
    }

    // Answers 0 without stamping when there is nothing to work with or RenderAdapted answers 0.
    // Otherwise it stamps the outputs and answers their number: when the block could not be
    // rendered, when RenderAdapted gave another status, and, after silencing, when it or
    // MarkBlockDone threw.
    int32_t render (ERenderVariant variant, HostSlot* instanceRecord, HostSlot* context) noexcept
    {
        const auto* block = CAdaptorPlugIn::CustomBlockOf (instanceRecord);

        if (block == nullptr || context == nullptr || block->process == 0)
            return 0;

        // The entries hold the inputs, then the side chain if there is one, then the outputs. Two
        // inputs, a side chain and two outputs put the inputs at 0 to 2 and the outputs at 3 and
        // 4.
        const auto inputEntries = static_cast<int16_t> (block->numInputs + (block->sideChainInput != 0 ? 1 : 0));
        const auto sampleCount = CAdaptorPlugIn::BlockSampleCount (*block, context);
        auto* entries = instanceRecord + NativeInstanceRecord::kFirstPort;
        auto* outputEntries = entries + inputEntries;

        // The buffers are checked before fillRecords copies their addresses; a failed test goes
        // straight to the stamping below.
        if (sampleCount > 0 && allEntriesHaveBuffers (entries, inputEntries + block->numOutputs)
            && fillRecords (variant, *block, entries, inputEntries, sampleCount))
        {
            auto* process = reinterpret_cast<IAdaptedProcess*> (block->process);
            // The process gets the address of this local copy, so what it writes there does not
            // reach the host's context.
            int32_t word = variant == ERenderVariant::kVariant38
                             ? static_cast<int32_t> (context[NativeContextRecord::kRenderWord]) : 0;

            try
            {
                const auto rendered = process->RenderAdapted (&word);
                // Runs whatever status RenderAdapted answered, but is skipped when it throws.
                process->MarkBlockDone();

                if (rendered == 0)
                    return 0;
            }
            catch (...)
            {
                // A throw may leave the buffers partly written, so they are cleared before the
                // stamp takes the place of their addresses.
                CAdaptorPlugIn::SilenceAndStampOutputs (outputEntries, block->numOutputs, sampleCount, context);
                return block->numOutputs;
            }
        }

        CAdaptorPlugIn::StampOutputs (outputEntries, block->numOutputs, context);
        return block->numOutputs;
    }
}

int32_t CAdaptorPlugIn::RenderDefault (HostSlot* instanceRecord, HostSlot* context)
{
    return render (ERenderVariant::kDefault, instanceRecord, context);
}

int32_t CAdaptorPlugIn::RenderVariant38 (HostSlot* instanceRecord, HostSlot* context)
{
    return render (ERenderVariant::kVariant38, instanceRecord, context);
}
