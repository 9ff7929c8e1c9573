#pragma once

#include <cstdint>

//==============================================================================
/** The host's records of its DSP cards, as the DSP interface library keeps them.

    The host links its cards, their DSPs and the shells (the structures that carry
    DSP code and the routine through which the host reaches a plug-in) into lists.
    A plug-in reads and writes these records directly when the library offers no
    run-time entries for them. Here they are named structures: a pointer slot is
    pointer-sized, and no field is found by a byte offset.
*/

struct DSIHostPort;
struct DSIShellRecord;
struct DSICardRecord;
struct DSIDSPRecord;

/** A routine of the plug-in that serves one of the host's DSP selectors, as a
    generic function pointer; the host casts it to the selector's real type.
*/
using DSIRoutine = void (*)();

/** The routine through which the host finds a shell's routines: one per selector,
    null for a selector the shell does not serve.
*/
using DSIHostCodeHandler = DSIRoutine (*) (int32_t selector);

/** The 20-word information record of a DSP, and where its host port is mapped. */
struct DSIDSPInfo
{
    int32_t words[20];
    DSIHostPort* hostPort;
};

struct DSIShellRecord
{
    int32_t shellId = 0;
    uint8_t isStandard = 0;
    void* dspCode = nullptr;                       ///< a host memory handle with the DSP code
    DSIHostCodeHandler hostCodeHandler = nullptr;
    int32_t maxLocation = 0;
};

struct DSICardRecord
{
    DSICardRecord* next = nullptr;
    int32_t cardType = 0;

    /** A word whose read makes the card's bridge send out earlier writes to a host
        port; null on a card that needs none.
    */
    const volatile int32_t* flushLocation = nullptr;
};

struct DSIDSPRecord
{
    DSIDSPRecord* next = nullptr;
    void* client = nullptr;
    intptr_t clientValue = 0;
    DSICardRecord* card = nullptr;
    int32_t indexOnCard = 0;
    DSIShellRecord* shell = nullptr;
    DSIDSPInfo info {};

    /** Bit 9 set: a "321" DSP chip. */
    int32_t coreType = 0;
};
