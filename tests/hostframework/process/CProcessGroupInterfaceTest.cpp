#include "abi/FourCharCode.h"
#include "process/CProcessGroupInterface.h"
#include "util/HostQueries.h"
#include "util/PString.h"

#include "host_engine/HostEngineSimulation.h"
#include "host_extension/HostExtensionSimulation.h"

#include <gtest/gtest.h>

#include <cstring>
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
            messages.clear();
        }

        void TearDown() override { group.SetHostCallback (nullptr); }

        /** What the host callback received: the message number and the record's bytes. */
        struct Message
        {
            int16_t number;
            std::vector<uint8_t> record;
        };

        static int16_t hostCallback (int16_t message, ComponentRecord*, HostExt::Handle handle)
        {
            const auto* bytes = reinterpret_cast<const uint8_t*> (*handle);
            messages.push_back ({ message, { bytes, bytes + 16 } });
            return 33;
        }

        static std::vector<int32_t> words (const Message& message, size_t count)
        {
            std::vector<int32_t> values (count);
            std::memcpy (values.data(), message.record.data(), count * sizeof (int32_t));
            return values;
        }

        static inline std::vector<Message> messages;
        CProcessGroupInterface group;
    };

    TEST_F (CProcessGroupInterfaceTest, RoutinesAreSupportedFrom0To173AndFromMinus6ToMinus1)
    {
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
        EXPECT_EQ (group.GetGestalt (0, 5, &gestalt), -7000);
        EXPECT_EQ (gestalt, 0);

        char format[4] = "abc";
        EXPECT_EQ (group.GetConnectionFormat (0, 0, 0, 0, format), -7000);
        EXPECT_EQ (format[0], '\0');
        const char input[] = "in";
        EXPECT_EQ (group.SetConnectionFormat (0, 0, 0, 0, input), -7000);

        EXPECT_EQ (group.Request68 (nullptr, 0, 0), -7055);
        EXPECT_EQ (group.Request75(), 3);
        EXPECT_EQ (group.Request156 (0, 0, 0, 0, 0, nullptr), -7304);
        EXPECT_EQ (group.GetGroupInfo (1, 0, nullptr), -7000);

        int16_t answer = 5;
        const SParamSpecifier parameter { 0, 0, { 1, 2, 3 } };
        EXPECT_EQ (group.ParamSpecifierRequest96 (&parameter, &answer), -7000);
        EXPECT_EQ (answer, 0);
        EXPECT_EQ (group.ParamSpecifierRequest96 (nullptr, &answer), -7053);

        const SStemSpecifier stem { 1, 2 };
        EXPECT_EQ (group.StemSpecifierRequest138 (nullptr, 0, &stem, &stem), -7055);
        EXPECT_EQ (group.StemSpecifierRequest138 (nullptr, 0, &stem, nullptr), -7053);
    }

    TEST_F (CProcessGroupInterfaceTest, SomeDefaultsAnswerMoreThanZeros)
    {
        unsigned char name[32] {};
        EXPECT_EQ (group.GetManufacturerName (31, reinterpret_cast<char*> (name)), 0);
        EXPECT_EQ (PStringToText (name), "Other");
        EXPECT_EQ (group.GetManufacturerName (3, reinterpret_cast<char*> (name)), 0);
        EXPECT_EQ (PStringToText (name), "Oth");

        uint8_t yes = 0;
        int32_t yesWord = 0;
        EXPECT_EQ (group.Request28 (0, 0, 0, &yes), 0);
        EXPECT_EQ (group.Request88 (0, 0, 0, &yesWord), 0);
        EXPECT_EQ (yes, 1);
        EXPECT_EQ (yesWord, 1);

        uint8_t equal = 0xAA;
        EXPECT_EQ (group.CompareChunk (0, 0, nullptr, &equal), -9007);
        EXPECT_EQ (equal, 0);

        SFicPlugInStemFormats formats { 1, 2, 3 };
        EXPECT_EQ (group.GetStemFormats (0, 0, &formats), -7110);
        EXPECT_EQ (std::vector<int32_t> ({ formats.input, formats.output, formats.third }), std::vector<int32_t> (3, -100));

        struct Case { int16_t code; int32_t count; int32_t flag; uint32_t value; };
        for (const auto c : { Case { 21, 1, 1, 27 }, Case { 21, 0, 0, 9 }, Case { 20, 1, 0, 9 } })
        {
            int32_t flag = 9;
            uint32_t value = 9;
            EXPECT_EQ (group.Request136 (c.code, &flag, c.count, &value), 0);
            EXPECT_EQ (flag, c.flag);
            EXPECT_EQ (value, c.value);
        }
    }

    //==============================================================================
    TEST_F (CProcessGroupInterfaceTest, AHostMessageNeedsTheHostCallback)
    {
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

        EXPECT_EQ (group.SendHostMessage12 (1, 2, 3, 4), 33);
        EXPECT_EQ (group.SendHostMessage14 (5, 6), 33);
        ASSERT_EQ (messages.size(), 2u);
        EXPECT_EQ (messages[0].number, 12);
        EXPECT_EQ (words (messages[0], 4), std::vector<int32_t> ({ 1, 2, 3, 4 }));
        EXPECT_EQ (messages[1].number, 14);
        EXPECT_EQ (words (messages[1], 4), std::vector<int32_t> ({ 5, 6, 0, 0 }));
        EXPECT_EQ (HostExtensionSimulation::GetLiveHandleCount(), 0u);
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
        EXPECT_EQ (first, 0);
        EXPECT_EQ (second, 0);
    }
}
