#pragma once

#include <cstdint>

//==============================================================================
/** The module-wide count of live object sets, with the largest count seen, for the
    host's statistics display ("Maximum # of CSet<T>").
*/
class CSetStatistic
{
public:
    static const char* GetLabel() noexcept { return "Maximum # of CSet<T>"; }
    static int32_t GetLiveCount() noexcept;
    static int32_t GetMaximum() noexcept;

protected:
    CSetStatistic() noexcept;
    ~CSetStatistic();
};
