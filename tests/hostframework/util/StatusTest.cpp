#include "abi/EngineStatus.h"
#include "util/CallCatchingEngineErrors.h"
#include "util/CEngineError.h"
#include "util/ErrorChecks.h"

#include "host_extension/HostExtensionSimulation.h"

#include "ThrownStatus.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <stdexcept>

namespace
{

    TEST (EngineStatus, ConstantsHaveTheHostsCodes)
    {
        const struct { int32_t constant; int32_t code; } cases[] =
        {
            { kStatus_NoError, 0 },               { kStatus_Refused, -1 },
            { kStatus_NotImplemented, -7000 },    { kStatus_GroupNotCreated, -7003 },
            { kStatus_NullPointer, -7053 },       { kStatus_LockServiceTooOld, -7060 },
            { kStatus_NoLockService, -7075 },     { kStatus_NoSuchType, -7125 },
            { kStatus_NoSuchInstance, -7126 },    { kStatus_ChunkNotOurs, -7157 },
            { kStatus_IndexOutOfRange, -7300 },   { kStatus_ConditionFalse, -7400 },
            { kStatus_Unexpected, -7401 },        { kStatus_OutOfMemory, -9006 },
            { kStatus_SelectorNotServed, -9007 }, { kStatus_NullOutput, -9013 },
            { kStatus_DefaultNotAvailable, -9060 }
        };

        for (const auto& c : cases)
            EXPECT_EQ (c.constant, c.code);
    }

    TEST (EngineStatus, TableIsConsistent)
    {
        std::set<int32_t> codes;

        for (const auto& entry : kEngineStatusTable)
        {
            SCOPED_TRACE (entry.name);
            EXPECT_TRUE (codes.insert (entry.code).second) << "duplicate code";
            EXPECT_LE (entry.code, 0);
            EXPECT_GE (entry.code, INT16_MIN);
            EXPECT_NE (std::string (entry.meaning), "");
            EXPECT_EQ (DescribeEngineStatus (entry.code), &entry);
        }

        EXPECT_EQ (codes.size(), 46u);
    }

    TEST (EngineStatus, DescribeComparesTheLow16Bits)
    {
        ASSERT_NE (DescribeEngineStatus (0x7FFFE42A), nullptr);   // low 16 bits: -7126
        EXPECT_EQ (DescribeEngineStatus (0x7FFFE42A)->code, -7126);
        EXPECT_EQ (DescribeEngineStatus (-7002), nullptr);
    }

    TEST (ErrorChecks, ThrowOnlyWhenTheirConditionFails)
    {
        const int marker = 0;
        const struct { const char* what; std::function<void()> call; int32_t status; } cases[] =
        {
            { "false flag",         [] { ThrowIfFalse (0); },                                  -7400 },
            { "true flag",          [] { ThrowIfFalse (1); },                                  0 },
            { "null pointer",       [] { ThrowIfNull (nullptr); },                             -7053 },
            { "pointer",            [&marker] { ThrowIfNull (&marker); },                      0 },
            { "null value",         [] { ThrowIfNullValue (0); },                              -7053 },
            { "value",              [] { ThrowIfNullValue (0x1000); },                         0 },
            { "no error",           [] { ThrowIfError (0); },                                  0 },
            { "error",              [] { ThrowIfError (-7157); },                              -7157 },
            { "short 0",            [] { ThrowIfShortError (0); },                             0 },
            { "short 5",            [] { ThrowIfShortError (5); },                             -9195 },
            { "short 150",          [] { ThrowIfShortError (150); },                           150 },
            { "short -1",           [] { ThrowIfShortError (-1); },                            -9201 },
            { "short 99",           [] { ThrowIfShortError (99); },                            -9101 },
            { "short 100",          [] { ThrowIfShortError (100); },                           100 },
            { "short, cut to 16",   [] { ThrowIfShortError (-30000); },                        26336 }
        };

        for (const auto& c : cases)
            EXPECT_EQ (ThrownStatus (c.call), c.status) << c.what;
    }

    TEST (ErrorChecks, ToolboxChecksAskTheHostsErrorQueries)
    {
        HostExtensionSimulation::Reset();
        EXPECT_EQ (ThrownStatus ([] { ThrowIfToolboxError(); }), 0);
        EXPECT_EQ (ThrownStatus ([] { ThrowIfMemoryError(); }), 0);

        HostExtensionSimulation::SetResourceError (-192);
        HostExtensionSimulation::SetMemoryError (-108);
        EXPECT_EQ (ThrownStatus ([] { ThrowIfToolboxError(); }), -192);
        EXPECT_EQ (ThrownStatus ([] { ThrowIfMemoryError(); }), -108);

        EXPECT_EQ (HostExtensionSimulation::GetCallLog(), (std::vector<int32_t> { 719, 586, 719, 586 }));
    }

    TEST (CallCatchingEngineErrors, TurnsEveryExceptionIntoAStatus)
    {
        const struct { const char* what; std::function<int32_t()> call; int32_t routineTable; int32_t creation; } cases[] =
        {
            { "normal result",    [] { return 1234; },                                          1234,  1234 },
            { "failure result",   [] { return -7000; },                                         -7000, -7000 },
            { "out of memory",    []() -> int32_t { throw std::bad_alloc(); },                  -9006, -7401 },
            { "framework error",  []() -> int32_t { throw CEngineError (-7126); },                 -7126, -7126 },
            { "plain number",     []() -> int32_t { throw int32_t { -9006 }; },                 -7401, -7401 },
            { "16-bit status",    []() -> int32_t { throw int16_t { -9060 }; },                 -7401, -7401 },
            { "standard error",   []() -> int32_t { throw std::runtime_error ("card type"); },  -7401, -7401 }
        };

        for (const auto& c : cases)
        {
            EXPECT_EQ (CallCatchingEngineErrors (c.call), c.routineTable) << c.what;
            EXPECT_EQ (CallCatchingEngineErrors (c.call, EOutOfMemoryAnswer::kUnexpected), c.creation) << c.what;
        }
    }

    TEST (CallCatchingEngineErrors, CatchesDerivedErrorsByTheirStatus)
    {
        struct CDerivedError : CEngineError
        {
            CDerivedError() : CEngineError (-7083) {}
        };

        EXPECT_EQ (CallCatchingEngineErrors ([]() -> int32_t { throw CDerivedError(); }), -7083);
    }
}
