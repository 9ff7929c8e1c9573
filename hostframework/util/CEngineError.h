#pragma once

#include <cstdint>

//==============================================================================
/** The framework's exception: a failure that carries a host status.

    Thrown by value and caught by reference. Every entry point that the host calls
    turns it back into its status (CallCatchingEngineErrors), so it never reaches the
    host. The status is a 16-bit host status held in 32 bits.
*/
class CEngineError
{
public:
    explicit CEngineError (int32_t status) noexcept : fStatus (status) {}
    CEngineError (const CEngineError&) = default;
    CEngineError& operator= (const CEngineError&) = default;
    virtual ~CEngineError();

    int32_t GetStatus() const noexcept { return fStatus; }

private:
    int32_t fStatus;
};
