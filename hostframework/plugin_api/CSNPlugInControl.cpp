/*
 * Stands in for a control in the host's operation table. Construction and destruction pair the
 * plug-in's control set with the registry, and between them the operations give fixed answers or
 * copy text out. The name list is the only content a caller can change, through GetNameList, and
 * it feeds both name operations.
 */
#include "plugin_api/CSNPlugInControl.h"

#include "plugin_api/CPlugIn.h"
#include "plugin_api/PlugInRegistry.h"

#include "process/GroupRequestDefaults.h"
#include "abi/EngineStatus.h"

namespace
{
    constexpr int32_t kControlKind = 3;
}

CSNPlugInControl::CSNPlugInControl (CPlugIn* owner) : fOwner (owner)
{
    // A control without a plug-in is allowed: it joins no set but is registered all the same.
    if (fOwner != nullptr)
        fOwner->GetControlSet().Insert (this);

    PlugInRegistryRegister (this, kPlugInKind_Control);
}

CSNPlugInControl::~CSNPlugInControl()
{
    // Mirrors the constructor's test. A plug-in that was given must still be alive here, because
    // its set is reached through the plain pointer.
    if (fOwner != nullptr)
        fOwner->GetControlSet().Remove (this);

    PlugInRegistryUnregister (this);
}

// Answers the control's kind, 3, and not a status.
int32_t CSNPlugInControl::Operation2 (HostSlot, HostSlot)    { return kControlKind; }
int32_t CSNPlugInControl::Operation3 (HostSlot, HostSlot)    { return kStatus_NoError; }
int32_t CSNPlugInControl::Operation4 (HostSlot, HostSlot)    { return kStatus_NoError; }
int32_t CSNPlugInControl::Operation5 (HostSlot, HostSlot)    { return kStatus_SelectorNotServed; }
int32_t CSNPlugInControl::Operation6 (HostSlot, HostSlot)    { return kStatus_SelectorNotServed; }
int32_t CSNPlugInControl::Operation7 (HostSlot, HostSlot)    { return kStatus_SelectorNotServed; }
int32_t CSNPlugInControl::Operation8 (HostSlot, HostSlot)    { return kStatus_SelectorNotServed; }
bool CSNPlugInControl::Operation9 (HostSlot, HostSlot)       { return false; }
int32_t CSNPlugInControl::Operation10 (HostSlot, HostSlot)   { return kStatus_SelectorNotServed; }
int32_t CSNPlugInControl::Operation11 (HostSlot, HostSlot)   { return kStatus_NoError; }
int32_t CSNPlugInControl::Operation12 (HostSlot, HostSlot)   { return kStatus_NoError; }
int32_t CSNPlugInControl::Operation13 (HostSlot, HostSlot)   { return kStatus_NoError; }
int32_t CSNPlugInControl::Operation14 (HostSlot, HostSlot)   { return kStatus_NoError; }
int32_t CSNPlugInControl::Operation19 (HostSlot, HostSlot)   { return 1; }
int32_t CSNPlugInControl::Operation20 (HostSlot, HostSlot)   { return kStatus_NoError; }
int32_t CSNPlugInControl::Operation22 (HostSlot, HostSlot)   { return kStatus_SelectorNotServed; }
int32_t CSNPlugInControl::Operation23 (HostSlot, HostSlot)   { return kStatus_SelectorNotServed; }
int32_t CSNPlugInControl::Operation24 (HostSlot, HostSlot)   { return kStatus_SelectorNotServed; }

void CSNPlugInControl::GetName (SPlugInText* name)
{
    // The name list picks which of its names to write, so both name operations agree for the same
    // list and the same text argument.
    fNames.PickInto (name);
}

void CSNPlugInControl::GetNameAndFlag (SPlugInText* name, uint8_t* flag)
{
    fNames.PickInto (name);
    ClearAnswers (flag);
}

// The value text is a constant: no value is stored here, so it reads "0" for every control.
void CSNPlugInControl::GetValueText (SPlugInText* text)    { CopyToPlugInText (text, "0"); }
// Writes an empty text, so that the caller's buffer does not keep an earlier unit.
void CSNPlugInControl::GetUnitText (SPlugInText* text)     { CopyToPlugInText (text, {}); }

void CSNPlugInControl::Operation21 (uint8_t* flag, HostSlot* word)
{
    ClearAnswers (flag, word);
}
