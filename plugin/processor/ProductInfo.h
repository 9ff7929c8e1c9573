#pragma once

//==============================================================================
/** The product's name as hosts, windows and per-user files show it. */
inline constexpr const char* productName = "Tenvaro Dither";

/** The maker's name, which leads the product name. */
inline constexpr const char* makerName = "Tenvaro";

/** The product's four-character code, 'TDTR'. */
inline constexpr unsigned int productCode = 0x54445452;
