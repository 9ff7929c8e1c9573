/*
 * Answers the host's table of user-interface operations without acting on any of them. Most refuse
 * with kStatus_SelectorNotServed; the others give a fixed harmless answer. None of them reads the
 * owner or changes the object, so the host may call them in any order.
 */
#include "plugin_api/CPlugInUserInterface.h"

#include "process/GroupRequestDefaults.h"
#include "abi/EngineStatus.h"

// Keeps the plug-in as a plain pointer, which the defaulted destructor leaves alone; the plug-in's
// lifetime is settled elsewhere.
CPlugInUserInterface::CPlugInUserInterface (CPlugIn* owner) noexcept : fOwner (owner) {}

CPlugInUserInterface::~CPlugInUserInterface() = default;

int32_t CPlugInUserInterface::Operation2 (HostSlot, HostSlot)    { return kStatus_SelectorNotServed; }
int32_t CPlugInUserInterface::Operation4 (HostSlot, HostSlot)    { return kStatus_SelectorNotServed; }
// Succeeds although it does nothing, so the host sees a completed call here and not a refusal.
int32_t CPlugInUserInterface::Operation5 (HostSlot, HostSlot)    { return kStatus_NoError; }
int32_t CPlugInUserInterface::Operation6 (HostSlot, HostSlot)    { return kStatus_SelectorNotServed; }
int32_t CPlugInUserInterface::Operation7 (HostSlot, HostSlot)    { return kStatus_SelectorNotServed; }
int32_t CPlugInUserInterface::Operation8 (HostSlot, HostSlot)    { return kStatus_SelectorNotServed; }
int32_t CPlugInUserInterface::Operation9 (HostSlot, HostSlot)    { return kStatus_SelectorNotServed; }
int32_t CPlugInUserInterface::Operation10 (HostSlot, HostSlot)   { return kStatus_SelectorNotServed; }
int32_t CPlugInUserInterface::Operation11 (HostSlot, HostSlot)   { return kStatus_SelectorNotServed; }
int32_t CPlugInUserInterface::Operation12 (HostSlot, HostSlot)   { return kStatus_SelectorNotServed; }
int32_t CPlugInUserInterface::Operation13 (HostSlot, HostSlot)   { return kStatus_SelectorNotServed; }
bool CPlugInUserInterface::Operation14 (HostSlot, HostSlot)      { return false; }
void CPlugInUserInterface::Operation15 (HostSlot, HostSlot)      {}
int32_t CPlugInUserInterface::Operation17 (HostSlot, HostSlot)   { return kStatus_SelectorNotServed; }

int32_t CPlugInUserInterface::Operation3 (uint8_t* flag)
{
    // The answers are cleared before the refusal, so that a caller that ignores the status reads 0
    // and not whatever its variable held.
    ClearAnswers (flag);
    return kStatus_SelectorNotServed;
}

int32_t CPlugInUserInterface::Operation16 (uint8_t* flag, HostSlot* word)
{
    ClearAnswers (flag, word);
    return kStatus_SelectorNotServed;
}
