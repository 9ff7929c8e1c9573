#pragma once

#include "dsp_interface/DSIHostPort.h"
#include "dsp_interface/DSIRecords.h"

#include <cstddef>
#include <string>
#include <vector>

//==============================================================================
/** What a test sets up for the DSP interface stand-in, and what it can read back. */
namespace DSPInterfaceSimulation
{
    /** No cards, DSPs or shells; the driver starts again, answering 0; the log, the
        statuses and the queued words are cleared; the run-time entries are removed.
    */
    void Reset();

    /** From now on, starting the driver answers `status`. */
    void SetInitSADriverStatus (int16_t status);

    /** How often the driver was started since the last reset. */
    int GetInitSADriverCallCount();

    //==============================================================================
    /** A new card of that type at the end of the card list. */
    DSICardRecord* AddCard (int32_t cardType);

    /** A new DSP of `card` at the end of the DSP list, with its own host port, which
        its information record names.
    */
    DSIDSPRecord* AddDSP (DSICardRecord* card, int32_t indexOnCard = 0, int32_t coreType = 0);

    /** The host's standard shell list, which a DSP carries when no plug-in uses it. */
    DSIShellRecord* GetStandardShellList();

    //==============================================================================
    /** Makes "DSI.dll" loaded with every run-time entry but those named (by their
        export names).
    */
    void InstallRunTimeLibrary (const std::vector<std::string>& missingEntries = {});

    /** Shells that the library's create-shell entry made and its destroy entry has not
        yet destroyed.
    */
    std::size_t GetLiveLibraryShellCount();

    //==============================================================================
    /** From now on, the call named as in the log ("_ResetDSP", "DsiSetHostBit",
        "_SGetXWord", ...) answers `status`.
    */
    void SetStatus (const std::string& call, int16_t status);

    /** Every call of an entry of the library, in order: its name and its number
        arguments, separated by blanks ("DsiSendLo24of32 5 1000000000"); a pointer
        argument such as a client value is logged as 1 when it is set, 0 when not.
    */
    std::vector<std::string> GetLog();
    void ClearLog();

    /** The words that the library's read entries hand out next, in order (0 when none
        is queued).
    */
    void QueueReadWords (const std::vector<int32_t>& words);

    /** What the library's host-bit reader answers for a bit of a DSP (0 unless set). */
    void SetHostBit (DSIDSPRecord* dsp, int32_t bit, uint8_t value);

    //==============================================================================
    /** One access to a host port register. */
    struct HostPortAccess
    {
        bool isWrite;
        int32_t offset;
        uint8_t value;

        bool operator== (const HostPortAccess& other) const
        {
            return isWrite == other.isWrite && offset == other.offset && value == other.value;
        }
    };

    /** Sets a register byte without logging it. */
    void SetHostPortRegister (DSIHostPort* port, int32_t offset, uint8_t value);

    /** The register byte as it is, without logging a read. */
    uint8_t GetHostPortRegister (DSIHostPort* port, int32_t offset);

    /** The next reads of the register answer these bytes, in order, before its byte. */
    void ScriptHostPortReads (DSIHostPort* port, int32_t offset, const std::vector<uint8_t>& values);

    /** The accesses since the port was made or cleared, the first 100000 of them. */
    std::vector<HostPortAccess> GetHostPortAccesses (DSIHostPort* port);

    /** How often the register was read since the port was made or cleared. */
    std::size_t GetHostPortReadCount (DSIHostPort* port, int32_t offset);

    void ClearHostPortAccesses (DSIHostPort* port);
}
