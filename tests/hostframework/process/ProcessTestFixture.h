#pragma once

#include "RecordingProcess.h"
#include "SentTokens.h"

#include "process/SdsControlToken.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

//==============================================================================
/** One instance of the tests' recording type in an initialised group, with the
    tokens it sends and tokens made up as the host would send them.
*/
class ProcessTestFixture : public ::testing::Test
{
protected:
    using Log = std::vector<std::string>;
    using Bytes = std::vector<uint8_t>;

    static constexpr int32_t kBypass = 1;
    static constexpr int32_t kMode = 2;

    void SetUp() override
    {
        ResetHostForProcesses();
        group.Initialize();
        id = group.Create();
        ASSERT_EQ (id, 1);
        process = group.Type().Instance (id);
        HostEngineSimulation::ClearDispatchedTokens();
        log.clear();
    }

    static Log sent()
    {
        return TakeSentTokens();
    }

    /** An incoming token to `target`. */
    static Bytes incoming (int32_t target, const char (&command)[5], const char (&kind)[5])
    {
        const auto token = SdsControlToken::MakeCurve (0, target);
        Bytes bytes (token.bytes, token.bytes + SdsControlToken::kCapacity);
        const auto put = [&bytes] (std::size_t at, int32_t v) { for (int i = 0; i < 4; ++i) bytes[at + std::size_t (i)] = uint8_t (uint32_t (v) >> (8 * i)); };
        put (4, FourCC (command));
        put (8, FourCC (kind));
        return bytes;
    }

    Log log;
    CRecordingGroup group { log };
    int32_t id = 0;
    CProcess* process = nullptr;
};
