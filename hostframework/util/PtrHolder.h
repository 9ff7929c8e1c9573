#pragma once

//==============================================================================
/** Holds one pointer that a caller may take back.

    It owns nothing: whoever takes the pointer with Release is responsible for it.
*/
template <typename Object>
class PtrHolder
{
public:
    PtrHolder() = default;
    explicit PtrHolder (Object* object) noexcept : fObject (object) {}

    void Make (Object* object) noexcept { fObject = object; }
    Object* Get() const noexcept { return fObject; }

    /** Answers the pointer and leaves the holder empty. */
    Object* Release() noexcept
    {
        auto* object = fObject;
        fObject = nullptr;
        return object;
    }

    static Object* Identity (Object* object) noexcept { return object; }

private:
    Object* fObject = nullptr;
};
