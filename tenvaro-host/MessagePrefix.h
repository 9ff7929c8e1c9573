#pragma once

/** How every message of the command-line host to its user begins. */
inline constexpr const char* messagePrefix = "tenvaro-host: ";
