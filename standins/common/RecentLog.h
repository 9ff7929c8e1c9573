#pragma once

#include <cstddef>
#include <deque>
#include <utility>
#include <vector>

//==============================================================================
/** A stand-in's record of what it was asked, keeping only the newest entries.

    A host that stays up creates and deletes thousands of instances, each of which
    several stand-ins log; a record of every call would grow with each of them.
    Tests read what happened since a Reset or a Clear, far less than this keeps.
    The stand-in's own lock guards it.
*/
template <typename Entry, std::size_t Capacity = 1024>
class RecentLog
{
public:
    /** The most entries kept; each entry past it drops the oldest. */
    static constexpr std::size_t kCapacity = Capacity;

    void Add (Entry entry)
    {
        if (fEntries.size() == kCapacity)
            fEntries.pop_front();

        fEntries.push_back (std::move (entry));
    }

    /** The entries kept, oldest first. */
    std::vector<Entry> GetEntries() const   { return { fEntries.begin(), fEntries.end() }; }

    void Clear()                            { fEntries.clear(); }

private:
    std::deque<Entry> fEntries;
};
