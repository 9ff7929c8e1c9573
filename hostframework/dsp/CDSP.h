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

private:
    int16_t fUserCount = 0;
};
