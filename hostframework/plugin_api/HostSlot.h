#pragma once

#include <cstdint>

//==============================================================================
/** The width of the words that the older interface exchanges with the host engine.

    The interface was laid out for a 32-bit host, where every word was 32 bits wide.
    On this 64-bit build the rule is:
    - a word that holds, or may hold, a pointer (an object, a routine, a buffer, a
      connection handle, an id that may be an object's address, a word of a message)
      is a HostSlot: pointer-sized, at the same slot number as before;
    - a record whose byte layout the host fixes (the stream format, the connection
      record) keeps its 32-bit fields, and says so with a static_assert.
*/
using HostSlot = intptr_t;

static_assert (sizeof (HostSlot) == sizeof (void*), "a slot holds a pointer");

/** A pointer as the slot that carries it. */
template <typename Object>
HostSlot ToHostSlot (Object* object) noexcept
{
    return reinterpret_cast<HostSlot> (object);
}

/** A routine as the slot that carries it. */
template <typename Result, typename... Arguments>
HostSlot ToHostSlot (Result (*routine) (Arguments...)) noexcept
{
    return reinterpret_cast<HostSlot> (routine);
}
