#pragma once

#include <cstdint>

//==============================================================================
/** One DSP of a host DSP card, as the plug-in's instances use it.

    This is the part that the group's bookkeeping needs: how many instances use the
    DSP, and giving the DSP's card resources back when none does. The group owns
    the DSP objects it keeps and deletes them through this class.
*/
class CDSP
{
public:
    CDSP() = default;
    virtual ~CDSP();

    CDSP (const CDSP&) = delete;
    CDSP& operator= (const CDSP&) = delete;

    void AddUser() noexcept      { ++fUserCount; }
    void RemoveUser() noexcept   { --fUserCount; }
    int16_t GetUserCount() const noexcept   { return fUserCount; }

    /** Gives the card's resources for this DSP back; nothing to give here. */
    virtual void DetachDSP();

    /** The two values that identify the DSP to the host (its id and its card's); 0 here. */
    virtual int32_t GetDSPId() const       { return 0; }
    virtual int32_t GetCardId() const      { return 0; }

    /** The DSP's load as its shell reports it; 0 here. */
    virtual int16_t GetLoadValue() const   { return 0; }

    /** The two requests an instance passes on for the host; 0 here. */
    virtual int32_t CallA (int32_t)        { return 0; }
    virtual int32_t CallB (int32_t)        { return 0; }

    /** Connects or disconnects a port of an instance running on the DSP; 0 here. */
    virtual int32_t Connect (int16_t, int16_t, int32_t, intptr_t)  { return 0; }
    virtual int32_t Disconnect (int16_t, int16_t, int32_t)        { return 0; }

    /** Makes the shell ready again once no instance uses the DSP; 0 here. */
    virtual int32_t InitShell()            { return 0; }

private:
    int16_t fUserCount = 0;
};
