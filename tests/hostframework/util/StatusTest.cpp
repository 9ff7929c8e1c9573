/*
 * Checks how errors become the status numbers the host receives. The status table is compared with
 * a fixed list of codes, the check functions are called to see what they throw, and
 * CallCatchingEngineErrors is given callables that return or throw. ThrownStatus turns a thrown
 * status into a number, with 0 for no throw. Together they cover the whole path: a failed check
 * throws, and the outermost call turns the exception into a status that the table knows.
 */
#include "abi/EngineStatus.h"
#include "util/CallCatchingEngineErrors.h"
#include "util/CEngineError.h"
#include "util/ErrorChecks.h"

#include "host_extension/HostExtensionSimulation.h"

#include "ThrownStatus.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>

namespace
{

    /** Every status the host may receive from this framework. */
    constexpr int32_t kHostStatusCodes[] =
    {
        0, -1, -77, -7000, -7001, -7003, -7026, -7027, -7053, -7054, -7055, -7059, -7060, -7061, -7075, -7077,
        -7080, -7082, -7083, -7100, -7101, -7102, -7103, -7104, -7106, -7107, -7110, -7125, -7126, -7150,
        -7152, -7153, -7157, -7175, -7176, -7201, -7218, -7300, -7304, -7400, -7401, -7433, -9006, -9007,
        -9013, -9060, -9145
    };

    TEST (EngineStatus, TheTableHoldsTheHostsCodesEachOnceWithNameAndMeaning)
    {
        std::set<int32_t> codes;
        std::set<std::string> names;

        for (const auto& entry : kEngineStatusTable)
        {
            SCOPED_TRACE (entry.name);
            // insert reports false when the value is already in the set, which is how a repeated
            // code or name is found.
            EXPECT_TRUE (codes.insert (entry.code).second) << "duplicate code";
            EXPECT_TRUE (names.insert (entry.name).second) << "duplicate name";
            EXPECT_EQ (std::string (entry.name).rfind ("kStatus_", 0), 0u);
            EXPECT_NE (std::string (entry.meaning), "");
            // The lookup must return this very entry. As it compares only the low 16 bits, two
            // codes that agree in those bits would also fail here.
            EXPECT_EQ (DescribeEngineStatus (entry.code), &entry);
        }

        // Comparing sets works in both directions: a code missing from the table fails, and so
        // does one the list doesn't have.
        EXPECT_EQ (codes, std::set<int32_t> (std::begin (kHostStatusCodes), std::end (kHostStatusCodes)));
    }

    TEST (EngineStatus, DescribeComparesTheLow16Bits)
    {
        // 0xE42A is 58410, and 58410 - 65536 is -7126. The high half, 0x7FFF here, is ignored.
        ASSERT_NE (DescribeEngineStatus (0x7FFFE42A), nullptr);   // low 16 bits: -7126
        EXPECT_EQ (DescribeEngineStatus (0x7FFFE42A)->code, -7126);
        EXPECT_EQ (DescribeEngineStatus (-7002), nullptr);
    }

    TEST (ErrorChecks, ThrowOnlyWhenTheirConditionFails)
    {
        const int marker = 0;
        // Most checks throw a fixed status or the error itself. ThrowIfFailed keeps all 32 bits,
        // so -70000 survives. ThrowIfShortError leaves 0 alone, throws values from 100 up
        // unchanged, and moves those below 100 down by 9200: 5 gives -9195 and 99 gives -9101. The
        // result is cut to 16 bits: -30000 - 9200 is -39200, which wraps to 26336.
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
            { "32-bit no error",    [] { ThrowIfFailed (0); },                                 0 },
            { "32-bit error",       [] { ThrowIfFailed (-70000); },                            -70000 },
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
        // With no error set in the simulation, both checks ask the host and return quietly.
        EXPECT_EQ (ThrownStatus ([] { ThrowIfToolboxError(); }), 0);
        EXPECT_EQ (ThrownStatus ([] { ThrowIfMemoryError(); }), 0);

        HostExtensionSimulation::SetResourceError (-192);
        HostExtensionSimulation::SetMemoryError (-108);
        EXPECT_EQ (ThrownStatus ([] { ThrowIfToolboxError(); }), -192);
        EXPECT_EQ (ThrownStatus ([] { ThrowIfMemoryError(); }), -108);

        // Four checks made four queries, in call order: the host is asked each time, whether or
        // not an error is pending.
        EXPECT_EQ (HostExtensionSimulation::GetCallLog(), (std::vector<int32_t> { 719, 586, 719, 586 }));
    }

    TEST (CallCatchingEngineErrors, TurnsEveryExceptionIntoAStatus)
    {
        // The last two columns are the answers with the default setting and with kUnexpected; they
        // differ only for running out of memory, -9006 against -7401. Returned values pass through
        // unchecked, so 1234 stays 1234. A thrown 16-bit or 32-bit number is passed on only if it
        // is a known status other than zero; -9005 is not, so it becomes -7401. The whole number
        // must match: 0x10000 - 9060 shares its low 16 bits with -9060 and is still turned down. A
        // 64-bit number is not taken as a status at all.
        const struct { const char* what; std::function<int32_t()> call; int32_t routineTable; int32_t creation; } cases[] =
        {
            { "normal result",    [] { return 1234; },                                          1234,  1234 },
            { "failure result",   [] { return -7000; },                                         -7000, -7000 },
            { "out of memory",    []() -> int32_t { throw std::bad_alloc(); },                  -9006, -7401 },
            { "framework error",  []() -> int32_t { throw CEngineError (-7126); },                 -7126, -7126 },
            { "32-bit status",    []() -> int32_t { throw int32_t { -9006 }; },                 -9006, -9006 },
            { "16-bit status",    []() -> int32_t { throw int16_t { -9060 }; },                 -9060, -9060 },
            { "16-bit refusal",   []() -> int32_t { throw int16_t { -1 }; },                    -1,    -1 },
            { "number, no status", []() -> int32_t { throw int32_t { -9005 }; },                -7401, -7401 },
            { "thrown zero",      []() -> int32_t { throw int16_t { 0 }; },                     -7401, -7401 },
            { "status in 64 bits", []() -> int32_t { throw int64_t { -9006 }; },                -7401, -7401 },
            { "32-bit with the low half of a status", []() -> int32_t { throw int32_t { 0x10000 - 9060 }; }, -7401, -7401 },
            { "standard error",   []() -> int32_t { throw std::runtime_error ("card type"); },  -7401, -7401 }
        };

        for (const auto& c : cases)
        {
            // Each callable runs twice, once per setting, so it must not depend on having run
            // before.
            EXPECT_EQ (CallCatchingEngineErrors (c.call), c.routineTable) << c.what;
            EXPECT_EQ (CallCatchingEngineErrors (c.call, EOutOfMemoryAnswer::kUnexpected), c.creation) << c.what;
        }
    }

    TEST (CallCatchingEngineErrors, CatchesDerivedErrorsByTheirStatus)
    {
        // Adds nothing but a fixed status. It must be caught through its base class with -7083
        // intact; a handler that missed it would answer with the general -7401.
        struct CDerivedError : CEngineError
        {
            CDerivedError() : CEngineError (-7083) {}
        };

        EXPECT_EQ (CallCatchingEngineErrors ([]() -> int32_t { throw CDerivedError(); }), -7083);
    }
}
