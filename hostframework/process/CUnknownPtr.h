#pragma once

#include "abi/IUnknown.h"

#include <utility>

//==============================================================================
namespace DOA
{
    /** Holds one reference to an interface and gives it back when it lets go.

        Copying takes another reference; moving hands the one it holds over.
    */
    template <typename Interface>
    class CUnknownPtr
    {
    public:
        CUnknownPtr() noexcept = default;

        /** Holds `face`, taking a new reference unless `adoptReference` says the
            caller's reference is handed over.
        */
        explicit CUnknownPtr (Interface* face, bool adoptReference = false) noexcept : fFace (face)
        {
            if (fFace != nullptr && ! adoptReference)
                fFace->AddRef();
        }

        CUnknownPtr (const CUnknownPtr& other) noexcept : CUnknownPtr (other.fFace) {}
        CUnknownPtr (CUnknownPtr&& other) noexcept : fFace (std::exchange (other.fFace, nullptr)) {}

        CUnknownPtr& operator= (CUnknownPtr other) noexcept
        {
            std::swap (fFace, other.fFace);
            return *this;
        }

        ~CUnknownPtr() { reset(); }

        /** Asks `source` for the interface `id`, which must name `Interface`, and holds
            the answer; answers the status. IID_IUnknown is refused with kNoInterface:
            its answer is the object's INondelegatingUnknown, which is no `Interface`.
        */
        int32_t Query (IUnknown& source, const InterfaceId& id)
        {
            reset();

            if (IsEqualId (id, IID_IUnknown))
                return kNoInterface;

            void* answer = nullptr;
            const auto status = source.QueryInterface (id, &answer);

            if (status == 0 && answer != nullptr)
                fFace = static_cast<Interface*> (static_cast<IUnknown*> (answer));

            return status;
        }

        void reset() noexcept
        {
            if (auto* face = std::exchange (fFace, nullptr))
                face->Release();
        }

        Interface* get() const noexcept        { return fFace; }
        Interface* operator->() const noexcept { return fFace; }
        Interface& operator*() const noexcept  { return *fFace; }
        explicit operator bool() const noexcept { return fFace != nullptr; }

    private:
        Interface* fFace = nullptr;
    };
}
