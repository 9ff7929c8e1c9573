/*
 * Checks what CProcessGroupInterface answers by default and how it packs a message for its host.
 * The fixture resets the simulated host before a test, and its static callback copies what arrives
 * into a static list that the tests then read. A message travels from the group, in a handle of
 * the simulated extension, to that callback, whose status comes back to the sender. A test that
 * sends has to install the callback first, since the fixture starts without one.
 */
#include "abi/FourCharCode.h"
#include "process/CProcessGroupInterface.h"
#include "util/HostQueries.h"
#include "util/PString.h"

#include "host_engine/HostEngineSimulation.h"
#include "host_extension/HostExtensionSimulation.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace
{
    class CProcessGroupInterfaceTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            HostEngineSimulation::Reset();
            HostExtensionSimulation::Reset();
            ForgetHostGestaltCache();
            group.SetHostCallback (nullptr);
            // gtest builds a new fixture, and with it a new `group`, for each test, but `messages`
            // is static and would still hold what an earlier test received.
            messages.clear();
        }

        void TearDown() override { group.SetHostCallback (nullptr); }

        /** What the host callback received: the message number and the record's bytes. */
        struct Message
        {
            int16_t number;
            std::vector<uint8_t> record;
        };

        // Static so that it can be handed over as a plain function, which is why the list is
        // static too. The bytes are copied because the block behind the handle is gone once the
        // send returns. The status 33 is arbitrary and lets a test see that the callback's own
        // result reaches the sender.
        static int16_t hostCallback (int16_t message, ComponentRecord*, HostExt::Handle handle)
        {
            const auto* bytes = reinterpret_cast<const uint8_t*> (*handle);
            messages.push_back ({ message, { bytes, bytes + HostExtensionSimulation::GetHandleSize (handle) } });
            return 33;
        }

        /** The bytes of `values`, one after the other, as a record holds them. */
        template <typename... Values>
        static std::vector<uint8_t> bytesOf (Values... values)
        {
            std::vector<uint8_t> bytes;
            // Copies the value's memory as it stands, in the machine's byte order and with no
            // padding between values. The fold below runs it from left to right, so int16_t 1 and
            // int16_t -2 give four bytes in that order.
            const auto append = [&bytes] (const auto& value)
            {
                const auto* first = reinterpret_cast<const uint8_t*> (&value);
                bytes.insert (bytes.end(), first, first + sizeof (value));
            };
            (append (values), ...);
            return bytes;
        }

        static inline std::vector<Message> messages;
        CProcessGroupInterface group;
    };

    TEST_F (CProcessGroupInterfaceTest, RoutinesAreSupportedFrom0To173AndFromMinus6ToMinus1)
    {
        // The two ranges meet, so supported selectors run from -6 to 173 without a gap. Their ends
        // are tried along with the first selector outside on either side, 174 and -7.
        for (const auto& [selector, supported] : { std::pair (0, 1), std::pair (173, 1), std::pair (-1, 1), std::pair (-6, 1),
                                                  std::pair (174, 0), std::pair (-7, 0) })
            EXPECT_EQ (group.IsRoutineSupported (selector), supported) << selector;
    }

    TEST_F (CProcessGroupInterfaceTest, DefaultsAnswerTheirStatusAndClearTheirAnswers)
    {
        int16_t count = 5;
        EXPECT_EQ (group.GetNumControls (0, 0, &count), 0);
        EXPECT_EQ (count, 0);
        EXPECT_EQ (group.GetNumControls (0, 0, nullptr), 0);

        int32_t gestalt = 5;
        // A refusal clears the answer as well: 5 becomes 0 although the status is -7000.
        EXPECT_EQ (group.GetGestalt (0, 5, &gestalt), -7000);
        EXPECT_EQ (gestalt, 0);

        char format[4] = "abc";
        EXPECT_EQ (group.GetConnectionFormat (0, 0, 0, 0, format), -7000);
        EXPECT_EQ (format[0], '\0');
        const char input[] = "in";
        EXPECT_EQ (group.SetConnectionFormat (0, 0, 0, 0, input), -7000);

        EXPECT_EQ (group.FindTypeForPlugInSpec (nullptr, 0, 0), -7055);
        EXPECT_EQ (group.GetGroupConstant(), 3);
        EXPECT_EQ (group.ReservedInstanceTriple (0, 0, 0, 0, 0, nullptr), -7304);
        EXPECT_EQ (group.GetGroupInfo (1, 0, nullptr), -7000);
        EXPECT_EQ (group.ReservedGroupOperation(), 0);
        EXPECT_EQ (group.ReservedConnectionRequest(), -7102);

        int16_t answer = 5;
        const SParamSpecifier parameter { 0, 0, { 1, 2, 3 } };
        EXPECT_EQ (group.ReservedParameterQueryForSpecifier (&parameter, &answer), -7000);
        EXPECT_EQ (answer, 0);
        EXPECT_EQ (group.ReservedParameterQueryForSpecifier (nullptr, &answer), -7053);

        const SStemSpecifier stem { 1, 2 };
        EXPECT_EQ (group.FindTypeForStemSpecifiers (nullptr, 0, &stem, &stem), -7055);
        EXPECT_EQ (group.FindTypeForStemSpecifiers (nullptr, 0, &stem, nullptr), -7053);
    }

    TEST_F (CProcessGroupInterfaceTest, SomeDefaultsAnswerMoreThanZeros)
    {
        // Room for a Pascal string: one length byte and up to 31 characters. The limit passed in
        // counts characters alone, so 3 cuts "Other" to "Oth".
        unsigned char name[32] {};
        EXPECT_EQ (group.GetManufacturerName (31, reinterpret_cast<char*> (name)), 0);
        EXPECT_EQ (PStringToText (name), "Other");
        EXPECT_EQ (group.GetManufacturerName (3, reinterpret_cast<char*> (name)), 0);
        EXPECT_EQ (PStringToText (name), "Oth");

        uint8_t yes = 0;
        int32_t yesWord = 0;
        EXPECT_EQ (group.IsConnectedOutputPort (0, 0, 0, &yes), 0);
        EXPECT_EQ (group.IsControlContinuous (0, 0, 0, &yesWord), 0);
        EXPECT_EQ (yes, 1);
        EXPECT_EQ (yesWord, 1);

        uint8_t equal = 0xAA;
        EXPECT_EQ (group.CompareChunk (0, 0, nullptr, &equal), -9007);
        EXPECT_EQ (equal, 0);

        SFicPlugInStemFormats formats { 1, 2, 3 };
        EXPECT_EQ (group.GetStemFormats (0, 0, &formats), -7110);
        EXPECT_EQ (std::vector<int32_t> ({ formats.input, formats.output, formats.third }), std::vector<int32_t> (3, -100));

        struct Case { int16_t code; int32_t count; int32_t flag; uint32_t value; };
        // The flag is written in all three cases, the value on a match alone. Code 21 with a count
        // of 1 gives flag 1 and value 27; with a count of 0, or with code 20, the flag drops from
        // 9 to 0 and the value keeps its 9.
        for (const auto c : { Case { 21, 1, 1, 27 }, Case { 21, 0, 0, 9 }, Case { 20, 1, 0, 9 } })
        {
            int32_t flag = 9;
            uint32_t value = 9;
            EXPECT_EQ (group.LookUpGroupCode (c.code, &flag, c.count, &value), 0);
            EXPECT_EQ (flag, c.flag);
            EXPECT_EQ (value, c.value);
        }
    }

    //==============================================================================
    TEST_F (CProcessGroupInterfaceTest, AHostMessageNeedsTheHostCallback)
    {
        // The missing callback is noticed before a handle is asked for, so the simulated extension
        // logs no call.
        EXPECT_EQ (group.SendHostMessage12 (1, 2, 3, 4), -7175);
        EXPECT_TRUE (HostExtensionSimulation::GetCallLog().empty());

        group.SetHostCallback (hostCallback);
        HostExtensionSimulation::SetHandleAllocationFails (true);
        EXPECT_EQ (group.SendHostMessage12 (1, 2, 3, 4), -7176);
        EXPECT_TRUE (messages.empty());
    }

    TEST_F (CProcessGroupInterfaceTest, AHostMessageHandsItsRecordToTheCallbackInAHostBlock)
    {
        group.SetHostCallback (hostCallback);
        int context = 0;
        group.SetHostContext (&context);
        void* const hostContext = &context;

        struct Case
        {
            const char* what;
            std::function<int32_t()> send;
            bool fastShow;
            int16_t number;
            std::vector<uint8_t> record;
        };

        // SendHostMessage17 appears twice with the same arguments and the same record; the gestalt
        // answer alone changes its number. Its last two words go out as zeros even though both
        // answer pointers are null.
        const Case cases[] =
        {
            { "11: two words and the host context", [this] { return group.SendHostMessage11 (1, 2); }, false,
              11, bytesOf (int32_t { 1 }, int32_t { 2 }, hostContext) },
            { "12: four words", [this] { return group.SendHostMessage12 (1, 2, 3, 4); }, false,
              12, bytesOf (int32_t { 1 }, int32_t { 2 }, int32_t { 3 }, int32_t { 4 }) },
            { "14: two words and two zeros", [this] { return group.SendHostMessage14 (5, 6); }, false,
              14, bytesOf (int32_t { 5 }, int32_t { 6 }, int32_t { 0 }, int32_t { 0 }) },
            { "10: the context, four halves and two zero words", [this] { return group.SendHostMessage17 (1, -2, 3, 4, nullptr, nullptr); },
              false, 10, bytesOf (hostContext, int16_t { 1 }, int16_t { -2 }, int16_t { 3 }, int16_t { 4 }, int32_t { 0 }, int32_t { 0 }) },
            { "17: as 10, for a host that shows fast", [this] { return group.SendHostMessage17 (1, -2, 3, 4, nullptr, nullptr); },
              true, 17, bytesOf (hostContext, int16_t { 1 }, int16_t { -2 }, int16_t { 3 }, int16_t { 4 }, int32_t { 0 }, int32_t { 0 }) }
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            messages.clear();
            // Set in each round, to 0 as well, so that a case does not depend on the one before
            // it.
            HostEngineSimulation::SetGestalt (FourCC ("fshw"), 0, c.fastShow ? 1 : 0);

            EXPECT_EQ (c.send(), 33);
            ASSERT_EQ (messages.size(), 1u);
            EXPECT_EQ (messages[0].number, c.number);
            EXPECT_EQ (messages[0].record, c.record);
            EXPECT_EQ (HostExtensionSimulation::GetLiveHandleCount(), 0u);
        }

        // `context` is a local variable, so the group must let go of its address before the test
        // ends.
        group.SetHostContext (nullptr);
    }

    TEST_F (CProcessGroupInterfaceTest, TheShowMessageIsMessage17OnlyWhenTheHostSaysSo)
    {
        group.SetHostCallback (hostCallback);
        int32_t first = 7;
        int32_t second = 7;

        group.SendHostMessage17 (1, 2, 3, 4, &first, &second);
        HostEngineSimulation::SetGestalt (FourCC ("fshw"), 0, 1);
        group.SendHostMessage17 (1, 2, 3, 4, &first, &second);

        ASSERT_EQ (messages.size(), 2u);
        EXPECT_EQ (messages[0].number, 10);
        EXPECT_EQ (messages[1].number, 17);
        // The callback leaves the record alone, so both answers match the zeros the record went
        // out with.
        EXPECT_EQ (first, 0);
        EXPECT_EQ (second, 0);
    }
}
