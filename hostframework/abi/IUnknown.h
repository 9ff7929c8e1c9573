#pragma once

#include "abi/InterfaceId.h"

//==============================================================================
namespace DOA
{
    /** The base of every interface that the host reaches: query, add a reference,
        release one. Interfaces derived from it add their operations after these,
        so the first three slots are the same for every interface.

        A caller that receives an interface pointer holds one reference and gives it
        back with Release; use CUnknownPtr to have that done for you.
    */
    class IUnknown
    {
    public:
        /** Answers in `out` the object's interface named by `id`, with a reference
            taken; 0 on success, kNoInterface (and null) when the object has no such
            interface, kNullPointer when `out` is null.
        */
        virtual int32_t QueryInterface (const InterfaceId& id, void** out) = 0;

        /** Answers the new reference count. */
        virtual int32_t AddRef() = 0;

        /** Answers the new reference count; at 0 the object has deleted itself. */
        virtual int32_t Release() = 0;

        virtual ~IUnknown() = default;
    };
}
