#pragma once

#include <array>
#include <string>

namespace ControlTestSupport
{
    /** A text buffer whose bytes start as '#', so that writes past the text show. */
    struct Canvas
    {
        Canvas() { bytes.fill ('#'); }

        char* data() { return bytes.data(); }
        std::string text() const { return std::string (bytes.data()); }
        std::string raw() const { return std::string (bytes.data(), bytes.size()); }

        std::array<char, 300> bytes;
    };
}
