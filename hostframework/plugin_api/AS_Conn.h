#pragma once

#include "plugin_api/HostSlot.h"

#include <cstdint>

//==============================================================================
/** The connection holder of one process instance: its input and output counts and
    its two slot arrays, which the process owns and this only reads and writes.
    The operations are in the host's table order; their statuses are those of the
    connection functions (Connections.h).
*/
class AS_Conn
{
public:
    AS_Conn (int16_t inputCount, int16_t outputCount, HostSlot* inputs, HostSlot* outputs) noexcept;
    AS_Conn (const AS_Conn&) = delete;
    AS_Conn& operator= (const AS_Conn&) = delete;

    virtual int32_t IsInputConnected (int32_t index, bool* connected);
    virtual int32_t IsOutputConnected (int32_t index, bool* connected);
    virtual int32_t IsOutputFree (int32_t index, bool* isFree);
    virtual int32_t ConnectInput (int32_t index, HostSlot handle);
    virtual int32_t DisconnectInput (int32_t index);
    virtual int32_t ConnectOutput (int32_t index, HostSlot handle);
    virtual int32_t DisconnectOutput (int32_t index);
    virtual int32_t GetInputCount (int16_t* count);
    virtual int32_t GetOutputCount (int16_t* count);

    /** After the host's operations, so that their slots keep their numbers. */
    virtual ~AS_Conn();

private:
    int16_t fInputCount;
    int16_t fOutputCount;
    HostSlot* fInputs;
    HostSlot* fOutputs;
};
