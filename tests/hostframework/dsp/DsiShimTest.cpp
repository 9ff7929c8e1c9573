/*
 * Checks the shim that answers questions about DSPs, cards and shells either from the records or
 * through the DSI library, depending on whether DSI mode is on. The first two tests leave the
 * library unbound, so the answers come from the records; the third binds it and follows the calls
 * in its log. The last test asks which cards and chips are present at all, with no record given.
 */
#include "DSPTestFixture.h"

#include "dsp/DsiShim.h"
#include "util/CEngineError.h"

#include <gtest/gtest.h>

namespace
{
    using Strings = std::vector<std::string>;
    using DsiShimTest = DSPTestFixture;

    TEST_F (DsiShimTest, CardTypeRulesReadFromTheRecords)
    {
        // For types 28 and 31 the Presto answer depends on the DSP's index as well as on the card:
        // index 2 of a 28 is Presto and index 3 is not, while on a 31 the change comes between 3
        // and 4. Types 19 and 30 have no driver type and answer -1.
        struct Case { int32_t cardType; int32_t index; bool presto; bool mux2; int32_t driverType; };
        const Case cases[]
        {
            { 10, 0, false, false, 1072 },  { 18, 0, false, false, 60960 }, { 19, 0, false, false, -1 },
            { 20, 0, false, false, 61056 }, { 21, 0, false, false, 61072 }, { 25, 0, false, true, 61120 },
            { 26, 5, true, true, 61120 },   { 28, 2, true, true, 61120 },   { 28, 3, false, true, 61120 },
            { 29, 0, false, false, 61120 }, { 30, 0, false, true, -1 },     { 31, 3, true, true, 61120 },
            { 31, 4, false, true, 61120 },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << "card " << c.cardType << " DSP " << c.index);
            auto* dsp = DSPInterfaceSimulation::AddDSP (DSPInterfaceSimulation::AddCard (c.cardType), c.index);
            // The answers start at 9, which counts as true, so a row expecting false fails if the
            // shim leaves the flag unwritten.
            uint8_t presto = 9, mux2 = 9;
            int32_t driverType = 0;

            EXPECT_EQ (DsiShimIsPresto (dsp, &presto), 0);
            EXPECT_EQ (DsiShimIsMux2 (dsp, &mux2), 0);
            EXPECT_EQ (DsiShimDSPToDriverType (dsp, &driverType), 0);
            EXPECT_EQ (presto != 0, c.presto);
            EXPECT_EQ (mux2 != 0, c.mux2);
            EXPECT_EQ (driverType, c.driverType);
            EXPECT_EQ (DsiShimIsCardType18 (dsp), c.cardType == 18);
            EXPECT_EQ (DsiShimIsCardType21 (dsp), c.cardType == 21);
        }

        // Shows that none of the answers above went through the library.
        EXPECT_TRUE (Log().empty());
    }

    TEST_F (DsiShimTest, RecordFieldsOutsideDSIMode)
    {
        auto* card = DSPInterfaceSimulation::AddCard (20);
        // Only the address of this word is compared, so its value does not matter.
        const volatile int32_t flushWord = 0;
        card->flushLocation = &flushWord;
        // The core types 0x200 and 0x1FF lie on either side of the limit from which a chip counts
        // as a 321.
        auto* first = DSPInterfaceSimulation::AddDSP (card, 0, 0x200);
        auto* second = DSPInterfaceSimulation::AddDSP (card, 1, 0x1FF);
        first->info.words[8] = 88;

        DSIDSPInfo info {};
        EXPECT_EQ (DsiShimGetDSPInfoRecord (first, &info), 0);
        EXPECT_EQ (info.words[8], 88);
        EXPECT_EQ (info.hostPort, first->info.hostPort);

        EXPECT_EQ (DsiShimSetDSPClientVal (first, 1234), 0);
        intptr_t value = 0;
        EXPECT_EQ (DsiShimGetDSPClientVal (first, &value), 0);
        EXPECT_EQ (value, 1234);

        DSIDSPRecord* next = nullptr;
        EXPECT_EQ (DsiShimGetNextDSP (first, &next), 0);
        EXPECT_EQ (next, second);

        uint8_t is321 = 0;
        DsiShimIsDSP321 (first, &is321);
        EXPECT_EQ (is321, 1);
        // is321 still holds 1 from the first chip, so the 0 below shows that a negative answer is
        // written too.
        DsiShimIsDSP321 (second, &is321);
        EXPECT_EQ (is321, 0);
        EXPECT_EQ (DsiShimGetCardField9 (first), &flushWord);

        // A null record is refused with a status and a cleared answer.
        value = 5;
        EXPECT_EQ (DsiShimGetDSPClientVal (nullptr, &value), -7053);
        EXPECT_EQ (value, 0);
        EXPECT_EQ (DsiShimSetShellID (nullptr, 1), -7053);
    }

    TEST_F (DsiShimTest, DSIModeGoesThroughTheLibrary)
    {
        // The card has to exist before the binding, and must not be of type 18, which would keep
        // DSI mode off.
        auto* dsp = DSPInterfaceSimulation::AddDSP (DSPInterfaceSimulation::AddCard (21));
        BindFullLibrary();
        ASSERT_TRUE (DsiShimIsLoaded());

        EXPECT_TRUE (DsiShimIsCardType21 (dsp));
        EXPECT_EQ (DsiShimSetDSPClientVal (dsp, 3), 0);
        // In DSI mode this field is answered with null, and the log at the end shows that no
        // library call was made for it.
        EXPECT_EQ (DsiShimGetCardField9 (dsp), nullptr);
        bool madeByLibrary = false;
        auto* shell = DsiShimCreateShell (madeByLibrary);
        ASSERT_NE (shell, nullptr);
        EXPECT_TRUE (madeByLibrary);
        EXPECT_EQ (DSPInterfaceSimulation::GetLiveLibraryShellCount(), 1u);
        // The flag from the creation has to be passed back, as it tells the shim whether the shell
        // belongs to the library. The live count falling from 1 to 0 shows that the library freed
        // it.
        DsiShimDestroyShell (shell, madeByLibrary);
        EXPECT_EQ (DSPInterfaceSimulation::GetLiveLibraryShellCount(), 0u);

        EXPECT_EQ (Log(), (Strings { "DsiGetCardTypeFromDSP", "DsiSetDSPClientVal 1", "DsiCreateShell", "DsiDestroyShell" }));
    }

    TEST_F (DsiShimTest, CardQueries)
    {
        EXPECT_FALSE (HasCardOfType (18));
        EXPECT_FALSE (HasDSP321());

        DSPInterfaceSimulation::AddCard (18);
        auto* mux2 = DSPInterfaceSimulation::AddCard (28);
        EXPECT_TRUE (HasCardOfType (18));
        EXPECT_TRUE (HasCardOfType (28));
        EXPECT_FALSE (HasCardOfType (21));

        // Type 29 asks for any DSP on a Mux2 card.
        EXPECT_FALSE (HasCardOfType (29));
        // This one DSP changes two answers: being on a Mux2 card satisfies type 29, and its core
        // type 0x200 makes it a 321.
        DSPInterfaceSimulation::AddDSP (mux2, 4, 0x200);
        EXPECT_TRUE (HasCardOfType (29));
        EXPECT_TRUE (HasDSP321());

        // A driver that does not start raises an exception, which keeps "could not look" apart
        // from "no such card".
        DSPInterfaceSimulation::SetInitSADriverStatus (-12);
        EXPECT_THROW (HasCardOfType (18), CEngineError);
    }
}
