/*
 * Finds the host's object registry on first need and routes the registration, withdrawal and
 * messages of the older interface's objects through it. The three calls share GetPlugInRegistry,
 * which remembers either the registry or the host's refusal until ForgetPlugInRegistry clears
 * both.
 */
#include "plugin_api/PlugInRegistry.h"

#include "plugin_api/CPlugInMessage.h"
#include "process/CProcessGroupInterface.h"

#include <atomic>

namespace
{
    /** Asked and answered on the host's main thread; atomics only so that a
        render-thread reader never sees a torn pointer.
    */
    std::atomic<IHostObjectRegistry*> registry { nullptr };
    std::atomic<bool> lookupFailed { false };

    IHostObjectRegistry* requestRegistry (HostCallback callback)
    {
        IHostObjectRegistry* answer = nullptr;
        // The host writes the registry through the address passed as the handle; after a non-zero
        // status, whatever it wrote is ignored.
        const auto status = callback (kHostObjectRegistryRequest, nullptr, reinterpret_cast<HostExt::Handle> (&answer));
        return status == 0 ? answer : nullptr;
    }
}

IHostObjectRegistry* GetPlugInRegistry()
{
    if (auto* known = registry.load())
        return known;

    const auto callback = CProcessGroupInterface::GetHostCallback();

    // A missing callback is not stored as a refusal, so a call that comes before the host gave one
    // does not stop later calls from asking.
    if (callback == nullptr || lookupFailed.load())
        return nullptr;

    auto* answer = requestRegistry (callback);
    registry.store (answer);
    lookupFailed.store (answer == nullptr);
    return answer;
}

int32_t PlugInRegistryRegister (void* object, EPlugInObjectKind kind)
{
    auto* host = GetPlugInRegistry();
    return host != nullptr ? host->Register (object, kind) : 0;
}

int32_t PlugInRegistryUnregister (void* object)
{
    auto* host = GetPlugInRegistry();
    return host != nullptr ? host->Unregister (object) : 0;
}

int32_t PlugInRegistrySend (void* object, CPlugInMessage& message)
{
    auto* host = GetPlugInRegistry();
    return host != nullptr ? host->Send (object, &message.Finish()) : 0;
}

void ForgetPlugInRegistry() noexcept
{
    registry.store (nullptr);
    lookupFailed.store (false);
}
