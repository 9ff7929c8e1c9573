#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

/** The bytes of a resource made of 16-bit numbers, most significant byte first,
    as the plug-in's resource file holds them.
*/
inline std::vector<uint8_t> BigEndian16 (std::initializer_list<int> numbers)
{
    std::vector<uint8_t> bytes;

    for (const auto number : numbers)
    {
        bytes.push_back (static_cast<uint8_t> (static_cast<uint16_t> (number) >> 8));
        bytes.push_back (static_cast<uint8_t> (number));
    }

    return bytes;
}
