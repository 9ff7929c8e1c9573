/*
 * Implements reference counting and interface lookup for objects that may be aggregated in
 * another. A query goes to QueryAmong with a derived class's interfaces, then falls back to the
 * base answer for IID_IUnknown. Both routes end in handOut, which takes the reference through the
 * pointer it stores. A module-wide atomic counter follows construction and destruction.
 */
#include "process/CUnknown.h"

namespace DOA
{
    namespace
    {
        std::atomic<int32_t> liveObjectCount { 0 };

        /** Stores `face` in `out` and takes a reference through it with `addRef`. */
        template <typename Face>
        int32_t handOut (Face* face, void** out, int32_t (Face::*addRef)())
        {
            if (out == nullptr)
                return kNullPointer;

            *out = face;

            // The null face is already stored by now, so a refused query still leaves a defined
            // answer in `out`.
            if (face == nullptr)
                return kNoInterface;

            (face->*addRef)();
            return kNoError;
        }
    }

    int32_t GetInterface (IUnknown* face, void** out)
    {
        return handOut (face, out, &IUnknown::AddRef);
    }

    int32_t GetInterface (INondelegatingUnknown* face, void** out)
    {
        return handOut (face, out, &INondelegatingUnknown::NonDelegatingAddRef);
    }

    CUnknown::CUnknown() : CUnknown (nullptr) {}

    // No reference is taken on `outer`; the object just keeps the pointer.
    CUnknown::CUnknown (INondelegatingUnknown* outer)
        : fOuter (outer != nullptr ? outer : this)
    {
        ++liveObjectCount;
    }

    CUnknown::~CUnknown()
    {
        --liveObjectCount;
    }

    int32_t CUnknown::NonDelegatingQueryInterface (const InterfaceId& id, void** out)
    {
        if (out == nullptr)
            return kNullPointer;

        // The inner unknown is handed out even when aggregated, so its references count on this
        // object and not on the outer one.
        if (IsEqualId (id, IID_IUnknown))
            return GetInterface (static_cast<INondelegatingUnknown*> (this), out);

        *out = nullptr;
        return kNoInterface;
    }

    int32_t CUnknown::NonDelegatingAddRef()
    {
        return ++fReferenceCount;
    }

    int32_t CUnknown::NonDelegatingRelease()
    {
        // The count is kept in a local because the member is gone after the delete, and only the
        // call that reaches 0 deletes.
        const auto count = --fReferenceCount;

        if (count == 0)
            delete this;

        return count;
    }

    int32_t CUnknown::GetLiveObjectCount() noexcept
    {
        return liveObjectCount.load();
    }

    int32_t CUnknown::QueryAmong (const InterfaceId& id, void** out, std::initializer_list<InterfaceEntry> entries)
    {
        if (out == nullptr)
            return kNullPointer;

        for (const auto& entry : entries)
            if (IsEqualId (id, entry.id))
                return GetInterface (entry.face, out);

        // The qualified call bypasses virtual dispatch; an override that calls QueryAmong would
        // otherwise be entered again without end.
        return CUnknown::NonDelegatingQueryInterface (id, out);
    }
}
