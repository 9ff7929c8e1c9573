/*
 * Turns JUCE's message loop from a host timer, whose registration is kept only on success so that
 * the destructor removes nothing that was never registered.
 */
#include "adapter/HostRunLoopPump.h"

#include "abi/FourCharCode.h"

#include <juce_events/juce_events.h>

HostRunLoopPump::HostRunLoopPump()
{
   #if ! JUCE_WINDOWS
    intptr_t answer = 0;

    if (_FicGestalt (FourCC (kRunLoopGestaltText), &answer) != 0 || answer == 0)
        return;

    auto* runLoop = reinterpret_cast<IFicRunLoop*> (answer);

    if (runLoop->RegisterTimer (&Dispatch, this, kIntervalMs) == 0)
        fRunLoop = runLoop;
   #endif
}

HostRunLoopPump::~HostRunLoopPump()
{
    if (fRunLoop != nullptr)
        fRunLoop->UnregisterTimer (&Dispatch, this);
}

void HostRunLoopPump::Dispatch (void*)
{
    DispatchPending();
}

void HostRunLoopPump::DispatchPending()
{
    // Asking without creating matters: a manager made here would take the calling thread as its
    // message thread, and the check below would then pass on it.
    auto* messages = juce::MessageManager::getInstanceWithoutCreating();

    if (messages == nullptr || ! messages->isThisTheMessageThread())
        return;

    // A message of its own makes the round below dispatch everything pending
    // without waiting for more to arrive.
    juce::MessageManager::callAsync ([] {});
    messages->runDispatchLoopUntil (0);
}
