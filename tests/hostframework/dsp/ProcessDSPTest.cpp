/*
 * Checks the objects that drive a DSP chip: the class chosen for a card and chip, the words each
 * command sends, timers, state data, access profiling and the register traffic of the Onyx chip.
 * Most tests bind the simulated library in DSI mode and compare its log with the expected calls.
 * The Onyx tests mostly leave the library unbound and look at the reads and writes recorded on the
 * simulated port. An object needs a DSP attached before it can send anything, and the fixtures
 * reset the simulations and global settings that the tests share.
 */
#include "DSPTestFixture.h"

#include "dsp/C321ChipDSP.h"
#include "dsp/COnyxChipDSP.h"
#include "dsp/CPrestoChipDSP.h"
#include "dsp/DSPCodeResources.h"
#include "dsp/GroupForDSP.h"
#include "dsp/ProcessDSPFactory.h"
#include "util/HostQueries.h"

#include "host_engine/HostEngineSimulation.h"
#include "host_extension/HostExtensionSimulation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
#include <stdexcept>
#include <typeinfo>

namespace
{
    using Strings = std::vector<std::string>;

    // Extends the common fixture with the host extension, the host engine and the global settings
    // these objects consult. The base set-up runs first and the base tear-down last.
    class ProcessDSPTest : public DSPTestFixture
    {
    protected:
        void SetUp() override
        {
            DSPTestFixture::SetUp();
            HostExtensionSimulation::Reset();
            HostEngineSimulation::Reset();
            ForgetHostGestaltCache();
            SetPENResourceFlag (false);
        }

        void TearDown() override
        {
            // The group is a global pointer, and a test may have set it to an object on its own
            // stack, so it is cleared before another test can use it.
            SetGroupForDSP (nullptr);
            ForgetHostGestaltCache();
            HostEngineSimulation::Reset();
            DSPTestFixture::TearDown();
        }

        /** A DSP on a card of `cardType`, bound in DSI mode, so that the library's log
            shows every command.
        */
        DSIDSPRecord* BoundDSP (int32_t cardType = 20, int32_t index = 0, int32_t coreType = 0x200)
        {
            // The card goes in before the load, since the load picks the mode by the cards
            // present; a card of type 18 would leave DSI mode off. The status is checked with
            // EXPECT because the ASSERT macros need a function that returns void.
            auto* dsp = DSPInterfaceSimulation::AddDSP (DSPInterfaceSimulation::AddCard (cardType), index, coreType);
            DSPInterfaceSimulation::InstallRunTimeLibrary();
            EXPECT_EQ (LoadDSILibrary(), 0);
            return dsp;
        }

        // Clears the log after attaching, so a test's expected log starts with its own first call.
        template <typename Object>
        void Attach (Object& object, DSIDSPRecord* dsp)
        {
            object.AttachDSP (dsp);
            DSPInterfaceSimulation::ClearLog();
        }
    };

    //==============================================================================
    TEST_F (ProcessDSPTest, FactoryPicksTheClassForCardAndChip)
    {
        // On a card of type 28 the index is looked at before the chip: index 2 gives a Presto even
        // with core type 0, while index 3 needs a core type of 0x200 to become a 321.
        struct Case { int32_t cardType; int32_t index; int32_t coreType; const std::type_info& made; };
        const Case cases[]
        {
            { 18, 0, 0x200, typeid (CProcessDSP) },   // type 18 wins over a 321 chip
            { 21, 0, 0,     typeid (COnyxChipDSP) },
            { 26, 0, 0x200, typeid (CPrestoChipDSP) },
            { 28, 2, 0,     typeid (CPrestoChipDSP) },
            { 28, 3, 0x200, typeid (C321ChipDSP) },
            { 20, 0, 0x200, typeid (C321ChipDSP) },
        };

        for (const auto& c : cases)
        {
            auto* dsp = DSPInterfaceSimulation::AddDSP (DSPInterfaceSimulation::AddCard (c.cardType), c.index, c.coreType);
            // The new object has no DSP yet, so the caller has to attach the one it asked about.
            const auto made = GetNewCProcessDSP (dsp);
            ASSERT_NE (made, nullptr);
            EXPECT_EQ (typeid (*made), c.made) << "card " << c.cardType;
            EXPECT_EQ (made->GetDSP(), nullptr);
        }

        // Index 3 of a 28 is no Presto and core type 0 is no 321, which leaves no class to choose.
        auto* unknown = DSPInterfaceSimulation::AddDSP (DSPInterfaceSimulation::AddCard (28), 3, 0);

        try
        {
            GetNewCProcessDSP (unknown);
            FAIL();
        }
        catch (const std::runtime_error& error)
        {
            EXPECT_STREQ (error.what(), "unrecognized card type in GetNewCProcessDSP()");
        }
    }

    TEST_F (ProcessDSPTest, EachChipHasItsConstants)
    {
        // The command words in DSI mode: a host command on vector 0, and the protocol's
        // commands with data on the command vector 13.
        struct Case { const char* chip; std::unique_ptr<CProcessDSP> object; int32_t command; int32_t withData; int32_t memory; int32_t limitA; int32_t limitB; };
        // The generic chip and the 321 add a base to the vector, so vector 13 becomes 18 + 13 = 31
        // and 58 + 13 = 71. Onyx and Presto also double the sum: (13 + 58) * 2 = 142 and (13 + 74)
        // * 2 = 174.
        Case cases[]
        {
            { "process", std::make_unique<CProcessDSP>(),    18 + 0,       18 + 13,       0xFFC0,   63,  63 },
            { "321",     std::make_unique<C321ChipDSP>(),    58 + 0,       58 + 13,       0x801800, 511, 510 },
            { "Onyx",    std::make_unique<COnyxChipDSP>(),   (0 + 58) * 2, (13 + 58) * 2, 0x8001C0, 63,  63 },
            { "Presto",  std::make_unique<CPrestoChipDSP>(), (0 + 74) * 2, (13 + 74) * 2, 0x801800, 511, 510 },
        };

        // All four objects use the same DSP on a card of type 20, so the differences come from the
        // class of the object and not from the card.
        auto* dsp = BoundDSP();

        for (auto& c : cases)
        {
            SCOPED_TRACE (c.chip);
            Attach (*c.object, dsp);
            c.object->HostCommand (0);
            c.object->Command14();
            EXPECT_EQ (Log(), (Strings { "DsiDoHostCommand " + std::to_string (c.command) + " 1000000000",
                                         "DsiDoHostCommandWithDataList " + std::to_string (c.withData) + " 0 0 3 14 -1 -1" }));
            EXPECT_EQ (c.object->GetMemoryConstant(), c.memory);
            EXPECT_EQ (c.object->GetLimitA(), c.limitA);
            EXPECT_EQ (c.object->GetLimitB(), c.limitB);
        }
    }

    TEST_F (ProcessDSPTest, CommandWordSequences)
    {
        CProcessDSP object;
        Attach (object, BoundDSP());
        // One answer for each of the two Command11 calls, which first read a word from the DSP and
        // go on only if it is not -1.
        DSPInterfaceSimulation::QueueReadWords ({ 0, 0 });

        object.WriteBlockA (1, 2, 3, 4);
        object.WriteBlockBLimited (5, 6, 7);
        object.SetParameterRange (2, 5);
        object.Command6 (8, 9, 1);
        object.Command11 (0x12345678, 2, 3);
        object.Command11 (-0x10000000, 2, 3);

        // After the vector come the data-first flag, the number of words to read, the number to
        // send and the words themselves, led by the command's code. Block addresses and parameters
        // have the memory constant added: 4 + 0xFFC0 = 65476. Command11 swaps its last two
        // arguments and splits the first into its high byte and low 24 bits, so 0x12345678 goes
        // out as 18 and 3430008, and -0x10000000 as -16 and 0.
        const Strings expected
        {
            "DsiDoHostCommandWithDataList 31 0 0 5 1 1 2 3 65476",
            "DsiDoHostCommandWithDataList 31 0 0 5 2 63 5 6 65479",
            "DsiDoHostCommandWithDataList 31 0 0 5 8 -1 -1 65474 65477",
            "DsiDoHostCommandWithDataList 31 0 0 4 6 8 9 1",
            "DsiDoHostCommandWithDataList 31 0 1 3 12 -1 -1",
            "DsiDoHostCommandWithDataList 31 0 0 7 11 -1 -1 3 2 18 3430008",
            "DsiDoHostCommandWithDataList 31 0 1 3 12 -1 -1",
            "DsiDoHostCommandWithDataList 31 0 0 7 11 -1 -1 3 2 -16 0",
        };
        EXPECT_EQ (Log(), expected);

        // Refused while the DSP code answers -1.
        DSPInterfaceSimulation::ClearLog();
        // With -1 as the answer the call stops after its first query: the one log line is that
        // query, and code 11 is not sent.
        DSPInterfaceSimulation::QueueReadWords ({ -1 });
        EXPECT_EQ (object.Command11 (1, 2, 3), -7433);
        EXPECT_EQ (Log().size(), 1u);
    }

    /** Each command of the protocol on a 321 chip, whose limits A and B differ: the
        words sent on the command vector (58 + 13), and what the call answers.
    */
    TEST_F (ProcessDSPTest, EachCommandSendsItsCodeThenItsWords)
    {
        using Answers = std::vector<int32_t>;
        // The memory constant of the 321 chip, which the commands add to an address or parameter.
        constexpr int32_t m = 0x801800;

        // The read words are queued before the call. The text in sent begins with the read count
        // and the send count, and the answers hold the call's result followed by anything it wrote
        // through pointers.
        struct Case
        {
            const char* operation;
            std::function<Answers (CProcessDSP&)> call;
            std::vector<int32_t> read;
            std::string sent;
            Answers answers;
        };

        // Commands without arguments of their own fill the two words after the code with -1, as
        // Query0 does, while Query13 puts its arguments there. The limited writes send the chip's
        // own limit, 511 for A and 510 for B, so mixing up the two would show.
        const Case cases[]
        {
            { "Query0", [] (CProcessDSP& dsp) { return Answers { dsp.Query0() }; },
              { 0x123 }, "1 3 0 -1 -1", { 0x123 } },
            { "WriteBlockALimited", [] (CProcessDSP& dsp) { return Answers { dsp.WriteBlockALimited (5, 6, 7) }; },
              {}, "0 5 1 511 5 6 " + std::to_string (7 + m), { 0 } },
            { "WriteBlockBLimited", [] (CProcessDSP& dsp) { return Answers { dsp.WriteBlockBLimited (5, 6, 7) }; },
              {}, "0 5 2 510 5 6 " + std::to_string (7 + m), { 0 } },
            { "Command3", [] (CProcessDSP& dsp) { return Answers { dsp.Command3 (1, -2, 3) }; },
              {}, "0 4 3 1 -2 3", { 0 } },
            { "Command4", [] (CProcessDSP& dsp) { return Answers { dsp.Command4 (1, -2, 3) }; },
              {}, "0 4 4 1 -2 3", { 0 } },
            { "Command7", [] (CProcessDSP& dsp) { return Answers { dsp.Command7 (1, -2, 3) }; },
              {}, "0 4 7 1 -2 3", { 0 } },
            { "SetParameterA", [] (CProcessDSP& dsp) { return Answers { dsp.SetParameterA (-0x40) }; },
              {}, "0 4 7 -1 -1 " + std::to_string (m - 0x40), { 0 } },
            { "Query13", [] (CProcessDSP& dsp) { return Answers { dsp.Query13 (4, -5) }; },
              { -77 }, "1 3 13 4 -5", { -77 } },
            { "Query15", [] (CProcessDSP& dsp)
              {
                  // The status and both words are returned together, so one comparison covers the
                  // call. The argument 0x81 goes out as 129 after the two -1 fillers.
                  int32_t first = 0, second = 0;
                  const auto status = dsp.Query15 (0x81, &first, &second);
                  return Answers { status, first, second };
              },
              { 8, -9 }, "2 4 15 -1 -1 129", { 0, 8, -9 } },
        };

        C321ChipDSP object;
        Attach (object, BoundDSP());

        for (const auto& c : cases)
        {
            DSPInterfaceSimulation::ClearLog();
            DSPInterfaceSimulation::QueueReadWords (c.read);
            EXPECT_EQ (c.call (object), c.answers) << c.operation;
            // The whole log is compared with a single line, so an extra library call would fail
            // the case as well.
            EXPECT_EQ (Log(), Strings { "DsiDoHostCommandWithDataList 71 0 " + c.sent }) << c.operation;
        }
    }

    TEST_F (ProcessDSPTest, TheVectorsSetPickTheCommandAndShellCalls)
    {
        CProcessDSP object;
        Attach (object, BoundDSP());

        // Until they are set, the shell vectors are 0 and 1, which the generic base of 18 turns
        // into commands 18 and 19. After the setters, vectors 5, 6 and 7 give 23, 24 and 25, and
        // Command14 moves from its usual 31 to 23.
        object.InitShell();
        object.StartShell();
        object.SetHostCommandVector (5);
        object.SetInitShellVector (6);
        object.SetStartShellVector (7);
        object.Command14();
        object.InitShell();
        object.StartShell();

        EXPECT_EQ (Log(), (Strings { "DsiDoHostCommand 18 1000000000", "DsiDoHostCommand 19 1000000000",
                                     "DsiDoHostCommandWithDataList 23 0 0 3 14 -1 -1",
                                     "DsiDoHostCommand 24 1000000000", "DsiDoHostCommand 25 1000000000" }));
    }

    TEST_F (ProcessDSPTest, AGenericChipKeepsTheExtraWordSetOnIt)
    {
        C321ChipDSP chip;
        EXPECT_EQ (chip.GetExtraWord(), 0);
        // The value needs more than 24 bits and is negative, so getting it back unchanged shows
        // that it is not cut to the size of a DSP word.
        chip.SetExtraWord (-0x12345678);
        EXPECT_EQ (chip.GetExtraWord(), -0x12345678);
    }

    TEST_F (ProcessDSPTest, ParameterRangeStartsUnset)
    {
        CProcessDSP object;
        // Both start at 0, so the -1 values have to come from the object. No DSP is attached, as
        // the range is kept in the object itself.
        int16_t low = 0, high = 0;
        object.GetParameterRange (&low, &high);
        EXPECT_EQ (low, -1);
        EXPECT_EQ (high, -1);
    }

    TEST_F (ProcessDSPTest, TimerAndTimeOfDay)
    {
        CProcessDSP object;
        Attach (object, BoundDSP());
        int32_t time = 99;

        // With -1 as the third argument nothing is sent: the call answers 0 and leaves time as it
        // was.
        EXPECT_EQ (object.ReadTimer (1, 5, -1, &time), 0);
        EXPECT_EQ (time, 99);
        EXPECT_TRUE (Log().empty());

        // Each time is made of two words, the low byte of the first above the low 24 bits of the
        // second: 0x12 and 0x7ABCDEF give 0x12ABCDEF, and 0x1FF and 0x345678 give 0xFF345678. The
        // -1 is for GetCurrentTimeOfDay, which reports a negative high word as debug text but
        // still returns the combined value. The timer number 7 goes out as 1.
        DSPInterfaceSimulation::QueueReadWords ({ 0x12, 0x7ABCDEF, 0x1FF, 0x345678, -1, 0x010203 });
        object.ReadTimer (7, 5, 6, &time);
        EXPECT_EQ (time, 0x12ABCDEF);
        object.ReadTimer (0, 5, 6, &time);
        EXPECT_EQ (static_cast<uint32_t> (time), 0xFF345678u);
        object.GetCurrentTimeOfDay (&time);
        EXPECT_EQ (static_cast<uint32_t> (time), 0xFF010203u);

        EXPECT_EQ (Log(), (Strings { "DsiDoHostCommandWithDataList 31 0 2 4 15 5 6 1",
                                     "DsiDoHostCommandWithDataList 31 0 2 4 15 5 6 0",
                                     "DsiDoHostCommandWithDataList 31 0 2 3 16 -1 -1" }));
        EXPECT_EQ (HostExtensionSimulation::GetDebugTexts(), (Strings { "CProcessDSP::GetCurrentTimeOfDay TODHi is negative!;g" }));
    }

    TEST_F (ProcessDSPTest, StateDataNeedsABlockThatHoldsEveryWord)
    {
        CProcessDSP object;
        Attach (object, BoundDSP());
        const auto block = HostExt::NewHandle (8);
        std::memcpy (*block, "\x01\0\0\0\x02\0\0\0", 8);

        struct Case { HostExt::Handle memory; int32_t size; const char* message; };
        // The block holds 8 bytes, two words. Three words need 12, and 0x40000001 words need
        // 0x100000004 bytes, which would look like 4 in 32 bits; both are refused, as is a
        // negative count. A null block has a message of its own.
        const Case refused[]
        {
            { nullptr, 1,          "CProcessDSP::SetStateData anXStateMem == NULL." },
            { block,   3,          "CProcessDSP::SetStateData anXStateMem valid, but too small!" },
            { block,   -1,         "CProcessDSP::SetStateData anXStateMem valid, but too small!" },
            { block,   0x40000001, "CProcessDSP::SetStateData anXStateMem valid, but too small!" },
        };

        for (const auto& c : refused)
        {
            EXPECT_EQ (object.SetStateData (c.memory, c.size, 0, 0, 0, 6, 7, 8, 9), -108) << c.size;
            EXPECT_EQ (HostExtensionSimulation::GetDebugTexts().back(), c.message) << c.size;
        }

        // One text for each refusal, and an empty log: the size is checked before anything reaches
        // the DSP.
        EXPECT_EQ (HostExtensionSimulation::GetDebugTexts().size(), 4u);
        EXPECT_TRUE (Log().empty());
        const auto fits = HostExt::NewHandle (8);
        // Two words fill the 8 bytes exactly and are accepted. The command carries code 9, then
        // the last four arguments as 8, 9, 7 and 6 with the word count 2 before the 6, and the
        // data follows in a separate call.
        EXPECT_EQ (object.SetStateData (fits, 2, 0, 0, 0, 6, 7, 8, 9), 0);
        EXPECT_EQ (Log(), (Strings { "DsiDoHostCommandWithDataList 31 0 0 6 9 8 9 7 2 6", "DsiSendLo24of32Check 2 2000000000" }));
    }

    //==============================================================================
    TEST_F (ProcessDSPTest, AccessesAreCountedOnlyWhileProfiling)
    {
        // This object is attached before the lock service exists, so its accesses are not counted
        // and an EndAccess without a matching begin leaves the count at 0.
        CProcessDSP unprofiled;
        Attach (unprofiled, BoundDSP());
        unprofiled.Command14();
        unprofiled.EndAccess();
        EXPECT_EQ (unprofiled.GetAccessCount(), 0);

        HostEngineSimulation::InstallLockService (1);
        {
            // The inner scope destroys this object before the log is read, so the log is complete
            // with its release.
            CProcessDSP profiled;
            profiled.AttachDSP (unprofiled.GetDSP());
            EXPECT_EQ (profiled.GetProfilingId(), 41);
            HostEngineSimulation::ClearLockLog();

            EXPECT_TRUE (profiled.BeginAccess());
            EXPECT_EQ (profiled.GetAccessCount(), 1);
            // Blocking makes BeginAccess answer false, but the log shows that it still writes a
            // begin. The refused access therefore needs its own EndAccess, which is why two
            // follow.
            profiled.SetAccessBlocked (true);
            EXPECT_FALSE (profiled.BeginAccess());
            profiled.EndAccess();
            profiled.EndAccess();
            EXPECT_EQ (profiled.GetAccessCount(), 0);

            // An access counted before profiling ended is uncounted when it ends.
            profiled.BeginAccess();
            profiled.EndProfiling();
            profiled.EndAccess();
            EXPECT_EQ (profiled.GetAccessCount(), 0);
        }

        // Three begins stand against three ends, with one release last, even though profiling was
        // ended while an access was still open.
        EXPECT_EQ (HostEngineSimulation::GetLockLog(), (Strings { "profile-begin 41", "profile-begin 41", "profile-end 41",
                                                                  "profile-end 41", "profile-begin 41", "profile-end 41",
                                                                  "profile-release 41" }));
    }

    TEST_F (ProcessDSPTest, TheCodeTakesCommandsAndSingleWords)
    {
        CProcessDSP object;
        Attach (object, BoundDSP());
        EXPECT_TRUE (object.AcceptsCommands());
        EXPECT_TRUE (object.AcceptsStateData());
        // Both senders answer 1 on success, unlike the commands, whose success is 0. Each word
        // goes out by itself and not in a command list.
        EXPECT_EQ (object.SendWord (5), 1);
        EXPECT_EQ (object.SendStateWord (-2), 1);
        EXPECT_EQ (Log(), (Strings { "DsiSendLo24of32 5 1000000000", "DsiSendLo24of32 -2 1000000000" }));
    }

    /** A group that answers the code-name request with a name the test gives. */
    struct NamingGroup final : IGroupForDSP
    {
        // The answer is a text with its length in the first byte and no terminator, so the buffer
        // needs room for one byte more than the name, and a name can be 255 characters at most.
        // Code 1 is the one request answered with success.
        int32_t QueryGroup (int32_t code, int16_t, void* answer) override
        {
            auto* text = static_cast<unsigned char*> (answer);
            text[0] = static_cast<unsigned char> (name.size());
            std::memcpy (text + 1, name.data(), name.size());
            return code == 1 ? 0 : -1;
        }

        bool IsGroupLockOn() override   { return false; }
        void EnterGroupLock() override  {}
        void LeaveGroupLock() override  {}

        std::string name;
    };

    TEST_F (ProcessDSPTest, ProfilingNameIsCutToItsBuffer)
    {
        HostEngineSimulation::InstallLockService (2);
        auto* dsp = BoundDSP();

        struct Case { std::string codeName; std::string registered; };
        // An empty name is registered as unknown. The 200 characters are cut to 115, since
        // "CProcessDSP<" takes 12 of the 127 that are kept, and the closing " cr" is lost with the
        // rest.
        const Case cases[]
        {
            { "", "CProcessDSP <unknown> cr" },
            { "Tenvaro", "CProcessDSP<Tenvaro> cr" },
            { std::string (200, 'x'), "CProcessDSP<" + std::string (115, 'x') },
        };

        NamingGroup group;
        // The group has to be in place before any object is attached, because attaching is when
        // the profiling name is put together and registered.
        SetGroupForDSP (&group);

        for (const auto& c : cases)
        {
            group.name = c.codeName;
            HostEngineSimulation::ClearLockLog();
            {
                // The scope ends the object's life before the log is compared, so the release is
                // already in it.
                CProcessDSP object;
                object.AttachDSP (dsp);
                EXPECT_EQ (object.GetProfilingId(), 42);
            }
            EXPECT_EQ (HostEngineSimulation::GetLockLog(), (Strings { "profile-register " + c.registered, "profile-release 42" }));
        }
    }

    //==============================================================================
    class OnyxTest : public ProcessDSPTest
    {
    protected:
        // No library is loaded here, so the chip works directly on the port's registers. Accesses
        // made while attaching are cleared, and each test sees its own alone.
        void SetUp() override
        {
            ProcessDSPTest::SetUp();
            dsp = DSPInterfaceSimulation::AddDSP (DSPInterfaceSimulation::AddCard (21));
            port = dsp->info.hostPort;
            onyx.AttachDSP (dsp);
            DSPInterfaceSimulation::ClearHostPortAccesses (port);
        }

        void SetStatus (uint8_t status)   { DSPInterfaceSimulation::SetHostPortRegister (port, 4, status); }

        /** The bytes written to the register at `index`, in order. */
        std::vector<uint8_t> Written (int32_t index) const
        {
            // A register is four bytes wide, so index 4 covers offsets 16 to 19.
            std::vector<uint8_t> bytes;

            for (const auto& access : DSPInterfaceSimulation::GetHostPortAccesses (port))
                if (access.isWrite && access.offset >= index * 4 && access.offset < index * 4 + 4)
                    bytes.push_back (access.value);

            return bytes;
        }

        void TearDown() override
        {
            // The chip goes while its DSP record is still there.
            chip.reset();
            ProcessDSPTest::TearDown();
        }

        DSIDSPRecord* dsp = nullptr;
        DSIHostPort* port = nullptr;
        // Held in an optional so that TearDown can destroy the chip before the records are reset;
        // a plain member would outlive TearDown. The reference below is bound to the chip inside,
        // so it has to be declared after it and must not be used once the chip is gone.
        std::optional<COnyxChipDSP> chip { std::in_place };
        COnyxChipDSP& onyx { *chip };
    };

    TEST_F (OnyxTest, AttachingWritesNoRegister)
    {
        // With every register at 0xFF, a bit cleared during attaching would show.
        for (int32_t offset = 0; offset < kHostPortSize; ++offset)
            DSPInterfaceSimulation::SetHostPortRegister (port, offset, 0xFF);

        COnyxChipDSP attached;
        EXPECT_EQ (attached.SetHostPort (nullptr), 0);
        attached.AttachDSP (dsp);
        EXPECT_EQ (attached.GetHostPort(), port);
        EXPECT_TRUE (Written (COnyxChipDSP::kCommandRegister).empty());
        EXPECT_EQ (DSPInterfaceSimulation::GetHostPortRegister (port, 3), 0xFF);
    }

    TEST_F (OnyxTest, HostCommandWaitsForTheIdleCommandRegister)
    {
        // The register reads busy once and then idle, and the command goes out after that. Vector
        // 1 gives (1 + 58) * 2 = 118, written with the lowest bit set as 119, low byte first.
        DSPInterfaceSimulation::ScriptHostPortReads (port, 0, { 1, 0, 0 });
        EXPECT_EQ (onyx.HostCommand (1), 0);
        EXPECT_EQ (Written (COnyxChipDSP::kCommandRegister), (std::vector<uint8_t> { 119, 0, 0, 0 }));
    }

    TEST_F (OnyxTest, AStuckCommandRegisterEndsTheCommandAfterThirtyTicks)
    {
        // The register stays busy, so the wait gives up after 30 reads. The status is 0 even then;
        // only the missing write shows that the command was not sent.
        DSPInterfaceSimulation::SetHostPortRegister (port, 0, 1);
        EXPECT_EQ (onyx.HostCommand (1), 0);
        EXPECT_TRUE (Written (COnyxChipDSP::kCommandRegister).empty());
        EXPECT_EQ (DSPInterfaceSimulation::GetHostPortReadCount (port, 0), 30u);
    }

    TEST_F (OnyxTest, FlagWaits)
    {
        // Bit 4 is set and bit 1 is not, so the first wait succeeds and the second runs out with
        // -7218. A chip without a port answers -7201.
        SetStatus (0x04);
        EXPECT_EQ (onyx.WaitHostFlag (4), 0);
        EXPECT_EQ (onyx.WaitHostFlag (1), -7218);

        COnyxChipDSP unattached;
        EXPECT_EQ (unattached.WaitHostFlag (4), -7201);
    }

    TEST_F (OnyxTest, WordsGoOutThroughTheDataRegister)
    {
        SetStatus (0x05);
        // The last word is wider than 24 bits: 0x1234567 goes out as 0x234567, so its low byte is
        // 0x67 and its top byte 0.
        const int32_t words[] { 1, 2, 3, 4, 5, 6, 7, 0x1234567 };
        onyx.WriteHostWords (words, 8);

        std::vector<uint8_t> lowBytes;
        const auto data = Written (COnyxChipDSP::kDataRegister);

        // Each word is written as four bytes, the lowest first, so every fourth byte is a low one.
        for (std::size_t i = 0; i < data.size(); i += 4)
            lowBytes.push_back (data[i]);

        EXPECT_EQ (lowBytes, (std::vector<uint8_t> { 1, 2, 3, 4, 5, 6, 7, 0x67 }));
        EXPECT_EQ (data[data.size() - 1], 0);   // the top byte of a 24-bit word

        DSPInterfaceSimulation::SetHostPortRegister (port, 16, 0xFE);
        DSPInterfaceSimulation::SetHostPortRegister (port, 17, 0xFF);
        DSPInterfaceSimulation::SetHostPortRegister (port, 18, 0xFF);
        EXPECT_EQ (onyx.ReadHostWord(), -2);
    }

    TEST_F (OnyxTest, AWordIsReadAtOnceOnlyWhenOneIsThere)
    {
        DSPInterfaceSimulation::SetHostPortRegister (port, 16, 0xFE);
        DSPInterfaceSimulation::SetHostPortRegister (port, 17, 0xFF);
        DSPInterfaceSimulation::SetHostPortRegister (port, 18, 0xFF);
        int32_t word = 7;

        // Bit 1 without bit 4 means there is room to write but no word to read. The call must then
        // leave the variable and the data register alone, since it promises not to wait.
        SetStatus (0x01);
        EXPECT_FALSE (onyx.TryReadHostWord (&word));
        EXPECT_EQ (word, 7);
        EXPECT_EQ (DSPInterfaceSimulation::GetHostPortReadCount (port, 16), 0u);
        EXPECT_EQ (DSPInterfaceSimulation::GetHostPortReadCount (port, 4), 1u) << "one look at the port, no wait";

        SetStatus (0x04);
        EXPECT_TRUE (onyx.TryReadHostWord (&word));
        EXPECT_EQ (word, -2);

        COnyxChipDSP unattached;
        EXPECT_FALSE (unattached.TryReadHostWord (&word));
    }

    /** An Onyx chip that notes which memory space's bits it is asked to change. */
    class SpaceNotingOnyx : public COnyxChipDSP
    {
    public:
        // Each override returns a status of its own, 1 to 3, so a test can tell that the answer
        // came from the method for that space.
        int16_t ChangeXBits (int32_t address, int32_t mask, int32_t bits) override  { return Note ("X", address, mask, bits, 1); }
        int16_t ChangeYBits (int32_t address, int32_t mask, int32_t bits) override  { return Note ("Y", address, mask, bits, 2); }
        int16_t ChangePBits (int32_t address, int32_t mask, int32_t bits) override  { return Note ("P", address, mask, bits, 3); }

        std::string noted;

    private:
        int16_t Note (const char* space, int32_t address, int32_t mask, int32_t bits, int16_t status)
        {
            noted = std::string (space) + " " + std::to_string (address) + " " + std::to_string (mask) + " " + std::to_string (bits);
            return status;
        }
    };

    TEST_F (OnyxTest, SpaceBitsAreChangedInTheSpaceNamed)
    {
        // Spaces 0, 1 and 2 lead to the X, Y and P methods. Setting passes -1 between the address
        // and the bits, and clearing passes 0. Any other space answers 0 without a call.
        struct Case { const char* operation; bool set; int32_t space; const char* noted; int16_t status; };
        const Case cases[]
        {
            { "SetSpaceBits",   true,  0,  "X 10 -1 6", 1 },
            { "SetSpaceBits",   true,  1,  "Y 10 -1 6", 2 },
            { "SetSpaceBits",   true,  2,  "P 10 -1 6", 3 },
            { "SetSpaceBits",   true,  3,  "",          0 },
            { "ClearSpaceBits", false, 0,  "X 10 0 6",  1 },
            { "ClearSpaceBits", false, 1,  "Y 10 0 6",  2 },
            { "ClearSpaceBits", false, 2,  "P 10 0 6",  3 },
            { "ClearSpaceBits", false, -1, "",          0 },
        };

        for (const auto& c : cases)
        {
            // A new object for each case, so an empty note means that no method was called in this
            // one.
            SpaceNotingOnyx noting;
            const auto status = c.set ? noting.SetSpaceBits (c.space, 10, 6) : noting.ClearSpaceBits (c.space, 10, 6);
            EXPECT_EQ (status, c.status) << c.operation << " in space " << c.space;
            EXPECT_EQ (noting.noted, c.noted) << c.operation << " in space " << c.space;
        }
    }

    /** In each group of six words the third waits for the port before and after it,
        and so does the last word; the others go out on one look at the port.
    */
    TEST_F (OnyxTest, WordsGoOutInGroupsOfSix)
    {
        SetStatus (0x01);
        // Fourteen words make two full groups of six and two left over, which covers the third
        // word of a group and a last word that is not a third.
        const std::vector<int32_t> words (14, 7);
        onyx.WriteHostWords (words.data(), static_cast<int32_t> (words.size()));

        // S: the status register read, D: a word written to the data register.
        std::string events;

        // Only the first byte of each register is looked at, so a word written as four bytes
        // counts once.
        for (const auto& access : DSPInterfaceSimulation::GetHostPortAccesses (port))
        {
            if (! access.isWrite && access.offset == 4)
                events += 'S';
            else if (access.isWrite && access.offset == 16)
                events += 'D';
        }

        const std::string quick = "SD", waiting = "SDS";
        // The waiting words are the 3rd, the 9th and the 14th. The second S in each is the wait
        // after the write.
        EXPECT_EQ (events, quick + quick + waiting + quick + quick + quick
                         + quick + quick + waiting + quick + quick + quick
                         + quick + waiting);
    }

    TEST_F (OnyxTest, AWordThePortCannotTakeAtOnceWaitsInsteadOfBeingDropped)
    {
        // The port reports full for the first word's quick try, then ready.
        SetStatus (0x01);
        // Only the first look at the port finds it full; later reads see the status set above.
        // Both words must still go out, in their order and once each, which makes eight bytes.
        DSPInterfaceSimulation::ScriptHostPortReads (port, 4, { 0x00 });
        const int32_t words[] { 9, 8 };
        onyx.WriteHostWords (words, 2);

        const auto data = Written (COnyxChipDSP::kDataRegister);
        ASSERT_EQ (data.size(), 8u);
        EXPECT_EQ (data[0], 9);
        EXPECT_EQ (data[4], 8);
    }

    /** Host flags 0 and 1 are bits 8 and 16 of the flag register, 2 and 3 bits 8 and
        16 of the status register; the byte-wide control and status bits of the
        generic port are not there.
    */
    TEST_F (OnyxTest, HostFlagsAreTheChipsFlagAndStatusBits)
    {
        // Flag 0 has the value 8 and flag 1 the value 16, so clearing flag 0 again leaves 16.
        onyx.SetHostFlag0();
        onyx.SetHostFlag1();
        onyx.ClearHostFlag0();
        EXPECT_EQ (onyx.GetFlags(), 16);
        EXPECT_EQ (onyx.GetHostFlag0(), 0);
        EXPECT_EQ (onyx.GetHostFlag1(), 1);

        SetStatus (0x10);
        EXPECT_EQ (onyx.GetHostFlag2(), 0);
        EXPECT_EQ (onyx.GetHostFlag3(), 1);

        // Offset 3 is where the generic port keeps its control bits. Even with all of them set the
        // Onyx chip answers 0, and the empty access list shows that it does not touch the port for
        // these calls.
        DSPInterfaceSimulation::ClearHostPortAccesses (port);
        DSPInterfaceSimulation::SetHostPortRegister (port, 3, 0xFF);
        onyx.SetHostControlBit (1);
        onyx.ClearHostControlBit (0);
        EXPECT_EQ (onyx.GetHostControlBit (0), 0);
        EXPECT_EQ (onyx.GetHostStatusBit (4), 0);
        EXPECT_TRUE (DSPInterfaceSimulation::GetHostPortAccesses (port).empty());

        // Without a port the flags answer -1, which keeps "cannot tell" apart from a clear flag.
        COnyxChipDSP unattached;
        EXPECT_EQ (unattached.GetHostFlag1(), -1);
        EXPECT_EQ (unattached.GetHostFlag3(), -1);
    }

    TEST_F (OnyxTest, FlagsInTheFlagRegisterOrAsHostBits)
    {
        // 8 and 32 together make 40, and clearing 8 leaves 32. No library is bound yet, so this
        // goes through the flag register.
        onyx.SetFlags (8 | 32);
        onyx.ClearFlags (8);
        EXPECT_EQ (onyx.GetFlags(), 32);

        DSPInterfaceSimulation::InstallRunTimeLibrary();
        ASSERT_EQ (LoadDSILibrary(), 0);
        COnyxChipDSP bound;
        bound.AttachDSP (dsp);
        DSPInterfaceSimulation::ClearLog();
        // In DSI mode the flags 8, 16 and 32 are host bits 4, 5 and 6, each handled by its own
        // library call. GetFlags asks for all three and puts the value together again, here 16
        // from bit 5 alone.
        bound.SetFlags (16 | 32);
        bound.ClearFlags (32);
        EXPECT_EQ (bound.GetFlags(), 16);
        EXPECT_EQ (Log(), (Strings { "DsiSetHostBit 5 1", "DsiSetHostBit 6 1", "DsiSetHostBit 6 0",
                                     "DsiGetHostBit 4", "DsiGetHostBit 5", "DsiGetHostBit 6" }));
    }
}
