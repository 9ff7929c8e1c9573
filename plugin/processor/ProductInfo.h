#pragma once

#include <cstdint>

//==============================================================================
/** The product's name as hosts, windows and per-user files show it. */
inline constexpr const char* productName = "Tenvaro Dither";

/** The product's version, as the about box and the command-line host show it. */
inline constexpr const char* productVersion = "1.0.1";

/** The maker's name, which leads the product name. */
inline constexpr const char* makerName = "Tenvaro";

/** A four-character code as hosts read it: the first character in the most
    significant byte, so 'TDTR' is 0x54445452.
*/
constexpr uint32_t fourCharCode (const char (&text)[5]) noexcept
{
    const auto byte = [&text] (int i) { return static_cast<uint32_t> (static_cast<unsigned char> (text[i])); };
    return (byte (0) << 24) | (byte (1) << 16) | (byte (2) << 8) | byte (3);
}

/** The product's code, which also names the saved state's element. */
inline constexpr uint32_t productCode = fourCharCode ("TDTR");

/** The maker's code, which the host's plug-in group carries. */
inline constexpr uint32_t manufacturerCode = fourCharCode ("TNVR");
