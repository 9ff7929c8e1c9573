#pragma once

#include <cstdint>
#include <string>

//==============================================================================
/** Four-character codes as the platform passes them: the first character in the
    most significant byte. Shared by the stand-ins, which stand apart from the
    framework and so cannot use its own helper.
*/
namespace StandInFourCC
{
    constexpr int32_t fromText (const char (&text)[5]) noexcept
    {
        const auto byte = [&text] (int i) { return static_cast<uint32_t> (static_cast<unsigned char> (text[i])); };
        return static_cast<int32_t> ((byte (0) << 24) | (byte (1) << 16) | (byte (2) << 8) | byte (3));
    }

    /** The code's four characters, for the call logs the simulations keep. */
    inline std::string toText (uint32_t code)
    {
        const char text[] = { static_cast<char> (code >> 24), static_cast<char> (code >> 16),
                              static_cast<char> (code >> 8), static_cast<char> (code), 0 };
        return text;
    }
}
