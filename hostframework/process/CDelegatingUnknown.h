#pragma once

#include "process/CUnknown.h"

//==============================================================================
namespace DOA
{
    /** The part of an object that faces the host through `Interface`: its three
        basic calls do nothing themselves but go to the outer unknown of the object
        that owns this part.

        A host-facing class derives from CUnknown and from this, and hands its own
        CUnknown part to the constructor:

            class CThing : public DOA::CUnknown, public DOA::CDelegatingUnknown<IThing>
            {
                CThing() : DOA::CDelegatingUnknown<IThing> (this) {}
                int32_t NonDelegatingQueryInterface (const DOA::InterfaceId& id, void** out) override
                {
                    return QueryAmong (id, out, { { IID_IThing, static_cast<IThing*> (this) } });
                }
            };

        A query made through any interface therefore reaches the derived class's
        NonDelegatingQueryInterface.
    */
    template <typename Interface>
    class CDelegatingUnknown : public Interface
    {
    public:
        /** Only the address of `owner` is kept here, so it may still be under construction. */
        explicit CDelegatingUnknown (CUnknown* owner) noexcept : fOwner (*owner) {}

        CDelegatingUnknown (const CDelegatingUnknown&) = delete;
        CDelegatingUnknown& operator= (const CDelegatingUnknown&) = delete;

        int32_t QueryInterface (const InterfaceId& id, void** out) override
        {
            return fOwner.GetOuterUnknown()->NonDelegatingQueryInterface (id, out);
        }

        int32_t AddRef() override  { return fOwner.GetOuterUnknown()->NonDelegatingAddRef(); }
        int32_t Release() override { return fOwner.GetOuterUnknown()->NonDelegatingRelease(); }

    private:
        CUnknown& fOwner;
    };
}
