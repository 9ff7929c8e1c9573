#pragma once

#include "process/INondelegatingUnknown.h"
#include "abi/IUnknown.h"

#include <atomic>
#include <initializer_list>

//==============================================================================
namespace DOA
{
    /** Hands out an interface pointer: stores it in `out` and takes a reference
        through that very pointer, so the count that moves is that of the object the
        interface belongs to. Answers kNullPointer when `out` is null.
    */
    int32_t GetInterface (IUnknown* face, void** out);
    int32_t GetInterface (INondelegatingUnknown* face, void** out);

    //==============================================================================
    /** The reference-counted base of every object the host reaches.

        The object starts with one reference, held by whoever created it. Each
        reference the host takes is given back with a release; the last release
        deletes the object. An object never handed to the host is deleted directly
        by its owner.

        The three basic calls of the object's interfaces go to its outer unknown:
        the object itself, or the object it is aggregated in.
    */
    class CUnknown : public INondelegatingUnknown
    {
    public:
        CUnknown();

        /** Aggregated in `outer`; a null `outer` means the object stands alone. */
        explicit CUnknown (INondelegatingUnknown* outer);

        CUnknown (const CUnknown&) = delete;
        CUnknown& operator= (const CUnknown&) = delete;
        ~CUnknown() override;

        /** Answers the object's inner unknown for IID_IUnknown and kNoInterface, with
            a null answer, for every other identifier. A derived class answers its
            own identifiers first (QueryAmong) and leaves the rest to this.
        */
        int32_t NonDelegatingQueryInterface (const InterfaceId& id, void** out) override;
        int32_t NonDelegatingAddRef() override;
        int32_t NonDelegatingRelease() override;

        INondelegatingUnknown* GetOuterUnknown() const noexcept { return fOuter; }

        /** The number of objects of this kind alive in the module. */
        static int32_t GetLiveObjectCount() noexcept;

    protected:
        /** One interface a derived class answers: its identifier and the interface part. */
        struct InterfaceEntry
        {
            const InterfaceId& id;
            IUnknown* face;
        };

        /** Answers the entry whose identifier is `id`, else what this class answers. */
        int32_t QueryAmong (const InterfaceId& id, void** out, std::initializer_list<InterfaceEntry> entries);

    private:
        std::atomic<int32_t> fReferenceCount { 1 };
        INondelegatingUnknown* fOuter;
    };
}
