#include "process/CProcessType.h"

#include "abi/FourCharCode.h"
#include "process/GroupRequestDefaults.h"
#include "util/TextBuffer.h"

CProcessType::~CProcessType() = default;

int32_t CProcessType::Initialize()
{
    return kStatus_NoError;
}

void CProcessType::SetOwnerGroup (CProcessGroupInterface* group)
{
    fOwnerGroup = group;
}

void CProcessType::SetTypeNumber (int16_t number)
{
    fTypeNumber = number;
}

int32_t CProcessType::GetTypeID (int32_t* typeId)
{
    if (typeId != nullptr)
        *typeId = FourCC ("swCl");

    return kStatus_NoError;
}

int32_t CProcessType::GetTypeName (int32_t, char* text)
{
    static constexpr char kUnnamed[] = "Unnamed";
    CopyToTextBuffer (text, static_cast<int32_t> (sizeof (kUnnamed) - 1), kUnnamed);
    return kStatus_NoError;
}

int32_t CProcessType::NewInstance (int32_t* instanceId)
{
    return CreateInstance (instanceId);
}

int32_t CProcessType::CreateInstance (int32_t*)
{
    return kStatus_NoError;
}

int32_t CProcessType::DeleteInstance (int32_t instanceId)
{
    return RouteToInstance (instanceId);
}

int32_t CProcessType::GetTypeInfoText (int32_t value, int32_t code, uint8_t* text)
{
    return DefaultRequest<108, kStatus_NoError>::Answer (value, code, text);
}

int32_t CProcessType::GetHostWordA (int32_t instanceId, int32_t* value)
{
    return RouteToInstance (instanceId, value);
}

int32_t CProcessType::GetHostWordB (int32_t instanceId, int32_t* value)
{
    return RouteToInstance (instanceId, value);
}

int32_t CProcessType::SetSampleRate (int32_t sampleRate)
{
    fSampleRate = sampleRate;
    return kStatus_NoError;
}

int32_t CProcessType::SetTimeCodeInfo (const SFicTimeCodeInfo& info)
{
    fTimeCode = info;
    return kStatus_NoError;
}

int32_t CProcessType::SetInstanceWord (int32_t, int32_t second)
{
    fInstanceWord = second;
    return kStatus_NoError;
}

double CProcessType::GetDSPLoadOn (int32_t)
{
    return 0.0;
}

#define TENVARO_DEFINE_FOR_INSTANCE(sel, name, lock, status, params, args) \
    int32_t CProcessType::name TENVARO_DROP_FIRST params { return RouteToInstance TENVARO_DROP_FIRST args; }
#define TENVARO_DEFINE_TYPE_ANSWER(sel, name, lock, status, params, args) \
    int32_t CProcessType::name TENVARO_DROP_FIRST params { return DefaultRequest<sel, kStatus_NoError>::Answer TENVARO_DROP_FIRST args; }
#define TENVARO_DEFINE_TYPE_BROADCAST(sel, name, lock, status, params, args) \
    int32_t CProcessType::name params { return DefaultRequest<sel, kStatus_NoError>::Answer args; }
TENVARO_FOR_EACH_TYPE_REQUEST (TENVARO_DEFINE_FOR_INSTANCE, TENVARO_DEFINE_TYPE_ANSWER, TENVARO_DEFINE_TYPE_BROADCAST)
#undef TENVARO_DEFINE_FOR_INSTANCE
#undef TENVARO_DEFINE_TYPE_ANSWER
#undef TENVARO_DEFINE_TYPE_BROADCAST
