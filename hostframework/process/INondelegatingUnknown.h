#pragma once

#include "abi/InterfaceId.h"

//==============================================================================
namespace DOA
{
    /** The inner unknown of an object: the three basic operations that the object
        itself serves, whoever it is aggregated in.

        Its slots are in IUnknown's order, so the pointer that a query for
        IID_IUnknown answers (this interface) can be called by the host as an IUnknown.
    */
    class INondelegatingUnknown
    {
    public:
        virtual int32_t NonDelegatingQueryInterface (const InterfaceId& id, void** out) = 0;
        virtual int32_t NonDelegatingAddRef() = 0;
        virtual int32_t NonDelegatingRelease() = 0;
        virtual ~INondelegatingUnknown() = default;
    };
}
