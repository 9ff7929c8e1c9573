/*
 * Forwards an instance's connection requests to the shared connection functions, giving each the
 * slot array and count of the side concerned. The connections themselves live in the arrays, which
 * must stay valid for as long as this object is used.
 */
#include "plugin_api/AS_Conn.h"

#include "plugin_api/Connections.h"

#include "abi/EngineStatus.h"
#include "util/OutArgument.h"

namespace
{
    int32_t answerCount (int16_t* out, int16_t count) noexcept
    {
        WriteAnswer (out, count);

        return kStatus_NoError;
    }
}

// Keeps the array pointers as given and copies no slots, so what is connected here shows directly
// in the process's own arrays.
AS_Conn::AS_Conn (int16_t inputCount, int16_t outputCount, HostSlot* inputs, HostSlot* outputs) noexcept
    : fInputCount (inputCount), fOutputCount (outputCount), fInputs (inputs), fOutputs (outputs)
{
}

AS_Conn::~AS_Conn() = default;

int32_t AS_Conn::IsInputConnected (int32_t index, bool* connected)   { return ConnIsConnected (index, connected, fInputs, fInputCount); }
int32_t AS_Conn::IsOutputConnected (int32_t index, bool* connected)  { return ConnIsConnected (index, connected, fOutputs, fOutputCount); }
int32_t AS_Conn::IsOutputFree (int32_t index, bool* isFree)          { return ConnIsOutputFree (index, isFree, fOutputs, fOutputCount); }
int32_t AS_Conn::ConnectInput (int32_t index, HostSlot handle)       { return ConnConnectInput (index, handle, fInputs, fInputCount); }
// Disconnecting uses one function for both sides, told apart only by array and count, whereas
// connecting has a function for each side.
int32_t AS_Conn::DisconnectInput (int32_t index)                     { return ConnDisconnect (index, fInputs, fInputCount); }
int32_t AS_Conn::ConnectOutput (int32_t index, HostSlot handle)      { return ConnConnectOutput (index, handle, fOutputs, fOutputCount); }
int32_t AS_Conn::DisconnectOutput (int32_t index)                    { return ConnDisconnect (index, fOutputs, fOutputCount); }
int32_t AS_Conn::GetInputCount (int16_t* count)                      { return answerCount (count, fInputCount); }
int32_t AS_Conn::GetOutputCount (int16_t* count)                     { return answerCount (count, fOutputCount); }
