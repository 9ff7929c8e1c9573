/*
 * Keeps a worker listed in its plug-in's set and in the registry for as long as it lives, and
 * flattens its description into one message.
 */
#include "plugin_api/CPlugInWorker.h"

#include "plugin_api/CPlugIn.h"
#include "plugin_api/CPlugInData.h"
#include "plugin_api/CPlugInPort.h"
#include "plugin_api/PlugInRegistry.h"

namespace
{
    // Must equal the number of sets appended in PublishToHost.
    constexpr int32_t kSetCount = 4;
}

CPlugInWorker::CPlugInWorker (CPlugIn* owner, PlugInWorkerRoutine routine, const unsigned char* name)
    : fOwner (owner), fRoutine (routine), fName (name)
{
    // The owner is used unchecked, so it must not be null.
    fOwner->GetWorkerSet().Insert (this);
    PlugInRegistryRegister (this, kPlugInKind_Worker);
}

CPlugInWorker::~CPlugInWorker()
{
    fOwner->GetWorkerSet().Remove (this);
    PlugInRegistryUnregister (this);
}

int32_t CPlugInWorker::PublishToHost()
{
    CPlugInMessage message;
    message.AppendLong (1);
    message.AppendSlot (ToHostSlot (fRoutine));
    message.AppendLong (kSetCount);
    // Each set writes its count before its members, so an empty set still adds a 0.
    fData.AppendToMessage (message);
    fInputs.AppendToMessage (message);
    fOutputs.AppendToMessage (message);
    fFourth.AppendToMessage (message);
    message.AppendPointer (fName);
    message.AppendSlot (fDataWord);
    return PlugInRegistrySend (this, message);
}
