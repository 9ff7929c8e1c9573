/*
 * Checks an adaptor plug-in against a simulated host, first as the objects it registers and the
 * messages it publishes, then as the render routines the host calls for one block. In the first
 * part a fake process and a few gestalts decide how many ports are made and what the custom block
 * holds, and the recorded events show the order of registration, publication and withdrawal. The
 * second part builds the host's channel structures, instance record and context by hand and calls
 * the static routines on them directly, with no adaptor made. The fake process serves both parts:
 * tests set its answers beforehand and read its counters afterwards.
 */
#include "plugin_api/CAdaptorPlugIn.h"
#include "plugin_api/CPlugInPort.h"

#include "abi/FourCharCode.h"

#include "host_engine/HostEngineSimulation.h"

#include "RecordingRegistry.h"

#include <array>
#include <atomic>
#include <cstring>
#include <functional>
#include <map>
#include <new>
#include <stdexcept>
#include <string>

//==============================================================================
// Allocations without exceptions (the adaptor makes its ports with them) can be
// made to fail from a chosen one on, so that a failure part-way is reproducible.
namespace
{
    // Minus one means no limit. A positive number is how many such allocations still succeed, and
    // zero makes every later one fail until a test sets the counter again.
    std::atomic<int> nothrowAllocationsLeft { -1 };
}

// Replaces the program-wide nothrow form, so any nothrow allocation made while a limit is set uses
// up the count, not just those for ports. Plain new never looks at the counter.
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    if (nothrowAllocationsLeft.load() == 0)
        return nullptr;

    // Only a positive count is lowered, so minus one stays minus one. With a count of 2, two
    // allocations succeed and the third finds 0 and gets null.
    if (nothrowAllocationsLeft.load() > 0)
        --nothrowAllocationsLeft;

    try
    {
        // The memory comes from the plain operator, so the ordinary delete can release it. That
        // operator reports failure by throwing, which must not leave a noexcept function, hence
        // the catch that turns it into null.
        return ::operator new (size);
    }
    catch (...)
    {
        return nullptr;
    }
}

namespace
{
    // The five values differ from one another, so a swapped field shows up when the plug-in's
    // published message is compared.
    const SPlugInIdentity kIdentity { { FourCC ("Manu"), FourCC ("Prod"), FourCC ("Type") }, 21, 22 };
    constexpr int32_t kVqta = kHostQuantumGestalt;

    /** A process whose type answers what a test sets, and which counts its renders. */
    struct SFakeProcess final : IAdaptedProcess
    {
        const char* name = "Fake Dither";
        std::map<int32_t, int32_t> gestalts;
        int16_t inputs = 2;
        int16_t outputs = 2;
        int16_t stemChannels = 0;
        int32_t renderAnswer = 1;
        bool throwsInRender = false;
        int renders = 0;
        int blocksDone = 0;
        int32_t lastWord = -1;

        int32_t GetAdaptedTypeName (char* text, int32_t capacity) override
        {
            // A null name stands for a type that cannot tell its name; the text is then left
            // untouched and the negative answer is the only sign of it.
            if (name == nullptr)
                return -1;

            // Zeros fill the space after a shorter name, but a name of capacity characters or more
            // is written without a terminator, so the caller must not count on one.
            std::strncpy (text, name, static_cast<std::size_t> (capacity));
            return 0;
        }

        int32_t GetAdaptedGestalt (int32_t selector) override
        {
            // A selector the test did not set answers 0, so a capability is off unless it is put
            // in the map.
            const auto found = gestalts.find (selector);
            return found != gestalts.end() ? found->second : 0;
        }

        int16_t GetAdaptedInputCount() override         { return inputs; }
        int16_t GetAdaptedOutputCount() override        { return outputs; }
        int16_t GetAdaptedStemChannelCount() override   { return stemChannels; }

        int32_t RenderAdapted (int32_t* word) override
        {
            // Counted before the throw, so a render that fails still shows up in the count.
            ++renders;
            lastWord = *word;

            if (throwsInRender)
                throw std::runtime_error ("render failed");

            return renderAnswer;
        }

        void MarkBlockDone() override { ++blocksDone; }
    };

    int32_t RenderNothing (HostSlot*, HostSlot*) { return 0; }

    class CAdaptorPlugInTest : public RecordingRegistryTest
    {
    protected:
        // The engine's gestalts outlive a single fixture, so they are cleared first and again in
        // the destructor. The value 1 set here is what lets selector 48 take effect; one case
        // below sets it to 0 instead.
        CAdaptorPlugInTest()
        {
            HostEngineSimulation::Reset();
            HostEngineSimulation::SetGestalt (kVqta, 0, 1);
        }

        ~CAdaptorPlugInTest() override { HostEngineSimulation::Reset(); }

        // The adaptor is given addresses of the fixture's own process and record arrays, and its
        // custom block stores them. The fixture must therefore outlive the adaptor, which holds
        // here because the tests keep it in a local variable.
        std::unique_ptr<CAdaptorPlugIn> Make (PlugInWorkerRoutine routine = &RenderNothing)
        {
            return std::make_unique<CAdaptorPlugIn> (kIdentity, &process, inputRecords.data(), outputRecords.data(), routine);
        }

        static std::vector<int32_t> Indexes (CSet<CPlugInPort>& set)
        {
            std::vector<int32_t> indexes;

            for (auto* port : set)
                indexes.push_back (port->GetIndex());

            return indexes;
        }

        SFakeProcess process;
        std::array<HostSlot*, 8> inputRecords {};
        std::array<HostSlot*, 8> outputRecords {};
    };

    //==============================================================================
    TEST_F (CAdaptorPlugInTest, RegistersItsObjectsAndPublishesTwoInputsAndTwoOutputs)
    {
        const auto adaptor = Make();
        auto& worker = adaptor->GetWorker();
        auto& data = adaptor->GetCustomData();
        // Positions in a port set count from 1, so At (2) is the second and last port of a stereo
        // set.
        auto* in1 = worker.GetInputSet().At (1);
        auto* in2 = worker.GetInputSet().At (2);
        auto* out1 = worker.GetOutputSet().At (1);
        auto* out2 = worker.GetOutputSet().At (2);
        ASSERT_NE (in2, nullptr);
        ASSERT_NE (out2, nullptr);

        std::vector<std::pair<const void*, int32_t>> registered;

        for (const auto& event : Events())
            if (event.kind == Event::Kind::registered)
                registered.emplace_back (event.object, event.objectKind);

        // Registration runs from the plug-in itself (3) through its worker (7) and data object (8)
        // to the inputs (4) and then the outputs (5). The comparison is on order as well as
        // content.
        const std::vector<std::pair<const void*, int32_t>> expected {
            { adaptor.get(), 3 }, { &worker, 7 }, { &data, 8 }, { in1, 4 }, { in2, 4 }, { out1, 5 }, { out2, 5 } };
        EXPECT_EQ (registered, expected);

        // Drops what construction recorded, so that the messages compared below come from the
        // publication alone.
        HostObjectRegistrySimulation::ClearEvents();
        EXPECT_EQ (adaptor->PublishToHost(), 0);

        const auto self = Slot (adaptor.get());
        // The publication is framed by { 2 } and { 3 }. Between them come the ports, the worker,
        // the data object and last the plug-in, so the worker and the plug-in name ports that were
        // described earlier. A count stands before each list of objects: "2, Slot (in1), Slot
        // (in2)" is two inputs. The address of the shared-block field is not known here, so it is
        // taken from message 6 itself and that one value is not really tested.
        const std::vector<std::vector<intptr_t>> sequence {
            { 2 },
            { 1, self, 1 }, { 1, self, 2 },
            { 1, self, 1 }, { 1, self, 2 },
            { 1, ToHostSlot (&RenderNothing), 4, 1, Slot (&data), 2, Slot (in1), Slot (in2), 2, Slot (out1), Slot (out2), 0,
              Slot (adaptor->GetName()), 0 },
            { 1, 0, static_cast<intptr_t> (sizeof (SNativeCustomBlock)), Messages()[6][3] },
            { 1, FourCC ("Manu"), FourCC ("Prod"), FourCC ("Type"), 21, 22, 2, Slot (in1), Slot (in2), 2, Slot (out1),
              Slot (out2), 1, Slot (&worker) },
            { 3 } };
        EXPECT_EQ (Messages(), sequence);
        // The literal is split because a hex escape takes in every hex digit that follows, and the
        // F and a of the name are hex digits. 0x0B is 11, the length of the name.
        EXPECT_EQ (std::string (reinterpret_cast<const char*> (adaptor->GetName())), "\x0B" "Fake Dither");
    }

    TEST_F (CAdaptorPlugInTest, DestructionPublishesNoPortsThenWithdrawsEverything)
    {
        auto adaptor = Make();
        // Addresses are noted while the objects live. After the reset they serve only for
        // comparison and must not be dereferenced.
        const auto* plugIn = adaptor.get();
        const auto* worker = &adaptor->GetWorker();
        const auto* data = &adaptor->GetCustomData();
        const auto name = Slot (adaptor->GetName());
        HostObjectRegistrySimulation::ClearEvents();

        adaptor.reset();

        const auto events = Events();
        // Four ports are unregistered, five messages are published, then three objects are
        // unregistered, which makes twelve events. The fixed indexes below depend on this, so a
        // wrong size ends the test here.
        ASSERT_EQ (events.size(), 4u + 5u + 3u) << "ports withdrawn, one publication, the rest withdrawn";

        for (int i = 0; i < 4; ++i)
            EXPECT_EQ (events[static_cast<std::size_t> (i)].kind, Event::Kind::unregistered) << "port " << i;

        const auto messages = Messages();
        ASSERT_EQ (messages.size(), 5u);
        EXPECT_EQ (messages[0], (std::vector<intptr_t> { 2 }));
        // Both port counts are 0 and no port address follows, so the host is told of the empty
        // lists while the worker itself is still registered.
        EXPECT_EQ (messages[1], (std::vector<intptr_t> { 1, ToHostSlot (&RenderNothing), 4, 1, Slot (data), 0, 0, 0, name, 0 }))
            << "the worker with its data object and no ports";
        EXPECT_EQ (messages[3], (std::vector<intptr_t> { 1, FourCC ("Manu"), FourCC ("Prod"), FourCC ("Type"), 21, 22,
                                                          0, 0, 1, Slot (worker) }));
        EXPECT_EQ (messages[4], (std::vector<intptr_t> { 3 }));

        for (std::size_t i = 9; i < 12; ++i)
            EXPECT_EQ (events[i].kind, Event::Kind::unregistered);

        // The last three go in the reverse of their registration order: data object, worker,
        // plug-in.
        const std::vector<const void*> lastWithdrawn { events[9].object, events[10].object, events[11].object };
        EXPECT_EQ (lastWithdrawn, (std::vector<const void*> { data, worker, plugIn }));
        EXPECT_EQ (HostObjectRegistrySimulation::GetRegisteredCount(), 0);
    }

    //==============================================================================
    TEST_F (CAdaptorPlugInTest, TheTypesCapabilitiesShapeThePortsAndTheCustomBlock)
    {
        // One type to imitate and what must come of it. The input indexes include the side chain,
        // whereas numInputs leaves it out.
        struct Case
        {
            const char* name;
            std::map<int32_t, int32_t> gestalts;
            int16_t stemChannels;
            intptr_t vqta;
            std::vector<int32_t> inputIndexes;
            int32_t outputCount;
            int32_t numInputs;
            int32_t sideChain;
            int32_t useHostBlockSize;
        };

        // Selector 5 answers the side chain's id, which becomes the index of an extra last input.
        // Selector 48 asks for the host's block size and counts only while the 'vqta' gestalt is
        // not 0. Selector 41 switches the stems on: 6 stems over 2 outputs give 8 outputs, and the
        // inputs are raised from 2 to 8 to match.
        const Case cases[] {
            { "plain stereo",                 {},                            0, 1, { 1, 2 },          2, 2, 0,  0 },
            { "side chain with id 7",         { { 5, 7 } },                  0, 1, { 1, 2, 7 },       2, 2, 7,  0 },
            { "host block size",              { { 48, 1 } },                 0, 1, { 1, 2 },          2, 2, 0,  1 },
            { "host block size, 'vqta' 0",    { { 48, 1 } },                 0, 0, { 1, 2 },          2, 2, 0,  0 },
            { "stems of 6 over 2 in, 2 out",  { { 41, 1 } },                 6, 1, { 1, 2, 3, 4, 5, 6, 7, 8 }, 8, 8, 0, 0 },
            { "stems ignored without 41",     {},                            6, 1, { 1, 2 },          2, 2, 0,  0 },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            process.gestalts = c.gestalts;
            process.stemChannels = c.stemChannels;
            // Set before the adaptor is made, since the block is read below without any
            // publication and so must already be filled by construction.
            HostEngineSimulation::SetGestalt (kVqta, 0, c.vqta);

            const auto adaptor = Make();
            EXPECT_EQ (Indexes (adaptor->GetWorker().GetInputSet()), c.inputIndexes);
            EXPECT_EQ (adaptor->GetWorker().GetOutputSet().Count(), c.outputCount);
            EXPECT_EQ (Indexes (adaptor->GetInputSet()), c.inputIndexes);

            const auto block = adaptor->GetCustomData().Load();
            // The cast matters because the slot keeps no type: the address stored must be that of
            // the interface, the type it is turned back into when used.
            EXPECT_EQ (block.process, ToHostSlot (static_cast<IAdaptedProcess*> (&process)));
            EXPECT_EQ (block.inputChannels, ToHostSlot (inputRecords.data()));
            EXPECT_EQ (block.outputChannels, ToHostSlot (outputRecords.data()));
            EXPECT_EQ (block.numInputs, c.numInputs);
            EXPECT_EQ (block.numOutputs, c.outputCount);
            EXPECT_EQ (block.sideChainInput, c.sideChain);
            EXPECT_EQ (block.useHostBlockSize, c.useHostBlockSize);
        }
    }

    /** With stems, the inputs (the side chain apart) are raised to as many as the outputs. */
    TEST_F (CAdaptorPlugInTest, WithStemsTheInputsAreRaisedToTheOutputs)
    {
        // The 2 outputs and 3 stems make 5 outputs, so the inputs go from 0 to 5. The side chain,
        // id 9, comes after them as a sixth port but is not part of numInputs.
        process.gestalts = { { 41, 1 }, { 5, 9 } };
        process.inputs = 0;
        process.stemChannels = 3;

        const auto adaptor = Make();
        EXPECT_EQ (adaptor->GetWorker().GetOutputSet().Count(), 5);
        EXPECT_EQ (Indexes (adaptor->GetInputSet()), (std::vector<int32_t> { 1, 2, 3, 4, 5, 9 }));
        EXPECT_EQ (adaptor->GetCustomData().Load().numInputs, 5);
    }

    TEST_F (CAdaptorPlugInTest, AHostThatSharesTheCustomBlockSeesItsLayout)
    {
        HostObjectRegistrySimulation::ShareDataObjects (true);
        process.gestalts = { { 5, 9 }, { 48, 1 } };
        auto adaptor = Make();
        const auto* data = &adaptor->GetCustomData();
        EXPECT_EQ (data->GetSize(), static_cast<int32_t> (sizeof (SNativeCustomBlock)));
        EXPECT_EQ (HostObjectRegistrySimulation::GetSharedBlock (data), nullptr) << "not before it is published";

        adaptor->PublishToHost();

        // Reads the shared memory as the native structure, so this fails if the data object's
        // field offsets differ from that structure's layout.
        const auto* shared = static_cast<const SNativeCustomBlock*> (HostObjectRegistrySimulation::GetSharedBlock (data));
        ASSERT_NE (shared, nullptr);
        EXPECT_EQ (shared->process, ToHostSlot (static_cast<IAdaptedProcess*> (&process)));
        EXPECT_EQ (shared->inputChannels, ToHostSlot (inputRecords.data()));
        EXPECT_EQ (shared->outputChannels, ToHostSlot (outputRecords.data()));
        EXPECT_EQ (shared->numInputs, 2);
        EXPECT_EQ (shared->numOutputs, 2);
        EXPECT_EQ (shared->sideChainInput, 9);
        EXPECT_EQ (shared->useHostBlockSize, 1);

        adaptor.reset();
        // The pointer is only a key for the lookup here, as the object it pointed to is gone.
        EXPECT_EQ (HostObjectRegistrySimulation::GetSharedBlock (data), nullptr) << "the host lets the block go with the object";
    }

    TEST_F (CAdaptorPlugInTest, TheRoutineIsTheGivenOneElseTheDefaultOrTheVariant)
    {
        // A routine passed in wins even when selector 38 is set, as the last check shows. Selector
        // 38 only chooses between the two built-in routines when none is given.
        EXPECT_EQ (Make()->GetWorker().GetRoutine(), &RenderNothing);
        EXPECT_EQ (Make (nullptr)->GetWorker().GetRoutine(), &CAdaptorPlugIn::RenderDefault);

        process.gestalts[38] = 1;
        EXPECT_EQ (Make (nullptr)->GetWorker().GetRoutine(), &CAdaptorPlugIn::RenderVariant38);
        EXPECT_EQ (Make()->GetWorker().GetRoutine(), &RenderNothing);
    }

    TEST_F (CAdaptorPlugInTest, TheNameIsLengthPrefixedAlsoWhenUnknownOrTooLong)
    {
        // Must outlive the cases, which keep a bare pointer to its characters.
        const std::string longName (100, 'n');
        // The first byte is the length: 9 for "<unknown>", and 0x3F, which is 63, for the name of
        // 100 characters, cut to its first 63.
        const struct { const char* name; std::string expected; } cases[] {
            { "Fake Dither",     "\x0B" "Fake Dither" },
            { nullptr,           "\x09<unknown>" },
            { longName.c_str(),  std::string (1, '\x3F') + std::string (63, 'n') },
        };

        for (const auto& c : cases)
        {
            process.name = c.name;
            unsigned char buffer[CAdaptorPlugIn::kNameCapacity + 1] {};
            AdaptorTypeName (process, buffer);
            // The string is built from the length byte plus that many characters, so the check
            // does not depend on a terminator.
            EXPECT_EQ (std::string (reinterpret_cast<const char*> (buffer), 1 + buffer[0]), c.expected);
        }
    }

    TEST_F (CAdaptorPlugInTest, APortThatCannotBeMadeLeavesNothingRegistered)
    {
        // A stereo adaptor has four ports, so 0 to 3 successes make the first input, second input,
        // first output and second output fail in turn.
        for (int made = 0; made < 4; ++made)
        {
            SCOPED_TRACE (made);
            HostObjectRegistrySimulation::Reset();
            nothrowAllocationsLeft = made;
            int32_t thrown = 0;

            try
            {
                Make();
            }
            catch (int32_t status)
            {
                thrown = status;
            }

            // The limit is lifted before the expectations, so that nothing they allocate can fail.
            nothrowAllocationsLeft = -1;
            EXPECT_EQ (thrown, -9006);
            EXPECT_EQ (HostObjectRegistrySimulation::GetRegisteredCount(), 0);
        }
    }

    TEST_F (CAdaptorPlugInTest, PortIndexRule)
    {
        // Without a side chain, position 3 keeps its number. With id 9 behind 2 inputs, position 3
        // is the side chain and answers 9. Behind 1 input the side chain is at position 2, so
        // position 3 is one past it and answers 2.
        EXPECT_EQ (AdaptorInputIndex (0, 3, 2), 3);
        EXPECT_EQ (AdaptorInputIndex (9, 3, 2), 9);
        EXPECT_EQ (AdaptorInputIndex (9, 3, 1), 2);
    }

    //==============================================================================
    /** The host's side of one block: channel structures over its own buffers, the
        instance record pointing at them and a custom block, and a context record.
    */
    struct SHostBlock
    {
        // Longer than the 32 samples used when the host's block size is not asked for, so the two
        // sizes can be told apart and samples past the block can be checked.
        static constexpr int kSamples = 40;
        static constexpr HostSlot kStamp = 0x5747;

        SHostBlock()
        {
            for (std::size_t i = 0; i < kPorts; ++i)
            {
                // A value other than zero, so that silence written by a routine is visible.
                buffers[i].fill (0.5f);
                channels[i][0] = ToHostSlot (buffers[i].data());
                record[NativeInstanceRecord::kFirstPort + i] = ToHostSlot (channels[i].data());
                records[i] = recordWords[i].data();
            }

            // Ports 0 and 1 are the inputs and ports 2 and 3 the outputs, which is why the output
            // records start two entries in. The final zeros mean no side chain and no host block
            // size.
            block = { ToHostSlot (static_cast<IAdaptedProcess*> (&process)), ToHostSlot (records.data()),
                      ToHostSlot (records.data() + 2), 2, 2, 0, 0 };
            record[NativeInstanceRecord::kCustomData] = ToHostSlot (&block);
            context[NativeContextRecord::kOutputStamp] = kStamp;
            context[NativeContextRecord::kRenderWord] = 77;
            context[NativeContextRecord::kSampleCount] = kSamples;
        }

        // This word first holds the output's buffer address; the routine replaces it with the
        // stamp from the context once the block is dealt with.
        HostSlot OutputWord (int output) const { return channels[static_cast<std::size_t> (2 + output)][0]; }
        bool OutputsStamped() const { return OutputWord (0) == kStamp && OutputWord (1) == kStamp; }

        // The records hold addresses of the object's own arrays, so a copy would still point into
        // the original.
        SHostBlock (const SHostBlock&) = delete;
        SHostBlock& operator= (const SHostBlock&) = delete;

        static constexpr std::size_t kPorts = 4;
        SFakeProcess process;
        std::array<std::array<float, kSamples>, kPorts> buffers {};
        std::array<std::array<HostSlot, 2>, kPorts> channels {};
        // The routines write the buffer address into word 4 of a record and the sample count into
        // word 5.
        std::array<std::array<HostSlot, 6>, kPorts> recordWords {};
        std::array<HostSlot*, kPorts> records {};
        SNativeCustomBlock block {};
        std::array<HostSlot, NativeInstanceRecord::kFirstPort + kPorts> record {};
        std::array<HostSlot, NativeContextRecord::kSize> context {};
    };

    constexpr HostSlot kStamp = SHostBlock::kStamp;

    class CAdaptorRenderTest : public ::testing::Test, protected SHostBlock {};

    TEST_F (CAdaptorRenderTest, TheDefaultRoutineFillsTheRecordsRendersAndStamps)
    {
        EXPECT_EQ (CAdaptorPlugIn::RenderDefault (record.data(), context.data()), 2);
        EXPECT_EQ (process.renders, 1);
        EXPECT_EQ (process.blocksDone, 1);
        // The default routine hands the process a 0, not the 77 that the context carries.
        EXPECT_EQ (process.lastWord, 0);
        EXPECT_EQ (recordWords[0][4], ToHostSlot (buffers[0].data()));
        EXPECT_EQ (recordWords[1][5], 32) << "the default block size without the host's";
        EXPECT_EQ (recordWords[3][4], ToHostSlot (buffers[3].data()));
        EXPECT_EQ (recordWords[3][5], 0) << "outputs get no sample count";
        EXPECT_TRUE (OutputsStamped());

        block.useHostBlockSize = 1;
        // The output words already hold the stamp instead of buffer addresses by now. That does no
        // harm in this second call because the fake process writes no samples and only an input's
        // count is checked.
        CAdaptorPlugIn::RenderDefault (record.data(), context.data());
        EXPECT_EQ (recordWords[1][5], kSamples);
    }

    TEST_F (CAdaptorRenderTest, TheVariantFillsOutputsSkipsNullRecordsAndPassesTheContextWord)
    {
        // A missing second input does not stop this routine, whereas the default one skips the
        // render for a null record.
        records[1] = nullptr;
        EXPECT_EQ (CAdaptorPlugIn::RenderVariant38 (record.data(), context.data()), 2);
        EXPECT_EQ (process.renders, 1);
        EXPECT_EQ (process.lastWord, 77);
        EXPECT_EQ (recordWords[2][5], 32) << "outputs get the sample count too";

        records[2] = nullptr;
        CAdaptorPlugIn::RenderVariant38 (record.data(), context.data());
        EXPECT_EQ (process.renders, 1) << "no first output record, no render";
    }

    TEST_F (CAdaptorRenderTest, ASideChainEntryReachesItsRecord)
    {
        // Inputs 1 and 2, then the side chain (id 3) as the third entry; one output.
        block.numOutputs = 1;
        // The side chain is not counted in numInputs, so its record must be an extra entry after
        // the two inputs. The host's port entries run the same way: inputs, side chain, outputs.
        block.sideChainInput = 3;
        std::array<HostSlot, 6> sideChainWords {};
        std::array<HostSlot*, 3> inputs { records[0], records[1], sideChainWords.data() };
        block.inputChannels = ToHostSlot (inputs.data());
        block.outputChannels = ToHostSlot (records.data() + 3);

        EXPECT_EQ (CAdaptorPlugIn::RenderDefault (record.data(), context.data()), 1);
        EXPECT_EQ (sideChainWords[4], ToHostSlot (buffers[2].data()));
        EXPECT_EQ (recordWords[3][4], ToHostSlot (buffers[3].data())) << "the output entry follows the side chain";
        EXPECT_EQ (channels[3][0], kStamp);
    }

    TEST_F (CAdaptorRenderTest, BlocksThatCannotBeRenderedAreSkippedSafely)
    {
        struct Case
        {
            const char* name;
            std::function<void (SHostBlock&)> spoil;
            int32_t result;
            bool stamped;
        };

        // In the first six cases the process is not called, yet the outputs are stamped and their
        // number is returned as for a finished block. Only a render that answers 0 gives 0 and no
        // stamp. The two sample cases must also ask for the host's block size, or the default 32
        // would be used and the context's count ignored.
        const Case cases[] {
            { "null input record",      [] (auto& t) { t.records[0] = nullptr; },                       2, true },
            { "null output record",     [] (auto& t) { t.records[3] = nullptr; },                       2, true },
            { "null host entry",        [] (auto& t) { t.record[3] = 0; },                              2, true },
            { "null output buffer",     [] (auto& t) { t.channels[2][0] = 0; },                         2, true },
            { "no samples",             [] (auto& t) { t.block.useHostBlockSize = 1; t.context[22] = 0; },  2, true },
            { "negative samples",       [] (auto& t) { t.block.useHostBlockSize = 1; t.context[22] = -5; }, 2, true },
            { "render answers 0",       [] (auto& t) { t.process.renderAnswer = 0; },                   0, false },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            // Built anew for each case, so damage done by one does not reach the next.
            SHostBlock fresh;
            c.spoil (fresh);
            EXPECT_EQ (CAdaptorPlugIn::RenderDefault (fresh.record.data(), fresh.context.data()), c.result);
            // This is the second output, so the null buffer case shows that the stamp gets past
            // the spoiled first one.
            EXPECT_EQ (fresh.OutputWord (1) == kStamp, c.stamped);
            // A result of 0 occurs only where the process was called and refused; the other cases
            // must not have reached it.
            EXPECT_EQ (fresh.process.renders, c.result == 0 ? 1 : 0);
        }

        // Without a record, a context or a custom block there is nothing to find the outputs by,
        // so the answer is 0.
        EXPECT_EQ (CAdaptorPlugIn::RenderDefault (nullptr, context.data()), 0);
        EXPECT_EQ (CAdaptorPlugIn::RenderDefault (record.data(), nullptr), 0);
        record[NativeInstanceRecord::kCustomData] = 0;
        EXPECT_EQ (CAdaptorPlugIn::RenderVariant38 (record.data(), context.data()), 0);
    }

    TEST_F (CAdaptorRenderTest, AThrowingRenderLeavesTheOutputsSilentAndStamped)
    {
        process.throwsInRender = true;
        // Taken from the buffer itself, because the channel's own word holds the stamp after the
        // call.
        float* const output = buffers[3].data();

        // The exception must not reach the host, so the routine answers 2 as for a finished block.
        // It clears samples 0 to 31, the default block of 32, and leaves the rest of the 40 alone.
        EXPECT_EQ (CAdaptorPlugIn::RenderDefault (record.data(), context.data()), 2);
        EXPECT_TRUE (OutputsStamped());
        EXPECT_EQ (output[0], 0.0f);
        EXPECT_EQ (output[31], 0.0f);
        EXPECT_EQ (output[32], 0.5f) << "only the block's samples";
        EXPECT_EQ (buffers[0][0], 0.5f) << "inputs untouched";
    }
}
