#pragma once

// The request rows whose only arguments are the type code and the instance id
// leave an empty argument list once both are dropped. That is valid, but GCC's
// pedantic check before C++20 flags it at every expansion and cannot be silenced
// there; this header holds nothing but those expansions, so it is exempted.
#pragma GCC system_header

#include "abi/RoutineSelectors.h"

#include <cstdint>

//==============================================================================
/** One virtual operation for every host request that names an instance, with
    the answer the routine table gives it when no layer serves it (its status, 0
    in every out-argument; InstanceDefaultRequest names the few that leave their
    out-arguments alone). The type finds the instance by its id and calls the
    operation of the same name with the arguments that follow the id.

    CProcess derives from this and overrides what an instance serves; its
    subclasses override further. Nothing else derives from it.
*/
#define TENVARO_EXPAND(x) x
#define TENVARO_AFTER_INSTANCE(params) TENVARO_EXPAND (TENVARO_DROP_FIRST TENVARO_DROP_FIRST params)

class CProcessRequestDefaults
{
public:
    CProcessRequestDefaults() = default;
    virtual ~CProcessRequestDefaults() = default;

    CProcessRequestDefaults (const CProcessRequestDefaults&) = delete;
    CProcessRequestDefaults& operator= (const CProcessRequestDefaults&) = delete;

   #define TENVARO_DECLARE_INSTANCE_REQUEST(sel, name, lock, status, params, args) \
        virtual int32_t name TENVARO_AFTER_INSTANCE (params);
    TENVARO_FOR_EACH_TYPE_REQUEST (TENVARO_DECLARE_INSTANCE_REQUEST, TENVARO_IGNORE_ROW, TENVARO_IGNORE_ROW)
   #undef TENVARO_DECLARE_INSTANCE_REQUEST
};
