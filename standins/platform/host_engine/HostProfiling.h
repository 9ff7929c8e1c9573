#pragma once

#include "host_engine/HostEngine.h"

//==============================================================================
/** The profiling half of the service that the capability query 'pisi' hands over:
    the lock service's slots, then five more. A client of the profiler is known by
    an id (0 = none); it tells the profiler when it begins and ends an access to a
    DSP, so that the host can show where the time goes.

    Version 1 of the service hands out one id for everyone; later versions register
    each client by a name.
*/
class IFicProfilingService : public IFicLockService
{
public:
    virtual int32_t ProfilingClientId() = 0;                        ///< 7
    virtual int32_t RegisterProfilingClient (const char* name) = 0; ///< 8: 0 when refused
    virtual void BeginProfiledAccess (int32_t id) = 0;              ///< 9
    virtual void EndProfiledAccess (int32_t id) = 0;                ///< 10
    virtual void ReleaseProfilingClient (int32_t id) = 0;           ///< 11

protected:
    ~IFicProfilingService() = default;
};
