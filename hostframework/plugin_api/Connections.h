#pragma once

#include "plugin_api/HostSlot.h"
#include "plugin_api/SStreamFormat.h"

#include <cstdint>

//==============================================================================
/** The connection bookkeeping of a process instance: arrays of connection slots,
    numbered from 1 to their count. An empty slot (0) is not connected; any other
    value is the host's handle of the connection (a buffer or a connection record).

    Indexes come from the host: every function checks them against the count and
    touches no slot outside 1..count.
*/

/** -7106 outside 1..count; else whether the slot is connected, and 0. */
int32_t ConnIsConnected (int32_t index, bool* connected, const HostSlot* slots, int32_t count);

/** Writes true only for an empty slot in range (false for every other index); 0. */
int32_t ConnIsOutputFree (int32_t index, bool* isFree, const HostSlot* slots, int32_t count);

/** Stores `handle` in the slot: -7106 outside 1..count, `occupiedStatus` when the
    slot holds a connection and `handle` is not 0; a 0 handle always clears; 0.
*/
int32_t ConnConnect (int32_t index, HostSlot handle, HostSlot* slots, int32_t count, int32_t occupiedStatus);

/** ConnConnect with -7100 for an occupied input. */
int32_t ConnConnectInput (int32_t index, HostSlot handle, HostSlot* slots, int32_t count);

/** ConnConnect with -7101 for an occupied output. */
int32_t ConnConnectOutput (int32_t index, HostSlot handle, HostSlot* slots, int32_t count);

/** Empties the slot: -7106 outside 1..count, -7107 when it is empty already; 0. */
int32_t ConnDisconnect (int32_t index, HostSlot* slots, int32_t count);

/** Empties every output slot, then every input slot. */
void ConnClearBuffers (HostSlot* inputs, HostSlot* outputs, int32_t numInputs, int32_t numOutputs);

/** Writes the default format (1, 2, 1 at 44100 Hz), leaving the first word; 0. */
int32_t ConnGetDefaultFormat (int32_t index, int32_t direction, SStreamFormat* format);

/** -7104 unless the words are 1, 2, 1 and the sample rate a finite number above 0;
    else 0.
*/
int32_t ConnCheckFormat (int32_t index, int32_t direction, const SStreamFormat* format);

//==============================================================================
/** The host's connection record, reached through a connected slot: a running count
    handed from inputs on to outputs, and a two-word stamp copied from a source
    connection to its targets.
*/
struct SConnectionRecord
{
    int32_t words[8];

    static constexpr int kRunningCount = 5;
    static constexpr int kStamp = 6;
};

static_assert (sizeof (SConnectionRecord) == 32, "the host's connection record");

/** Adds the first input's running count (0 when that slot is empty) to `total` and
    to every connected output's, then clears it in every connected input. Answers
    numInputs, 0 when that is below 1.
*/
int32_t ConnPassCount (HostSlot* inputs, HostSlot* outputs, int32_t* total, int32_t numInputs, int32_t numOutputs);

/** Copies the source's stamp into the target; nothing without either. Answers `target`. */
SConnectionRecord* ConnCopyStamp (SConnectionRecord* target, const SConnectionRecord* source);

/** Copies the source's stamp into every non-null target; nothing without a source. 0. */
int32_t ConnCopyStampToAll (const SConnectionRecord* source, SConnectionRecord* const* targets, int32_t count);

/** A stamp copy held until it runs: the source connection's slot, the targets and
    their count. Run is ConnCopyStampToAll from the record the slot names (nothing
    while the slot is empty).
*/
struct SStampCopyToAll
{
    HostSlot source;
    SConnectionRecord* const* targets;
    int32_t count;

    int32_t Run() const;
};
