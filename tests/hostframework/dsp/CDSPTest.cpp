/*
 * Tests how a CDSP drives its DSP, both through the raw host port registers and through the DSI
 * library, and how the selector routines reach it. A test attaches an object to a simulated
 * record, calls it, and then compares port registers, recorded port accesses or the log of library
 * and host calls with literal values. The mode hangs on the order of calls: an object attached
 * before BindFullLibrary works the port, one attached after it goes through the library. The
 * simulated state is shared, so SetUp resets it, and many tests clear the log or the accesses
 * after attaching, to leave the attach out of the comparison.
 */
#include "DSPTestFixture.h"

#include "dsp/CDSP.h"
#include "dsp/DSPCodeResources.h"
#include "dsp/DSPRoutines.h"
#include "dsp/DsiShim.h"
#include "dsp/GroupForDSP.h"
#include "util/CEngineError.h"
#include "util/PlugInResourceFile.h"

#include "host_extension/HostExtensionSimulation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <stdexcept>

namespace
{
    using Strings = std::vector<std::string>;
    using Access = DSPInterfaceSimulation::HostPortAccess;

    // Byte offsets into the host port. Registers lie four apart; the three data bytes used below
    // are at 23 (high), 27 (middle) and 31 (low).
    constexpr int32_t kControl = 3, kCommand = 7, kStatus = 11, kFlush = 15;

    /** Sets up the plug-in's resource file with these resources. */
    void UseResourceFile (std::vector<HostExtensionSimulation::Resource> resources)
    {
        // The name is a Pascal string: octal 014 is its length, 12, and must change together with
        // the name. An octal escape ends after three digits, so the letter that follows is not
        // swallowed.
        static constexpr unsigned char kName[] = "\014DSPTests.rsr";
        HostExt::FSSpec spec {};
        // The copy takes 14 bytes: the length byte, the 12 characters and the closing zero of the
        // literal.
        std::memcpy (spec.name, kName, sizeof (kName));
        SetPlugInFileSpec (spec);
        HostExtensionSimulation::AddResourceFile ("DSPTests.rsr", std::move (resources));
    }

    // A code resource that LoadShellCode can find by its id. Its four distinct bytes let a test
    // check that the contents arrive in order.
    HostExtensionSimulation::Resource DSPCode (int16_t id)
    {
        return { 0, id, { 1, 2, 3, 4 }, {}, "DSPCODE" };
    }

    // Gives a test one card of type 20 with one DSP, an empty plug-in resource file, and no
    // library bound unless the test calls BindFullLibrary.
    class CDSPTest : public DSPTestFixture
    {
    protected:
        void SetUp() override
        {
            DSPTestFixture::SetUp();
            HostExtensionSimulation::Reset();
            // The flag lives outside the fixture, so it is cleared here to keep a test with PEN
            // resources from changing the next one.
            SetPENResourceFlag (false);
            // With no resources in the file, LoadShellCode fails; a test that needs code calls
            // UseResourceFile again with its own list.
            UseResourceFile ({});
            card = DSPInterfaceSimulation::AddCard (20);
            dsp = DSPInterfaceSimulation::AddDSP (card);
            // GetDSPId answers word 8 and GetCardId word 11 once attached. The values differ, so a
            // mix-up of the two would show.
            dsp->info.words[8] = 808;
            dsp->info.words[11] = 1111;
            port = dsp->info.hostPort;
        }

        void TearDown() override
        {
            // MemoryRoutinesRunUnderTheGroupLock registers a group that is a local of its test
            // body. It is gone by now, so the global pointer must be dropped before anything can
            // call through it.
            SetGroupForDSP (nullptr);
            DSPTestFixture::TearDown();
        }

        /** The writes to the port, without the reads. */
        std::vector<Access> Writes() const
        {
            // The order of the accesses is kept, because the tests compare the sequence of writes
            // and not just their values.
            std::vector<Access> writes;

            for (const auto& access : DSPInterfaceSimulation::GetHostPortAccesses (port))
                if (access.isWrite)
                    writes.push_back (access);

            return writes;
        }

        void SetRegister (int32_t offset, uint8_t value)   { DSPInterfaceSimulation::SetHostPortRegister (port, offset, value); }

        // These point into records that the simulation hands out and keeps; the fixture frees none
        // of them.
        DSICardRecord* card = nullptr;
        DSIDSPRecord* dsp = nullptr;
        DSIHostPort* port = nullptr;
    };

    //==============================================================================
    TEST_F (CDSPTest, AttachBindsTheRecordAndSetsUpTheShell)
    {
        // Starting with all bits on shows that attaching clears bit 0 and leaves the other seven
        // alone: 0xFF becomes 0xFE.
        SetRegister (kControl, 0xFF);
        CDSP object;
        object.AttachDSP (dsp);

        EXPECT_EQ (object.GetDSP(), dsp);
        EXPECT_EQ (object.GetHostPort(), port);
        EXPECT_EQ (object.GetDSPId(), 808);
        EXPECT_EQ (object.GetCardId(), 1111);
        EXPECT_EQ (DSPInterfaceSimulation::GetHostPortRegister (port, kControl), 0xFE);

        auto* shell = object.GetShell();
        ASSERT_NE (shell, nullptr);
        EXPECT_EQ (shell->shellId, 0x48566E64);   // 'HVnd'
        EXPECT_EQ (shell->isStandard, 1);
        EXPECT_EQ (shell->dspCode, nullptr);
        // The shell carries GetDSPRoutine itself, which is how selectors 256 to 273 get from the
        // shell to the routines tested further down.
        EXPECT_EQ (shell->hostCodeHandler, &GetDSPRoutine);
        EXPECT_EQ (shell->maxLocation, 0);
    }

    TEST_F (CDSPTest, ShellIsSetUpInOrderThroughTheLibrary)
    {
        BindFullLibrary();
        {
            CDSP object;
            object.AttachDSP (dsp);
            // In library mode the object holds no port, so a direct register access has nothing to
            // work on.
            EXPECT_EQ (object.GetHostPort(), nullptr);
            EXPECT_EQ (DSPInterfaceSimulation::GetLiveLibraryShellCount(), 1u);

            // 1213623908 is 0x48566E64 in decimal, the same shell id as in port mode. Pointer
            // arguments are logged as 1 when set and 0 when null, so the code is still null here
            // while the handler is set.
            const Strings expected { "DsiGetDSPInfoRecord", "DsiGetCardTypeFromDSP", "DsiCreateShell",
                                     "DsiSetShellID 1213623908", "DsiSetShellIsStandard 1", "DsiSetShellDSPCode 0",
                                     "DsiSetShellHostCodeHandler 1", "DsiSetShellMaxLocation 0" };
            EXPECT_EQ (Log(), expected);
        }
        // The end of the scope destroys the object, which must hand its shell back to the library.
        EXPECT_EQ (DSPInterfaceSimulation::GetLiveLibraryShellCount(), 0u);
    }

    //==============================================================================
    TEST_F (CDSPTest, ReadHostWordSignExtendsTheDataBytes)
    {
        // The three bytes form a 24-bit two's complement number. For 0x80, 0x00, 0x01 that is
        // 0x800001, or 8388609 - 16777216 = -8388607; 0x7FFFFF has bit 23 clear and stays 8388607.
        struct Case { uint8_t high, middle, low; int32_t word; };
        const Case cases[]
        {
            { 0x80, 0x00, 0x01, -8388607 }, { 0x7F, 0xFF, 0xFF, 8388607 }, { 0xFF, 0xFF, 0xFF, -1 },
            { 0x00, 0x00, 0x00, 0 },        { 0x12, 0x34, 0x56, 0x123456 },
        };

        CDSP object;
        object.AttachDSP (dsp);
        // Status bit 0 says that a word can be read. Without it each read would poll until its
        // limit runs out.
        SetRegister (kStatus, 0x01);

        for (const auto& c : cases)
        {
            SetRegister (23, c.high);
            SetRegister (27, c.middle);
            SetRegister (31, c.low);
            EXPECT_EQ (object.ReadHostWord(), c.word);
        }
    }

    TEST_F (CDSPTest, WriteHostWordSendsTheLow24BitsHighByteFirst)
    {
        // The top byte of the 32-bit word is dropped: 0x7F000001 goes out as 00 00 01, the same
        // bytes as for 1.
        struct Case { int32_t word; uint8_t high, middle, low; };
        const Case cases[] { { 0x123456, 0x12, 0x34, 0x56 }, { -1, 0xFF, 0xFF, 0xFF }, { 0x7F000001, 0x00, 0x00, 0x01 } };

        CDSP object;
        object.AttachDSP (dsp);
        // Status bit 1 says that a word can be written, so that the writes below need not wait.
        SetRegister (kStatus, 0x02);

        for (const auto& c : cases)
        {
            // Cleared for each case, so that the comparison sees the three writes of this word
            // alone.
            DSPInterfaceSimulation::ClearHostPortAccesses (port);
            object.WriteHostWord (c.word);
            EXPECT_EQ (Writes(), (std::vector<Access> { { true, 23, c.high }, { true, 27, c.middle }, { true, 31, c.low } }));
        }
    }

    TEST_F (CDSPTest, HostCommandWaitsForTheCommandRegisterAndWritesTheVector)
    {
        CDSP object;
        object.AttachDSP (dsp);
        DSPInterfaceSimulation::ClearHostPortAccesses (port);
        // Bit 7 of the command register marks a command still pending. Two busy reads and one free
        // one make the three reads expected below.
        DSPInterfaceSimulation::ScriptHostPortReads (port, kCommand, { 0x80, 0x80, 0x00 });

        EXPECT_EQ (object.HostCommand (3), 0);
        EXPECT_EQ (DSPInterfaceSimulation::GetHostPortReadCount (port, kCommand), 3u);
        // The vector is the command number plus 18, with bit 7 (128) set to start it: command 3 is
        // written as 149.
        EXPECT_EQ (Writes(), (std::vector<Access> { { true, kCommand, 128 + 18 + 3 } }));

        // A command on an empty port waits for the transmitter first.
        DSPInterfaceSimulation::ClearHostPortAccesses (port);
        // Status bit 2 is the one waited for here. The first scripted read has it clear and the
        // second has it set, hence two reads.
        DSPInterfaceSimulation::ScriptHostPortReads (port, kStatus, { 0x00, 0x04 });
        object.HostCommandOnEmptyHostPort (1);
        EXPECT_EQ (DSPInterfaceSimulation::GetHostPortReadCount (port, kStatus), 2u);
        EXPECT_EQ (Writes(), (std::vector<Access> { { true, kCommand, 128 + 18 + 1 } }));
    }

    TEST_F (CDSPTest, APollThatRunsOutLetsTheAccessGoOn)
    {
        CDSP object;
        object.AttachDSP (dsp);
        DSPInterfaceSimulation::ClearHostPortAccesses (port);
        // Status bit 0 stays clear, so the poll runs to its limit.
        SetRegister (kStatus, 0x00);
        SetRegister (31, 0x05);

        EXPECT_EQ (object.ReadHostWord(), 5);
        // The poll is bounded: after 1000001 reads it gives up without an exception, and
        // ReadHostWord still returns what the data registers hold, here 5. A caller cannot tell
        // this from a word that came in time.
        EXPECT_EQ (DSPInterfaceSimulation::GetHostPortReadCount (port, kStatus), 1000001u);
    }

    TEST_F (CDSPTest, CommandWithDataOrdersCommandWordsAndReads)
    {
        CDSP object;
        object.AttachDSP (dsp);
        // Bits 0, 1 and 2 together let reads, writes and the wait for an empty port pass at once.
        SetRegister (kStatus, 0x07);
        SetRegister (31, 0x09);
        int32_t read[1] {};

        DSPInterfaceSimulation::ClearHostPortAccesses (port);
        // The arguments are the command, the number of words to read, their buffer and the words
        // to send. The command goes out first (128 + 18 + 2 = 148), then the words, and the reads
        // come last.
        object.HostCommandWithData (2, 1, read, { 0x10, 0x20 });
        EXPECT_EQ (Writes(), (std::vector<Access> { { true, kCommand, 148 },
                                                    { true, 23, 0 }, { true, 27, 0 }, { true, 31, 0x10 },
                                                    { true, 23, 0 }, { true, 27, 0 }, { true, 31, 0x20 } }));
        EXPECT_EQ (read[0], 0x20);   // the last word written stays in the data registers

        DSPInterfaceSimulation::ClearHostPortAccesses (port);
        // Here the words go out ahead of the command. With a read count of 0 the buffer is not
        // needed and may be null.
        object.DataThenHostCommand (2, 0, nullptr, { 0x30 });
        EXPECT_EQ (Writes(), (std::vector<Access> { { true, 23, 0 }, { true, 27, 0 }, { true, 31, 0x30 },
                                                    { true, kCommand, 148 } }));
    }

    TEST_F (CDSPTest, HostFlagsAreControlAndStatusBits)
    {
        CDSP object;
        object.AttachDSP (dsp);
        // Control 0x08 is bit 3, flag 0; status 0x10 is bit 4, flag 3. Flags 1 and 2 must read 0,
        // which shows that the two registers are not confused.
        SetRegister (kControl, 0x08);
        SetRegister (kStatus, 0x10);

        EXPECT_EQ (object.GetHostFlag0(), 1);
        EXPECT_EQ (object.GetHostFlag1(), 0);
        EXPECT_EQ (object.GetHostFlag2(), 0);
        EXPECT_EQ (object.GetHostFlag3(), 1);

        // Each writer changes one bit and keeps the rest: 0x08 gains bit 4 and becomes 0x18, loses
        // bit 3 and becomes 0x10, then gains bit 1 and becomes 0x12.
        object.SetHostFlag1();
        EXPECT_EQ (DSPInterfaceSimulation::GetHostPortRegister (port, kControl), 0x18);
        object.ClearHostFlag0();
        EXPECT_EQ (DSPInterfaceSimulation::GetHostPortRegister (port, kControl), 0x10);
        object.SetHostControlBit (1);
        EXPECT_EQ (DSPInterfaceSimulation::GetHostPortRegister (port, kControl), 0x12);
        EXPECT_EQ (object.GetHostStatusBit (4), 1);
    }

    /** Flags 0 and 1 are control bits 3 and 4 on the port, the library's host bits 4
        and 5 in DSI mode.
    */
    TEST_F (CDSPTest, EachHostFlagWriterChangesItsOwnFlag)
    {
        // One row serves both modes: before and after are control register values on the port,
        // hostBit is the log line of the library call. The clearing rows start with both flags on
        // (0x18), so clearing the wrong one, or both, would show.
        struct Case { const char* writer; std::function<void (CDSP&)> write; uint8_t before; uint8_t after; const char* hostBit; };
        const Case cases[]
        {
            { "SetHostFlag0",           [] (CDSP& d) { d.SetHostFlag0(); },          0x00, 0x08, "DsiSetHostBit 4 1" },
            { "SetHostFlag1",           [] (CDSP& d) { d.SetHostFlag1(); },          0x00, 0x10, "DsiSetHostBit 5 1" },
            { "ClearHostFlag0",         [] (CDSP& d) { d.ClearHostFlag0(); },        0x18, 0x10, "DsiSetHostBit 4 0" },
            { "ClearHostFlag1",         [] (CDSP& d) { d.ClearHostFlag1(); },        0x18, 0x08, "DsiSetHostBit 5 0" },
            { "WriteHostFlag0 (true)",  [] (CDSP& d) { d.WriteHostFlag0 (true); },   0x00, 0x08, "DsiSetHostBit 4 1" },
            { "WriteHostFlag0 (false)", [] (CDSP& d) { d.WriteHostFlag0 (false); },  0x18, 0x10, "DsiSetHostBit 4 0" },
            { "WriteHostFlag1 (true)",  [] (CDSP& d) { d.WriteHostFlag1 (true); },   0x00, 0x10, "DsiSetHostBit 5 1" },
            { "WriteHostFlag1 (false)", [] (CDSP& d) { d.WriteHostFlag1 (false); },  0x18, 0x08, "DsiSetHostBit 5 0" },
        };

        // This object must be attached before the library is bound. It goes on writing the port
        // afterwards, which lets the loop compare both modes side by side.
        CDSP onThePort;
        onThePort.AttachDSP (dsp);
        BindFullLibrary();
        CDSP throughTheLibrary;
        throughTheLibrary.AttachDSP (dsp);

        for (const auto& c : cases)
        {
            SetRegister (kControl, c.before);
            c.write (onThePort);
            EXPECT_EQ (DSPInterfaceSimulation::GetHostPortRegister (port, kControl), c.after) << c.writer;

            // Dropped just before the call, so that a single log line is left to compare.
            DSPInterfaceSimulation::ClearLog();
            c.write (throughTheLibrary);
            EXPECT_EQ (Log(), Strings { c.hostBit }) << c.writer;
        }
    }

    TEST_F (CDSPTest, TheCardFlagsFollowTheCardsType)
    {
        // Type 18 satisfies both queries and type 19 just the wider one; 20 and 21 lie outside the
        // range and check its upper edge.
        struct Case { int32_t cardType; bool is18; bool is18or19; };
        const Case cases[] { { 18, true, true }, { 19, false, true }, { 20, false, false }, { 21, false, false } };

        for (const auto& c : cases)
        {
            CDSP object;
            object.AttachDSP (DSPInterfaceSimulation::AddDSP (DSPInterfaceSimulation::AddCard (c.cardType)));
            EXPECT_EQ (object.IsCardType18(), c.is18) << "card " << c.cardType;
            EXPECT_EQ (object.IsCardType18or19(), c.is18or19) << "card " << c.cardType;
        }

        // Without a record there is no card type to look up, and the answer is false instead of a
        // failure.
        const CDSP unattached;
        EXPECT_FALSE (unattached.IsCardType18or19());
    }

    TEST_F (CDSPTest, ACardFlushLocationReplacesTheFlushRegister)
    {
        // The local has to outlive the writes that use it, since the card holds just its address.
        const volatile int32_t flushWord = 0;
        card->flushLocation = &flushWord;
        CDSP object;
        object.AttachDSP (dsp);
        SetRegister (kStatus, 0x02);
        object.WriteHostWord (1);
        EXPECT_EQ (DSPInterfaceSimulation::GetHostPortReadCount (port, kFlush), 0u);

        // The card's location counts at the time of the write: clearing it takes effect without a
        // new attach, and the next word reads the flush register three times for its three data
        // bytes.
        card->flushLocation = nullptr;
        object.WriteHostWord (1);
        EXPECT_EQ (DSPInterfaceSimulation::GetHostPortReadCount (port, kFlush), 3u);
    }

    TEST_F (CDSPTest, WithoutADSPRecordReadsAnswerMinusOneAndNothingIsWritten)
    {
        CDSP object;
        // 7 is a marker: ReadHostWords must leave the buffer as it was when there is no record to
        // read from.
        int32_t word = 7;

        EXPECT_EQ (object.ReadHostWord(), -1);
        EXPECT_EQ (object.GetHostFlag0(), -1);
        EXPECT_EQ (object.GetHostFlag3(), -1);
        EXPECT_EQ (object.GetHostControlBit (0), -1);
        object.WriteHostWord (5);
        object.HostCommand (1);
        object.ReadHostWords (&word, 1);
        object.SetHostFlag0();
        EXPECT_EQ (word, 7);
        EXPECT_TRUE (DSPInterfaceSimulation::GetHostPortAccesses (port).empty());
        EXPECT_TRUE (Log().empty());
    }

    TEST_F (CDSPTest, DSIModeUsesTheLibraryWithItsTimeouts)
    {
        BindFullLibrary();
        CDSP object;
        object.AttachDSP (dsp);
        DSPInterfaceSimulation::ClearLog();
        // Replies are taken in order: -12 answers ReadHostWord and 3 the one word read by
        // HostCommandWithData.
        DSPInterfaceSimulation::QueueReadWords ({ -12, 3 });
        // Flag 2 is the library's host bit 6, so this makes GetHostFlag2 answer 1 while flag 0,
        // bit 4, stays 0.
        DSPInterfaceSimulation::SetHostBit (dsp, 6, 1);
        int32_t read[1] {};
        const int32_t words[] { 1, 2, 3 };

        EXPECT_EQ (object.ReadHostWord(), -12);
        object.WriteHostWord (0x123);
        object.HostCommand (3);
        object.HostCommandWithData (2, 1, read, { 7, 8 });
        object.DataThenHostCommand (2, 0, nullptr, { 9 });
        object.WriteHostWords (words, 3);
        object.SetHostFlag1();
        EXPECT_EQ (object.GetHostFlag2(), 1);
        EXPECT_EQ (object.GetHostFlag0(), 0);
        EXPECT_EQ (read[0], 3);

        // Single words and plain commands carry a timeout of 1000000000, the block write
        // 2000000000. 0x123 is logged as 291, and command 3 as 21, with 18 added but not 128. In
        // the list calls the fields after the vector are the order (0 command first, 1 data
        // first), the number of words to read, the number to send and the words themselves.
        const Strings expected
        {
            "DsiGetLo24ofS32 1000000000", "DsiSendLo24of32 291 1000000000", "DsiDoHostCommand 21 1000000000",
            "DsiDoHostCommandWithDataList 20 0 1 2 7 8", "DsiDoHostCommandWithDataList 20 1 0 1 9",
            "DsiSendLo24of32Check 3 2000000000", "DsiSetHostBit 5 1", "DsiGetHostBit 6", "DsiGetHostBit 4",
        };
        EXPECT_EQ (Log(), expected);
        EXPECT_TRUE (DSPInterfaceSimulation::GetHostPortAccesses (port).empty());

        // Flags 0 and 1 answer the library's status itself.
        DSPInterfaceSimulation::SetStatus ("DsiGetHostBit", -3);
        EXPECT_EQ (object.GetHostFlag0(), -3);
        EXPECT_EQ (object.GetHostFlag3(), -3);
    }

    //==============================================================================
    TEST_F (CDSPTest, LoadShellCodeWithoutCodeFailsBeforeAnyLibraryCall)
    {
        // The resource file is still the empty one from SetUp, so there is no code with id 5.
        CDSP object;
        object.AttachDSP (dsp);
        DSPInterfaceSimulation::ClearLog();

        try
        {
            object.LoadShellCode (5, 1);
            FAIL() << "no code, no failure";
        }
        catch (const CEngineError& error)
        {
            EXPECT_EQ (error.GetStatus(), -7061);
        }

        // The code is looked for before the DSP is touched, so a missing resource leaves the
        // running shells and the record's client as they were.
        EXPECT_TRUE (Log().empty());
        EXPECT_EQ (dsp->clientValue, 0);
    }

    TEST_F (CDSPTest, LoadShellCodeResetsTheDSPAndLoadsTheShell)
    {
        UseResourceFile ({ DSPCode (5) });
        CDSP object;
        object.AttachDSP (dsp);
        DSPInterfaceSimulation::ClearLog();
        // Counted before the load, so that an equal count afterwards proves the code block was
        // released.
        const auto handles = HostExtensionSimulation::GetLiveHandleCount();

        object.LoadShellCode (5, 1);

        // The order matters: the DSP is reset, gets the standard shells, and then the object's own
        // shell is loaded on top.
        EXPECT_EQ (Log(), (Strings { "_GetShellList", "_ResetDSP", "_DsiLoadShell 0 0", "_DsiLoadShell 1 1" }));
        EXPECT_EQ (dsp->shell, object.GetShell());
        EXPECT_EQ (dsp->client, &object);
        EXPECT_EQ (dsp->clientValue, reinterpret_cast<intptr_t> (&object));
        EXPECT_EQ (HostExtensionSimulation::GetLiveHandleCount(), handles);
        // The code block has been released by now, so the shell must not go on pointing at it.
        EXPECT_EQ (object.GetShell()->dspCode, nullptr);

        // Detaching puts the standard shells back and frees the DSP.
        DSPInterfaceSimulation::ClearLog();
        object.DetachDSP();
        EXPECT_EQ (Log(), (Strings { "_GetShellList", "_DsiLoadShell 0 0" }));
        EXPECT_EQ (dsp->shell, DSPInterfaceSimulation::GetStandardShellList());
        EXPECT_EQ (dsp->clientValue, 0);
        EXPECT_EQ (object.FindFreeDSP(), dsp);
    }

    TEST_F (CDSPTest, InDSIModeTheDSPIsClearedBeforeItsResetAndReleasedWithBit10)
    {
        UseResourceFile ({ DSPCode (5) });
        BindFullLibrary();
        CDSP object;
        object.AttachDSP (dsp);
        DSPInterfaceSimulation::ClearLog();

        object.LoadShellCode (5, 1);
        // The client value is cleared before the reset and set again before the object's own shell
        // is loaded. Host calls during the reset thus find no object, while those of the new shell
        // do. The code is set on the shell for the load alone and taken off again at the end.
        EXPECT_EQ (Log(), (Strings { "DsiSetShellDSPCode 1", "_GetShellList", "DsiGetDSPShell", "DsiSetDSPClientVal 0",
                                     "_ResetDSP", "_DsiLoadShell 0 0", "DsiSetDSPClientVal 1", "_DsiLoadShell 1 1",
                                     "DsiSetShellDSPCode 0" }));

        DSPInterfaceSimulation::ClearLog();
        object.DetachDSP();
        // Host bit 10 is cleared first, while the object's shell is still loaded, and the client
        // value goes last.
        EXPECT_EQ (Log(), (Strings { "DsiSetHostBit 10 0", "_GetShellList", "_DsiLoadShell 0 0", "DsiSetDSPClientVal 0" }));
    }

    TEST_F (CDSPTest, ADSPGivenBackOrGoneNamesNoClient)
    {
        UseResourceFile ({ DSPCode (5) });
        // The client value is the object's address as an integer; that is how the routines find
        // the object from a bare record.
        const auto self = [] (const CDSP& object) { return reinterpret_cast<intptr_t> (&object); };
        {
            CDSP object;
            object.AttachDSP (dsp);
            object.LoadShellCode (5, 1);
            ASSERT_EQ (dsp->clientValue, self (object));

            // The host refuses the standard shells: the DSP is given back all the same.
            DSPInterfaceSimulation::SetStatus ("_DsiLoadShell", -44);
            EXPECT_THROW (object.DetachDSP(), CEngineError);
            EXPECT_EQ (dsp->clientValue, 0);

            // DetachDSP has already cleared the name, so it is put back by hand to give the
            // destructor something to remove.
            dsp->clientValue = self (object);
        }
        EXPECT_EQ (dsp->clientValue, 0) << "an object that goes takes its name off the record";

        // A record that names another client keeps it.
        {
            CDSP object;
            object.AttachDSP (dsp);
            // 77 stands for another owner. The destructor may clear the value just when it is the
            // object's own address, or it would cut off that owner.
            dsp->clientValue = 77;
        }
        EXPECT_EQ (dsp->clientValue, 77);
    }

    /** The record an object is moved off, by SetDSP or by attaching elsewhere, no longer
        names it, so that no host routine reaches it through that record, also after
        the object has gone. The record it stays on keeps naming it.
    */
    TEST_F (CDSPTest, ARecordTheObjectLeavesNamesItNoLonger)
    {
        UseResourceFile ({ DSPCode (5) });
        // A second DSP on the same card, so that the object has somewhere to move.
        auto* other = DSPInterfaceSimulation::AddDSP (card, 1);

        // now is the record the object must hold after the move, and stillNamed tells whether the
        // first record should still carry its address. That is so just for the move to the same
        // record.
        struct Case { const char* move; std::function<void (CDSP&)> moveIt; DSIDSPRecord* now; bool stillNamed; };
        const Case cases[]
        {
            { "SetDSP (other)",    [&] (CDSP& d) { d.SetDSP (other); },    other,   false },
            { "AttachDSP (other)", [&] (CDSP& d) { d.AttachDSP (other); }, other,   false },
            { "SetDSP (null)",     [&] (CDSP& d) { d.SetDSP (nullptr); },  nullptr, false },
            { "SetDSP (same)",     [&] (CDSP& d) { d.SetDSP (dsp); },      dsp,     true },
        };

        for (const auto& c : cases)
        {
            // Kept outside the inner scope so that the address can still be compared once the
            // object is gone; it is used as a number and not followed.
            intptr_t self = 0;
            {
                CDSP object;
                self = reinterpret_cast<intptr_t> (&object);
                object.AttachDSP (dsp);
                object.LoadShellCode (5, 1);
                // Set before the move, to show that arriving at a record neither claims it nor
                // clears its client.
                other->clientValue = 77;

                c.moveIt (object);
                EXPECT_EQ (object.GetDSP(), c.now) << c.move;
                EXPECT_EQ (dsp->clientValue, c.stillNamed ? self : 0) << c.move;
                EXPECT_EQ (other->clientValue, 77) << c.move << ": another client is kept";

                if (c.now == nullptr)
                {
                    EXPECT_EQ (object.ReadHostWord(), -1) << c.move;
                }
            }
            EXPECT_NE (dsp->clientValue, self) << c.move << ": the object has gone";
            // Each case starts from a record without a client, whatever the one before it left.
            dsp->clientValue = 0;
        }
    }

    TEST_F (CDSPTest, ReattachingDestroysTheShellOfTheFirstAttach)
    {
        BindFullLibrary();
        CDSP object;
        object.AttachDSP (dsp);
        // The second attach makes a new shell. If the first were not destroyed, two would be live,
        // even though the record is the same.
        object.AttachDSP (dsp);
        EXPECT_EQ (DSPInterfaceSimulation::GetLiveLibraryShellCount(), 1u);
        const auto log = Log();
        EXPECT_EQ (std::count (log.begin(), log.end(), "DsiDestroyShell"), 1);
    }

    /** A shell goes the way it came, whatever the mode is when the object goes. */
    TEST_F (CDSPTest, AShellIsDestroyedTheWayItWasMade)
    {
        {
            CDSP madeByTheModule;
            madeByTheModule.AttachDSP (dsp);
            // Bound after the attach: the shell was made without the library, but the object is
            // destroyed while the library is there. Handing it this shell would make it free
            // memory it does not own.
            BindFullLibrary();
        }
        const auto log = Log();
        EXPECT_EQ (std::count (log.begin(), log.end(), "DsiDestroyShell"), 0) << "the library destroys no shell it did not make";

        {
            CDSP madeByTheLibrary;
            madeByTheLibrary.AttachDSP (dsp);
            // The reverse case: the library made the shell and is unloaded before the object goes,
            // so the destructor has no library call left to destroy it with.
            UnloadDSILibrary();
        }
        // The library keeps its shell (and frees it itself); the module frees nothing of it.
        EXPECT_EQ (DSPInterfaceSimulation::GetLiveLibraryShellCount(), 1u);
    }

    TEST_F (CDSPTest, AFailedLoadThrowsTheHostStatusAndKeepsNoBlock)
    {
        UseResourceFile ({ DSPCode (5) });
        CDSP object;
        object.AttachDSP (dsp);
        dsp->shell = DSPInterfaceSimulation::GetStandardShellList();
        // The host refuses the load after the code has been read, so the failure comes at a point
        // where a block is already held.
        DSPInterfaceSimulation::SetStatus ("_DsiLoadShell", -44);
        const auto handles = HostExtensionSimulation::GetLiveHandleCount();

        try
        {
            object.LoadShellCode (5, 1);
            FAIL();
        }
        catch (const CEngineError& error)
        {
            EXPECT_EQ (error.GetStatus(), -44);
        }

        // The block must be released on the failing path too, or each refused load would leak one.
        EXPECT_EQ (HostExtensionSimulation::GetLiveHandleCount(), handles);
        EXPECT_EQ (Log().front(), "_GetShellList");   // the standard shells were there: no reset
    }

    TEST_F (CDSPTest, CodeFromANamedFile)
    {
        HostExtensionSimulation::AddResourceFile ("Other.rsr", { DSPCode (7) });
        HostExt::FSSpec other {}, missing {};
        // Octal lengths again: 011 is 9 for Other.rsr and 013 is 11 for Missing.rsr.
        static constexpr unsigned char kOther[] = "\011Other.rsr";
        static constexpr unsigned char kMissing[] = "\013Missing.rsr";
        HostExt::MakeFileSpec (0, 0, kOther, &other);
        HostExt::MakeFileSpec (0, 0, kMissing, &missing);
        // Loading from another file has to make the caller's resource file current again, also
        // when the id or the file is not found.
        const auto current = HostExt::CurResFile();
        const auto handles = HostExtensionSimulation::GetLiveHandleCount();

        const auto code = LoadDSPCodeResourceFromFile (other, 7);
        ASSERT_NE (code, nullptr);
        // A handle is a pointer to a pointer, so *code is the first byte and the size comes from
        // the handle.
        EXPECT_EQ (std::vector<uint8_t> (*code, *code + HostExt::GetHandleSize (code)), (std::vector<uint8_t> { 1, 2, 3, 4 }));
        // The caller owns the block it gets and has to release it; the handle count at the end
        // depends on this call.
        ReleaseDSPCode (code);

        EXPECT_EQ (LoadDSPCodeResourceFromFile (other, 8), nullptr);
        EXPECT_EQ (LoadDSPCodeResourceFromFile (missing, 7), nullptr);
        EXPECT_EQ (HostExt::CurResFile(), current);
        EXPECT_EQ (HostExtensionSimulation::GetLiveHandleCount(), handles);
    }

    TEST_F (CDSPTest, PENResourcesReplaceTheCodeBlockAndReleaseTheReplacedOne)
    {
        // The second argument of LoadShellCode picks the replacement, here the resource with id 2
        // and two bytes, in place of the four bytes of DSPCODE 5.
        UseResourceFile ({ DSPCode (5), { 0x50454E20, 1, { 0 } }, { 0x53414344, 2, { 9, 9 } } });
        CDSP object;
        object.AttachDSP (dsp);
        const auto handles = HostExtensionSimulation::GetLiveHandleCount();

        object.LoadShellCode (5, 2);
        // Two blocks are read for this load. The count comes out even if both go, the replaced one
        // as well as its replacement.
        EXPECT_EQ (HostExtensionSimulation::GetLiveHandleCount(), handles);
        EXPECT_EQ (dsp->client, &object);

        // Without an 'SACD' resource of that index there is no code.
        EXPECT_THROW (object.LoadShellCode (5, 3), CEngineError);
        EXPECT_EQ (HostExtensionSimulation::GetLiveHandleCount(), handles);
    }

    TEST_F (CDSPTest, PENResourcesRefuseAMux2CardWhoseShellHoldsCode)
    {
        UseResourceFile ({ DSPCode (5), { 0x50454E20, 1, { 0 } }, { 0x53414344, 2, { 9, 9 } } });
        // This DSP sits on a card of type 25, which is refused with -7059; the load above, on type
        // 20, accepts the same resources.
        auto* mux2 = DSPInterfaceSimulation::AddDSP (DSPInterfaceSimulation::AddCard (25));
        CDSP object;
        object.AttachDSP (mux2);

        try
        {
            object.LoadShellCode (5, 2);
            FAIL();
        }
        catch (const CEngineError& error)
        {
            EXPECT_EQ (error.GetStatus(), -7059);
        }

        // The refusal comes when the shell already holds code, so the pointer has to be taken off
        // again before the exception leaves.
        EXPECT_EQ (object.GetShell()->dspCode, nullptr);
    }

    //==============================================================================
    using DSPRoutine = int16_t (*) (DSIDSPRecord*);
    using WordRoutine = int16_t (*) (DSIDSPRecord*, int32_t, int32_t*);
    using NameRoutine = int16_t (*) (DSIDSPRecord*, unsigned char*);

    TEST_F (CDSPTest, DSPRoutinesServeSelectors256To273)
    {
        // 255 and 274 are the neighbours of the range; both ends of the 18 selectors are included.
        EXPECT_EQ (GetDSPRoutine (255), nullptr);
        EXPECT_EQ (GetDSPRoutine (274), nullptr);

        for (int32_t selector = 256; selector <= 273; ++selector)
            EXPECT_NE (GetDSPRoutine (selector), nullptr) << selector;

        CDSP object;
        object.AttachDSP (dsp);
        DSPInterfaceSimulation::ClearLog();

        // No object on the record: the client-value query's status, nothing called.
        auto startShell = reinterpret_cast<DSPRoutine> (GetDSPRoutine (267));
        EXPECT_EQ (startShell (dsp), 0);
        EXPECT_TRUE (Log().empty());

        // Attaching does not put the object on the record; LoadShellCode does. Tests that skip the
        // load set the client value themselves.
        dsp->clientValue = reinterpret_cast<intptr_t> (&object);
        DSPInterfaceSimulation::SetStatus ("_SStartShell", -17);
        EXPECT_EQ (startShell (dsp), -17);
        int32_t word = 0;
        EXPECT_EQ (reinterpret_cast<WordRoutine> (GetDSPRoutine (257)) (dsp, 4, &word), 0);
        EXPECT_EQ (Log(), (Strings { "_SStartShell", "_SGetYWord" }));
    }

    TEST_F (CDSPTest, RecordHelpersReachTheObjectTheRecordNames)
    {
        BindFullLibrary();
        DSPInterfaceSimulation::SetStatus ("DsiGetDSPClientVal", -4);
        EXPECT_EQ (HostCommandOnDSP (dsp, 2), -4);
        EXPECT_EQ (ReadHostWordOfDSP (dsp), -1);
        WriteHostWordToDSP (dsp, 9);
        // With the query failing, each helper stops after it: three queries, and no command, read
        // or write behind them. The failure shows as the status -4, as -1, or, for the write, not
        // at all.
        EXPECT_EQ (Log(), (Strings (3, "DsiGetDSPClientVal")));

        DSPInterfaceSimulation::SetStatus ("DsiGetDSPClientVal", 0);
        CDSP object;
        object.AttachDSP (dsp);
        dsp->clientValue = reinterpret_cast<intptr_t> (&object);
        DSPInterfaceSimulation::QueueReadWords ({ 31 });
        DSPInterfaceSimulation::ClearLog();

        EXPECT_EQ (HostCommandOnDSP (dsp, 2), 0);
        EXPECT_EQ (ReadHostWordOfDSP (dsp), 31);
        WriteHostWordToDSP (dsp, 9);
        // Each helper asks the record for its object afresh and then makes one library call.
        // Command 2 becomes 20 by the same offset of 18.
        EXPECT_EQ (Log(), (Strings { "DsiGetDSPClientVal", "DsiDoHostCommand 20 1000000000",
                                     "DsiGetDSPClientVal", "DsiGetLo24ofS32 1000000000",
                                     "DsiGetDSPClientVal", "DsiSendLo24of32 9 1000000000" }));
        EXPECT_EQ (object.GetCardInterfaceVersion(), 2);
    }

    TEST_F (CDSPTest, ARoutineForARecordWithoutObjectAnswersTheQueryStatus)
    {
        BindFullLibrary();
        DSPInterfaceSimulation::SetStatus ("DsiGetDSPClientVal", -4);
        // The counterpart of the answer 0 above: with no object to call, the routine passes on the
        // query's own status, here -4.
        EXPECT_EQ (reinterpret_cast<DSPRoutine> (GetDSPRoutine (266)) (dsp), -4);
        EXPECT_EQ (Log(), (Strings { "DsiGetDSPClientVal" }));
    }

    /** A DSP whose services throw what a test tells them to. */
    class CThrowingDSP : public CDSP
    {
    public:
        int16_t StartShell() override          { throwIt(); return 0; }
        int16_t GetXWord (int32_t, int32_t*) override  { throwIt(); return 0; }
        int16_t GetDSPCodeInfo (unsigned char*) override  { throwIt(); return 0; }

        // Picks the exception: 0 a CEngineError, 1 a std::runtime_error, and other values
        // std::bad_alloc.
        int what = 0;

    private:
        void throwIt() const
        {
            if (what == 0) throw CEngineError (-7300);
            if (what == 1) throw std::runtime_error ("card gone");
            throw std::bad_alloc();
        }
    };

    TEST_F (CDSPTest, EveryRoutineTurnsExceptionsIntoStatuses)
    {
        CThrowingDSP object;
        // The object is not attached; the routines find it through the record's client value
        // alone, and virtual calls lead to the overrides.
        dsp->clientValue = reinterpret_cast<intptr_t> (&object);
        auto getXWord = reinterpret_cast<WordRoutine> (GetDSPRoutine (256));
        auto startShell = reinterpret_cast<DSPRoutine> (GetDSPRoutine (267));
        auto codeInfo = reinterpret_cast<NameRoutine> (GetDSPRoutine (273));
        int32_t word = 0;
        // Room for the longest Pascal string: a length byte and 255 characters.
        unsigned char name[256] {};

        struct Case { int what; int16_t status; };
        // A CEngineError keeps its own status, while the other two get fixed ones. Both
        // std::bad_alloc and std::runtime_error derive from std::exception, so a handler for the
        // base class must come after the one for bad_alloc, or -9006 would be lost.
        for (const auto& c : { Case { 0, -7300 }, Case { 1, -7401 }, Case { 2, -9006 } })
        {
            object.what = c.what;
            EXPECT_EQ (getXWord (dsp, 0, &word), c.status);
            EXPECT_EQ (startShell (dsp), c.status);
            // Selector 273 answers -1 whichever exception it meets, unlike the two routines above.
            EXPECT_EQ (codeInfo (dsp, name), -1);
        }
    }

    /** A group whose lock the test watches. */
    struct CountingGroup final : IGroupForDSP
    {
        int32_t QueryGroup (int32_t, int16_t, void*) override   { return 0; }
        bool IsGroupLockOn() override   { return lockOn; }
        void EnterGroupLock() override  { ++entered; }
        void LeaveGroupLock() override  { ++left; }

        // Enters and leaves are counted apart, so a lock that is taken and not given back would
        // show as a difference.
        bool lockOn = true;
        int entered = 0;
        int left = 0;
    };

    TEST_F (CDSPTest, MemoryRoutinesRunUnderTheGroupLock)
    {
        CountingGroup group;
        // Registered before the first routine runs, because the routines reach the group through
        // this global pointer.
        SetGroupForDSP (&group);
        CDSP object;
        object.AttachDSP (dsp);
        dsp->clientValue = reinterpret_cast<intptr_t> (&object);
        int32_t word = 0;

        reinterpret_cast<WordRoutine> (GetDSPRoutine (256)) (dsp, 1, &word);
        EXPECT_EQ (group.entered, 1);
        EXPECT_EQ (group.left, 1);

        // The last selector under the lock, and the first outside it.
        using BitsRoutine = int16_t (*) (DSIDSPRecord*, int32_t, int32_t, int32_t);
        // Selector 261 still takes the lock and raises both counts to 2; 262 and 267 leave them
        // there.
        reinterpret_cast<BitsRoutine> (GetDSPRoutine (261)) (dsp, 1, 2, 3);
        EXPECT_EQ (group.entered, 2);
        EXPECT_EQ (group.left, 2);
        reinterpret_cast<int16_t (*) (DSIDSPRecord*, int32_t)> (GetDSPRoutine (262)) (dsp, 4);
        EXPECT_EQ (group.entered, 2);

        reinterpret_cast<DSPRoutine> (GetDSPRoutine (262 + 5)) (dsp);
        EXPECT_EQ (group.entered, 2);

        // The group is asked anew at each call. With the lock off, selector 258, which lies in the
        // locked range, enters nothing.
        group.lockOn = false;
        reinterpret_cast<WordRoutine> (GetDSPRoutine (258)) (dsp, 1, &word);
        EXPECT_EQ (group.entered, 2);
    }

    TEST_F (CDSPTest, PENResourcesHideTheRoutines)
    {
        UseResourceFile ({ { 0x50454E20, 1, { 0 } } });
        // Made just for the effect of its construction; nothing calls it. Selector 256, which has
        // a routine in the tests above, then answers null.
        const CDSP object;
        EXPECT_EQ (GetDSPRoutine (256), nullptr);
    }
}
