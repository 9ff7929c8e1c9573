#pragma once

#include <cstdint>

//==============================================================================
/** A DSP's host port as its card maps it into the host's memory: a block of
    byte-wide registers that a module reads and writes one byte at a time.

    In the stand-in the block is simulated: every access is logged, a read answers
    what a test scripted for that register before it answers the register's byte,
    and the DSP takes a host command at once (after a write to the command vector
    register, its busy bit 7 reads clear again).
*/
struct DSIHostPort;

/** The number of register bytes of a host port. */
constexpr int32_t kHostPortSize = 32;

/** The register byte at `offset` (0 to 31); 0 for an offset outside the block. */
uint8_t ReadHostPortRegister (DSIHostPort* port, int32_t offset);

/** Writes the register byte at `offset`; an offset outside the block is ignored. */
void WriteHostPortRegister (DSIHostPort* port, int32_t offset, uint8_t value);
