#pragma once

// The requests a type routes to one of its instances, as the routine table
// lists them. Exempted from warnings for the reason given in
// CProcessRequestDefaults.h; only CProcessType.cpp includes it.
#pragma GCC system_header

#include "process/CProcess.h"
#include "process/CProcessType.h"
#include "process/GroupRequestDefaults.h"

#define TENVARO_INSTANCE_ID(args) TENVARO_EXPAND (TENVARO_FIRST TENVARO_DROP_FIRST args)

#define TENVARO_DEFINE_FOR_INSTANCE(sel, name, lock, status, params, args) \
    int32_t CProcessType::name TENVARO_DROP_FIRST params \
    { \
        auto* instance = FindInstanceById (TENVARO_INSTANCE_ID (args)); \
        return instance != nullptr ? instance->name TENVARO_AFTER_INSTANCE (args) : MissingInstanceAnswer (sel); \
    }
#define TENVARO_DEFINE_TYPE_ANSWER(sel, name, lock, status, params, args) \
    int32_t CProcessType::name TENVARO_DROP_FIRST params { return DefaultAnswer<sel> TENVARO_DROP_FIRST args; }
#define TENVARO_DEFINE_TYPE_BROADCAST(sel, name, lock, status, params, args) \
    int32_t CProcessType::name params { return DefaultAnswer<sel> args; }

TENVARO_FOR_EACH_TYPE_REQUEST (TENVARO_DEFINE_FOR_INSTANCE, TENVARO_DEFINE_TYPE_ANSWER, TENVARO_DEFINE_TYPE_BROADCAST)
#undef TENVARO_DEFINE_FOR_INSTANCE
#undef TENVARO_DEFINE_TYPE_ANSWER
#undef TENVARO_DEFINE_TYPE_BROADCAST
