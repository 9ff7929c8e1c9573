#pragma once

//==============================================================================
/** Thrown by a wait on a DSP chip's register that the chip did not answer in time;
    the host command that waits catches it.
*/
class CTimedOutException
{
public:
    CTimedOutException() = default;
    virtual ~CTimedOutException() = default;
};
