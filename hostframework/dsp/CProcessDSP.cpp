/*
 * Turns calls into word lists for the DSP code and sends them over the host port. The numbered
 * commands funnel through SendCommand or QueryWord into RunCommand, which brackets the transfer
 * with BeginAccess and EndAccess. Those two also report to the host's profiler under the id that
 * AttachDSP obtains and that EndProfiling or the destructor gives back. Values wider than a 24-bit
 * word travel as two words, split or joined here.
 */
#include "dsp/CProcessDSP.h"

#include "dsp/GroupForDSP.h"
#include "util/HostQueries.h"

#include "abi/EngineStatus.h"
#include "host_engine/HostProfiling.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
    constexpr int16_t kBlockRefused = -108;
    constexpr int32_t kCodeNameInfo = 1;
    constexpr std::size_t kProfilingNameSize = 128;   // 127 characters and the terminator

    // Asked for at each use rather than stored; it can be null, so callers test it or go through
    // IsProfiling first.
    IFicProfilingService* profilingService()
    {
        return reinterpret_cast<IFicProfilingService*> (HostGestaltCached());
    }

    /** Writes a debug message of the framework: a length-prefixed text. */
    void debugMessage (const char* text)
    {
        unsigned char message[256] {};
        // The length has to fit in the first byte, so longer texts are cut to 255 characters,
        // which also just fills the buffer.
        const auto length = std::min<std::size_t> (std::strlen (text), 255);
        message[0] = static_cast<unsigned char> (length);
        std::memcpy (message + 1, text, length);
        HostExt::DebugText (message);
    }

    int32_t low24 (int32_t word)
    {
        return static_cast<int32_t> (static_cast<uint32_t> (word) & 0xFFFFFFu);
    }

    /** An address as the DSP code takes it: moved by the memory constant, wrapping. */
    int32_t plus (int32_t address, int32_t memoryConstant)
    {
        // Added as unsigned because signed overflow is undefined: -1 with the constant 0x8001C0
        // gives 0x8001BF.
        return static_cast<int32_t> (static_cast<uint32_t> (address) + static_cast<uint32_t> (memoryConstant));
    }

    /** `high` in the top byte, the low 24 bits of `low` below it. */
    int32_t joinTopByte (int32_t high, int32_t low)
    {
        // 0x12 and 0x345678 give 0x12345678; bits of `high` above its low eight are shifted out.
        return static_cast<int32_t> ((static_cast<uint32_t> (high) << 24) | static_cast<uint32_t> (low24 (low)));
    }
}

CProcessDSP::CProcessDSP() = default;

CProcessDSP::~CProcessDSP()
{
    // An id of 0 means there is no client, so one that EndProfiling has released is not released
    // again.
    if (fProfilingId != 0)
        if (auto* service = profilingService())
            service->ReleaseProfilingClient (fProfilingId);
}

void CProcessDSP::SetChipConstants (int32_t memoryConstant, int32_t limitA, int32_t limitB) noexcept
{
    fMemoryConstant = memoryConstant;
    fLimitA = limitA;
    fLimitB = limitB;
}

void CProcessDSP::AttachDSP (DSIDSPRecord* dsp)
{
    CDSP::AttachDSP (dsp);
    // Accesses counted for an earlier DSP do not carry over.
    fAccessCount = 0;
    auto* service = profilingService();

    if (service == nullptr || service->Version() < 1)
        return;

    if (service->Version() == 1)
    {
        fProfilingId = service->ProfilingClientId();
        return;
    }

    unsigned char codeName[256] {};
    char name[kProfilingNameSize] {};

    if (GetDSPCodeInfo (codeName) == 0 && codeName[0] != 0)
    {
        // The name carries its length in the first byte, so the string is built from that length
        // and not from a terminator.
        const std::string text (reinterpret_cast<const char*> (codeName + 1), codeName[0]);
        // The fixed text takes 16 of the 127 characters, so a name of up to 111 fits whole; a
        // longer one loses its end and the closing "> cr".
        std::snprintf (name, sizeof (name), "CProcessDSP<%s> cr", text.c_str());
    }
    else
    {
        std::snprintf (name, sizeof (name), "CProcessDSP <unknown> cr");
    }

    fProfilingId = service->RegisterProfilingClient (name);
}

bool CProcessDSP::IsProfiling() const
{
    auto* service = profilingService();
    return fProfilingId != 0 && service != nullptr && service->Version() >= 1;
}

bool CProcessDSP::BeginAccess()
{
    // The access is counted even when accesses are blocked, so a caller that gets false still owes
    // an EndAccess.
    if (IsProfiling())
    {
        profilingService()->BeginProfiledAccess (fProfilingId);
        ++fAccessCount;
    }

    return ! fAccessBlocked;
}

void CProcessDSP::EndAccess()
{
    // Only an access that BeginAccess counted is uncounted: it counted while
    // profiling, which may have ended since.
    if (fAccessCount == 0)
        return;

    // The count also drops when profiling ended during the access: EndProfiling has then set the
    // id to 0, and the profiler is not called below.
    --fAccessCount;

    if (IsProfiling())
        profilingService()->EndProfiledAccess (fProfilingId);
}

void CProcessDSP::EndProfiling()
{
    if (! IsProfiling())
        return;

    auto* service = profilingService();
    // Has to come before the release, while the id still belongs to a client.
    service->EndProfiledAccess (fProfilingId);
    service->ReleaseProfilingClient (fProfilingId);
    // From here IsProfiling answers false, so later accesses and the destructor leave the profiler
    // alone.
    fProfilingId = 0;
}

int32_t CProcessDSP::SendWord (int32_t value)
{
    WriteHostWord (value);
    return 1;
}

int32_t CProcessDSP::SendStateWord (int32_t value)
{
    return SendWord (value);
}

int16_t CProcessDSP::InitShell()
{
    BeginAccess();
    const auto status = HostCommand (fInitShellVector);
    EndAccess();
    return status;
}

int16_t CProcessDSP::StartShell()
{
    BeginAccess();
    const auto status = HostCommand (fStartShellVector);
    EndAccess();
    return status;
}

int16_t CProcessDSP::GetDSPCodeInfo (unsigned char* codeName)
{
    const auto status = QueryGroupForDSP (kCodeNameInfo, 0, codeName);

    // Only kStatus_NotAvailable leads on to the host; another error from the group is returned as
    // it is.
    if (status != kStatus_NotAvailable)
        return static_cast<int16_t> (status);

    return CDSP::GetDSPCodeInfo (codeName);
}

//==============================================================================
int16_t CProcessDSP::RunCommand (int32_t code, std::initializer_list<int32_t> words, int32_t readCount, int32_t* read)
{
    // The code travels as the first data word, so the count sent includes it: WriteBlockA sends
    // five words, not four.
    std::vector<int32_t> data { code };
    data.insert (data.end(), words.begin(), words.end());

    BeginAccess();
    const auto status = HostCommandWithDataArray (fCommandVector, readCount, read, static_cast<int32_t> (data.size()), data.data());
    EndAccess();
    return status;
}

int16_t CProcessDSP::SendCommand (int32_t code, std::initializer_list<int32_t> words)
{
    return RunCommand (code, words, 0, nullptr);
}

int32_t CProcessDSP::QueryWord (int32_t code, std::initializer_list<int32_t> words)
{
    // Stays 0 when the command stores no answer; the status itself is not passed on.
    int32_t answer = 0;
    RunCommand (code, words, 1, &answer);
    return answer;
}

int16_t CProcessDSP::WriteBlockA (int32_t a, int32_t b, int32_t c, int32_t d)
{
    // Only `d` is moved by the memory constant: with 0x8001C0, 0x10 goes out as 0x8001D0.
    return SendCommand (1, { a, b, c, plus (d, fMemoryConstant) });
}

int16_t CProcessDSP::WriteBlockB (int32_t a, int32_t b, int32_t c, int32_t d)
{
    return SendCommand (2, { a, b, c, plus (d, fMemoryConstant) });
}

int16_t CProcessDSP::SetParameterA (int16_t value)
{
    // Kept before sending, so the member holds the new value even if the command fails.
    fParameterA = value;
    return SendCommand (7, { -1, -1, plus (value, fMemoryConstant) });
}

int16_t CProcessDSP::SetParameterRange (int16_t low, int16_t high)
{
    // Stored without the memory constant, so GetParameterRange gives back the values as they were
    // passed in.
    fParameterRange[0] = low;
    fParameterRange[1] = high;
    return SendCommand (8, { -1, -1, plus (low, fMemoryConstant), plus (high, fMemoryConstant) });
}

void CProcessDSP::GetParameterRange (int16_t* low, int16_t* high) const
{
    if (low != nullptr)
        *low = fParameterRange[0];

    if (high != nullptr)
        *high = fParameterRange[1];
}

int16_t CProcessDSP::SetStateData (HostExt::Handle stateMem, int32_t size, int32_t, int32_t, int32_t,
                                   int32_t a6, int32_t a7, int32_t a8, int32_t a9)
{
    if (stateMem == nullptr)
    {
        debugMessage ("CProcessDSP::SetStateData anXStateMem == NULL.");
        return kBlockRefused;
    }

    // Counted in 64 bits: a word count near the top of its range must not wrap.
    if (size < 0 || static_cast<int64_t> (size) * 4 > HostExt::GetHandleSize (stateMem))
    {
        debugMessage ("CProcessDSP::SetStateData anXStateMem valid, but too small!");
        return kBlockRefused;
    }

    // Announces the word count before the data; if this fails, no data follows and the block has
    // not been locked yet.
    const auto status = SendCommand (9, { a8, a9, a7, size, a6 });

    if (status != 0)
        return status;

    // Locked so that the data stays in place while its words go out; the pointer must not be used
    // after the unlock.
    const auto* words = static_cast<const int32_t*> (HostExt::LockHandleData (stateMem));
    // RunCommand has already closed its own access, so the data needs a second pair.
    BeginAccess();

    if (size == 1)
        WriteHostWord (words[0]);
    else
        WriteHostWords (words, size);

    EndAccess();
    HostExt::UnlockHandleData (stateMem);
    return 0;
}

int16_t CProcessDSP::Command11 (int32_t a, int32_t b, int32_t c)
{
    // Sends command 12 and reads its answer first, so each call costs two commands.
    if (Query12() == -1)
        return static_cast<int16_t> (kStatus_NoDSPCodeInfo);

    // A 32-bit value is split to fit 24-bit words: 0x81234567 goes out as -127 and 0x234567.
    return SendCommand (11, { -1, -1, c, b, a >> 24, low24 (a) });
}

int16_t CProcessDSP::Query15 (uint8_t flag, int32_t* first, int32_t* second)
{
    // Starts at zero, and the outputs are written whatever the status, so check the status before
    // using them.
    int32_t answer[2] {};
    const auto status = RunCommand (15, { -1, -1, flag }, 2, answer);

    if (first != nullptr)
        *first = answer[0];

    if (second != nullptr)
        *second = answer[1];

    return status;
}

int16_t CProcessDSP::ReadTimer (int32_t flag, int32_t a, int32_t b, int32_t* time)
{
    if (b == -1)
        return 0;

    int32_t answer[2] {};
    // Same code as Query15, but any nonzero flag is sent as 1 and the two answers become one
    // value.
    const auto status = RunCommand (15, { a, b, flag != 0 ? 1 : 0 }, 2, answer);

    if (time != nullptr)
        *time = joinTopByte (answer[0], answer[1]);

    return status;
}

int16_t CProcessDSP::GetCurrentTimeOfDay (int32_t* time)
{
    int32_t answer[2] {};
    const auto status = RunCommand (16, { -1, -1 }, 2, answer);

    // Only reported: the low eight bits are still used, so -1 gives a top byte of 0xFF.
    if (answer[0] < 0)
        debugMessage ("CProcessDSP::GetCurrentTimeOfDay TODHi is negative!;g");

    if (time != nullptr)
        *time = joinTopByte (answer[0] & 0xFF, answer[1]);

    return status;
}
