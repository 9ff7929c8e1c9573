#pragma once

// Exempted from warnings for the reason given in CProcessRequestDefaults.h; only
// CProcessRequestDefaults.cpp includes it.
#pragma GCC system_header

#include "process/CProcessRequestDefaults.h"
#include "process/GroupRequestDefaults.h"

#define TENVARO_DEFINE_INSTANCE_REQUEST(sel, name, lock, status, params, args) \
    int32_t CProcessRequestDefaults::name TENVARO_AFTER_INSTANCE (params) \
    { \
        return InstanceDefaultRequest<sel, status>::Answer TENVARO_AFTER_INSTANCE (args); \
    }
TENVARO_FOR_EACH_TYPE_REQUEST (TENVARO_DEFINE_INSTANCE_REQUEST, TENVARO_IGNORE_ROW, TENVARO_IGNORE_ROW)
#undef TENVARO_DEFINE_INSTANCE_REQUEST
