#pragma once

#include "plugin_api/CPlugInMessage.h"
#include "plugin_api/CSetStatistic.h"
#include "plugin_api/ListMemory.h"

#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <list>
#include <map>

//==============================================================================
/** A set of object pointers in insertion order, without duplicates, with 1-based
    positional access.

    It never owns its members: destroying or clearing it leaves them alone, except
    through DeleteAll, which an owner calls on purpose. Each live set counts in
    CSetStatistic.
*/
template <typename Element>
class CSet : private CSetStatistic
{
public:
    CSet() = default;
    CSet (const CSet&) = delete;
    CSet& operator= (const CSet&) = delete;

    /** Appends `value` unless it is a member already; answers `value`. */
    Element* Insert (Element* value)
    {
        CallRefusingWithoutMemory ([&]
        {
            if (fIndex.count (value) != 0)
                return;

            fMembers.push_back (value);

            try
            {
                fIndex.emplace (value, std::prev (fMembers.end()));
            }
            catch (...)
            {
                fMembers.pop_back();
                throw;
            }
        });

        return value;
    }

    void Remove (const Element* value)
    {
        const auto found = fIndex.find (value);

        if (found == fIndex.end())
            return;

        fMembers.erase (found->second);
        fIndex.erase (found);
    }

    bool Contains (const Element* value) const { return fIndex.count (value) != 0; }

    /** The member at a 1-based position; null for 0, a negative position or one past the end. */
    Element* At (int32_t position) const
    {
        if (position < 1 || position > Count())
            return nullptr;

        return *std::next (fMembers.begin(), position - 1);
    }

    int32_t Count() const noexcept { return static_cast<int32_t> (fMembers.size()); }

    void Clear() noexcept
    {
        fMembers.clear();
        fIndex.clear();
    }

    /** Adds every member of `other` that is not a member already, in its order. */
    void InsertAll (const CSet& other)
    {
        for (auto* value : other)
            Insert (value);
    }

    /** Becomes a copy of `other`, in its order. */
    void Assign (const CSet& other)
    {
        if (&other == this)
            return;

        Clear();
        InsertAll (other);
    }

    /** Deletes every member through its destructor, then empties the set. */
    void DeleteAll()
    {
        for (auto* member : TakeMembers())
            delete member;
    }

    /** Frees every member with plain deallocation (std::free, no destructor runs),
        then empties the set: for members that are blocks from std::malloc.
    */
    void FreeAll() noexcept
    {
        for (auto* member : TakeMembers())
            std::free (member);
    }

    /** Writes the member count, then the members in order. */
    void AppendToMessage (CPlugInMessage& message) const
    {
        message.AppendLong (Count());

        for (auto* value : fMembers)
            message.AppendPointer (value);
    }

    auto begin() const noexcept { return fMembers.begin(); }
    auto end() const noexcept   { return fMembers.end(); }

private:
    /** Empties the set and answers what it held, so that a member's destructor
        that reaches the set finds it empty.
    */
    std::list<Element*> TakeMembers() noexcept
    {
        std::list<Element*> members;
        members.swap (fMembers);
        fIndex.clear();
        return members;
    }

    std::list<Element*> fMembers;
    std::map<const Element*, typename std::list<Element*>::iterator> fIndex;
};
