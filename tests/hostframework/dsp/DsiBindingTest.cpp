/*
 * Checks how the DSI run-time library is bound and what its wrappers do when the library or single
 * entries are absent. The simulated library is installed with chosen entries left out,
 * LoadDSILibrary binds what is there, and the library's log shows which calls reached it. Each
 * test starts unbound, so a test has to install and load the library before it can expect a logged
 * call. Where an entry has a fallback, the log shows the simpler calls that replace it.
 */
#include "DSPTestFixture.h"

#include "dsp/DsiBinding.h"

#include <gtest/gtest.h>

#include <iterator>

namespace
{
    using Strings = std::vector<std::string>;
    using DsiBindingTest = DSPTestFixture;

    TEST_F (DsiBindingTest, BindingRules)
    {
        struct Case
        {
            const char* what;
            bool installed;
            Strings missing;
            int cardType;          // 0: no card; -1: a driver that does not start
            int16_t status;
            bool dsiMode;
        };

        // Only the last entry of the list decides here whether loading fails: without it the
        // status is -7053, while a gap elsewhere still gives 0. A status of 0 therefore does not
        // mean that every entry is bound.
        const Case cases[]
        {
            { "no library",                   false, {},                                   0,  -7053, false },
            { "last entry missing",           true,  { "_DsiSetShellHostCodeHandler@8" },  0,  -7053, false },
            { "another entry missing",        true,  { "_DsiIsDSP321@8" },                 0,  0,     true },
            { "every entry, no card",         true,  {},                                   0,  0,     true },
            { "every entry, a card 20",       true,  {},                                   20, 0,     true },
            { "every entry, a card 18 keeps records", true, {},                            18, 0,     false },
            { "every entry, the driver does not start", true, {},                          -1, -12,   false },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            // The cases share one test, so the fixture's reset is repeated for each of them.
            // Without it the cards, driver status and binding of one case would carry over into
            // the next.
            UnloadDSILibrary();
            DSPInterfaceSimulation::Reset();

            // The cards and the driver status have to be in place before the load, because loading
            // looks at them to choose the mode.
            if (c.cardType > 0)
                DSPInterfaceSimulation::AddCard (c.cardType);

            if (c.cardType < 0)
                DSPInterfaceSimulation::SetInitSADriverStatus (-12);

            if (c.installed)
                DSPInterfaceSimulation::InstallRunTimeLibrary (c.missing);

            // Status and mode are separate answers: a card of type 18 gives status 0 with DSI mode
            // off, and a driver that does not start hands its own status, -12, back as the load
            // status.
            EXPECT_EQ (LoadDSILibrary(), c.status);
            EXPECT_EQ (IsDSIModeOn(), c.dsiMode);
        }
    }

    TEST_F (DsiBindingTest, EntriesAreBoundByTheirExactExportNames)
    {
        // Written out here, not taken from the list the binding and the stand-in share.
        const char* const names[]
        {
            "_DsiIsDSP321@8", "_DsiGetDSPCardIndex@8", "_DsiIsPresto@8", "_DsiIsMux2@8", "_DsiGetCardTypeFromDSP@8",
            "_DsiDSPToDriverType@8", "_DsiGetNextDSP@8", "_DsiGetDSPClient@8", "_DsiGetDSPClientVal@8",
            "_DsiSetDSPClientVal@8", "_DsiGetDSPShell@8", "_DsiGetDSPInfoRecord@8", "_DsiGetDSPCoreType@8",
            "_DsiGetNextCard@8", "_DsiGetCardClient@8", "_DsiSetCardClient@8", "_DsiGetCardClientVal@8",
            "_DsiSetCardClientVal@8", "_DsiGetCardType@8", "_DsiGetFirstDSPOnCard@8", "_DsiGetNumDSPsOnCard@8",
            "_DsiIsCardMux2@8", "_DsiDoHostCommand@12", "_DsiDoHostCommandOnEmptyHostPort@12",
            "_DsiDoHostCommandWithDataList@28", "_DsiWaitHostBit@16", "_DsiSendLo24of32@12", "_DsiGetLo24ofS32@12",
            "_DsiSendLo24of32Check@16", "_DsiGetLo24ofS32Check@16", "_DsiSetHostBit@12", "_DsiGetHostBit@12",
            "_DsiCreateShell@4", "_DsiDestroyShell@4", "_DsiGetShellClient@8", "_DsiGetShellClientVal@8",
            "_DsiSetShellID@8", "_DsiGetShellID@8", "_DsiSetShellIsStandard@8", "_DsiSetShellMaxLocation@8",
            "_DsiSetShellDSPCode@8", "_DsiShellDSPCodeIsNULL@8", "_DsiSetShellHostCodeHandler@8",
        };

        // Keeps the written list as long as the binding's own count, so the loop below neither
        // reads past the names nor leaves an entry unchecked.
        static_assert (std::size (names) == kDSIEntryCount);

        for (int32_t i = 0; i < kDSIEntryCount; ++i)
            EXPECT_STREQ (GetDSIEntryName (i), names[i]) << "entry " << i;

        // The index one past the last entry is answered with null.
        EXPECT_EQ (GetDSIEntryName (kDSIEntryCount), nullptr);

        // Leaving out an entry from the middle shows that binding is tracked for each entry: the
        // load succeeds and just this one reports unbound.
        DSPInterfaceSimulation::InstallRunTimeLibrary ({ "_DsiGetLo24ofS32@12" });
        ASSERT_EQ (LoadDSILibrary(), 0);

        // The name is wrapped in a std::string so that the text is compared, not two pointers.
        for (int32_t i = 0; i < kDSIEntryCount; ++i)
            EXPECT_EQ (IsDSIEntryBound (i), std::string (GetDSIEntryName (i)) != "_DsiGetLo24ofS32@12") << GetDSIEntryName (i);

        UnloadDSILibrary();

        for (int32_t i = 0; i < kDSIEntryCount; ++i)
            EXPECT_FALSE (IsDSIEntryBound (i));
    }

    TEST_F (DsiBindingTest, UnboundWrappersAnswerMinusOneWithoutACall)
    {
        // Starts at 7 so that a wrapper writing an answer, even 0, would show up in the check
        // below.
        uint8_t flag = 7;
        DSIShellRecord* shell = nullptr;
        int32_t word = 0;

        EXPECT_EQ (DsiIsDSP321 (nullptr, &flag), -1);
        EXPECT_EQ (DsiSetHostBit (nullptr, 4, 1), -1);
        EXPECT_EQ (DsiCreateShell (&shell), -1);
        EXPECT_EQ (DsiGetLo24ofS32 (nullptr, &word, 5), -1);
        EXPECT_EQ (DsiDoHostCommandOnEmptyHostPort (nullptr, 3, 5), -1);
        // Mask 1 is one that DsiWaitHostFlag accepts, so this -1 comes from the missing binding
        // and not from the mask.
        EXPECT_EQ (DsiWaitHostFlag (nullptr, 1), -1);
        EXPECT_EQ (flag, 7);
        EXPECT_TRUE (Log().empty());
    }

    TEST_F (DsiBindingTest, CommandOnEmptyPortWaitsForHostBitTwoWhenItsEntryIsMissing)
    {
        DSPInterfaceSimulation::InstallRunTimeLibrary ({ "_DsiDoHostCommandOnEmptyHostPort@12" });
        ASSERT_EQ (LoadDSILibrary(), 0);
        DSPInterfaceSimulation::ClearLog();

        // The replacement is two calls: wait for host bit 2 to become 1, then send command 21. The
        // last argument, 99, is passed on to both.
        EXPECT_EQ (DsiDoHostCommandOnEmptyHostPort (nullptr, 21, 99), 0);
        EXPECT_EQ (Log(), (Strings { "DsiWaitHostBit 2 1 99", "DsiDoHostCommand 21 99" }));

        DSPInterfaceSimulation::ClearLog();
        // A failed wait ends the sequence: its status is returned and the command is not sent.
        DSPInterfaceSimulation::SetStatus ("DsiWaitHostBit", -5);
        EXPECT_EQ (DsiDoHostCommandOnEmptyHostPort (nullptr, 21, 99), -5);
        EXPECT_EQ (Log(), (Strings { "DsiWaitHostBit 2 1 99" }));
    }

    TEST_F (DsiBindingTest, CommandWithDataListFallsBackToSingleWords)
    {
        DSPInterfaceSimulation::InstallRunTimeLibrary ({ "_DsiDoHostCommandWithDataList@28" });
        ASSERT_EQ (LoadDSILibrary(), 0);
        const int32_t words[] { 10, 11 };
        int32_t read[2] {};

        // dataFirst decides whether the words go out before or after the command; the reads come
        // last either way. The 1000000000 in the single calls is supplied by the wrapper, since
        // the caller passes no such value.
        struct Case { uint8_t dataFirst; Strings log; };
        const Case cases[]
        {
            { 1, { "DsiSendLo24of32 10 1000000000", "DsiSendLo24of32 11 1000000000",
                   "DsiDoHostCommandOnEmptyHostPort 30 1000000000",
                   "DsiGetLo24ofS32 1000000000", "DsiGetLo24ofS32 1000000000" } },
            { 0, { "DsiDoHostCommandOnEmptyHostPort 30 1000000000",
                   "DsiSendLo24of32 10 1000000000", "DsiSendLo24of32 11 1000000000",
                   "DsiGetLo24ofS32 1000000000", "DsiGetLo24ofS32 1000000000" } },
        };

        for (const auto& c : cases)
        {
            DSPInterfaceSimulation::ClearLog();
            // Both reads of a case use up the queue, so it is refilled each time. The words land
            // in read in queue order, and -4 keeps its sign.
            DSPInterfaceSimulation::QueueReadWords ({ -4, 77 });
            EXPECT_EQ (DsiDoHostCommandWithDataList (nullptr, 30, c.dataFirst, 2, read, 2, words), 0);
            EXPECT_EQ (Log(), c.log);
            EXPECT_EQ (read[0], -4);
            EXPECT_EQ (read[1], 77);
        }

        // The first failure ends the sequence.
        DSPInterfaceSimulation::ClearLog();
        // With the first send failing, the second word, the command and the reads are all absent
        // from the log.
        DSPInterfaceSimulation::SetStatus ("DsiSendLo24of32", -8);
        EXPECT_EQ (DsiDoHostCommandWithDataList (nullptr, 30, 1, 2, read, 2, words), -8);
        EXPECT_EQ (Log(), (Strings { "DsiSendLo24of32 10 1000000000" }));
    }

    TEST_F (DsiBindingTest, HostFlagMasksMapToHostBits)
    {
        BindFullLibrary();

        // Each single-bit mask from 1 to 32 has its own host bit, in no regular order: 1 waits for
        // bit 2, 4 for bit 0 and 8 for bit 7. Masks with two bits (3), none (0) or one beyond the
        // table (64) are refused with -1 before any library call.
        struct Case { int32_t mask; int16_t status; const char* call; };
        const Case cases[]
        {
            { 1, 0, "DsiWaitHostBit 2 1 1000000000" }, { 2, 0, "DsiWaitHostBit 1 1 1000000000" },
            { 4, 0, "DsiWaitHostBit 0 1 1000000000" }, { 8, 0, "DsiWaitHostBit 7 1 1000000000" },
            { 16, 0, "DsiWaitHostBit 8 1 1000000000" }, { 32, 0, "DsiWaitHostBit 9 1 1000000000" },
            { 3, -1, nullptr }, { 0, -1, nullptr }, { 64, -1, nullptr },
        };

        for (const auto& c : cases)
        {
            DSPInterfaceSimulation::ClearLog();
            EXPECT_EQ (DsiWaitHostFlag (nullptr, c.mask), c.status) << c.mask;
            EXPECT_EQ (Log(), c.call != nullptr ? Strings { c.call } : Strings {}) << c.mask;
        }
    }

    TEST_F (DsiBindingTest, WrappersPassArgumentsAndStatusesThrough)
    {
        BindFullLibrary();
        // The forced status must come back unchanged, and the call must still be logged with both
        // of its arguments.
        DSPInterfaceSimulation::SetStatus ("DsiSetHostBit", -9);

        EXPECT_EQ (DsiSetHostBit (nullptr, 5, 1), -9);
        EXPECT_EQ (Log(), (Strings { "DsiSetHostBit 5 1" }));
    }
}
