#pragma once

#include "abi/EngineStatus.h"
#include "util/CEngineError.h"

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <new>
#include <type_traits>
#include <vector>

//==============================================================================
/** A growable array of object pointers with 1-based, checked access.

    It owns nothing by itself: the elements are deleted only by DeleteAll, which an
    owner (an instance and its controls, for example) calls from its destructor.
    Not copyable, because two arrays would then claim the same elements.
*/
template <typename Element>
class PtrArray
{
public:
    PtrArray() = default;
    PtrArray (const PtrArray&) = delete;
    PtrArray& operator= (const PtrArray&) = delete;

    /** Empties the array without deleting the elements. */
    void Init() noexcept { std::vector<Element*>().swap (fItems); }

    /** Appends `element`; a null element, or no memory for it, throws kStatus_NullPointer. */
    void Add (Element* element)
    {
        if (element == nullptr)
            throw CEngineError (kStatus_NullPointer);

        try
        {
            fItems.push_back (element);
        }
        catch (const std::bad_alloc&)
        {
            throw CEngineError (kStatus_NullPointer);
        }
    }

    /** Takes the first occurrence of `element` out of the array, keeping the order of
        the rest, without deleting it; false when it is not there.
    */
    bool Remove (const Element* element) noexcept
    {
        for (auto item = fItems.begin(); item != fItems.end(); ++item)
        {
            if (*item == element)
            {
                fItems.erase (item);
                return true;
            }
        }

        return false;
    }

    int32_t Count() const noexcept { return static_cast<int32_t> (fItems.size()); }

    bool IsValidIndex (int32_t index) const noexcept { return index >= 1 && index <= Count(); }

    /** Throws kStatus_IndexOutOfRange unless 1 <= index <= Count(). */
    void CheckIndex (int32_t index) const
    {
        if (! IsValidIndex (index))
            throw CEngineError (kStatus_IndexOutOfRange);
    }

    /** The element at a 1-based index; an index outside 1..Count() throws kStatus_IndexOutOfRange. */
    Element* At (int32_t index) const
    {
        CheckIndex (index);
        return fItems[static_cast<std::size_t> (index - 1)];
    }

    /** The address of the element at a 0-based position; the caller has checked it. */
    Element** Slot (std::size_t position) noexcept
    {
        assert (position < fItems.size());
        return fItems.data() + position;
    }

    /** Deletes every non-null element in order, then frees the storage.

        The storage is freed even when a destructor throws; the remaining elements are
        still deleted and the first exception is passed on.
    */
    void DeleteAll()
    {
        static_assert (std::has_virtual_destructor<Element>::value,
                       "elements are deleted through their virtual destructor");

        std::vector<Element*> items;
        items.swap (fItems);
        std::exception_ptr firstFailure;

        for (auto* item : items)
        {
            try
            {
                delete item;
            }
            catch (...)
            {
                if (firstFailure == nullptr)
                    firstFailure = std::current_exception();
            }
        }

        if (firstFailure != nullptr)
            std::rethrow_exception (firstFailure);
    }

    /** Frees the storage without deleting the elements. */
    void Reset() noexcept { Init(); }

    auto begin() const noexcept { return fItems.begin(); }
    auto end() const noexcept   { return fItems.end(); }

private:
    std::vector<Element*> fItems;
};
