#pragma once

#include <cstdint>

#include <cstring>

#include <smmintrin.h>

//==============================================================================
/** One channel's dither values for a chunk of frames, in the form they are
    drawn in: frame f's value is (added[f] & bits) - (subtracted[f] & bits).

    TPDF takes both bytes straight from the generator's outputs (their low
    bytes). HP TPDF subtracts the frame before's draw, so its two pointers point
    to a line of draws and to a second line holding the same draws one frame
    later, both masked beforehand (its bits are all set). The template argument
    says whether there is any dither at all; without it every value is 0.
*/
struct ChannelDither
{
    const uint8_t* added = nullptr;
    const uint8_t* subtracted = nullptr;
    uint32_t bits = 0;

    /** The same values from frame f on. */
    ChannelDither from (int f) const noexcept
    {
        const auto advanced = [f] (const uint8_t* values) { return values != nullptr ? values + f : nullptr; };
        return { advanced (added), advanced (subtracted), bits };
    }

    /** The dither value of frame f. */
    template <bool dithered>
    int32_t at (int f) const noexcept
    {
        if constexpr (dithered)
            return static_cast<int32_t> (added[f] & bits) - static_cast<int32_t> (subtracted[f] & bits);
        else
            return 0;
    }

    /** The dither values of frames [f, f + 4). */
    template <bool dithered>
    __m128i fourFrames (int f) const noexcept
    {
        if constexpr (dithered)
        {
            const auto mask = _mm_set1_epi32 (static_cast<int32_t> (bits));
            const auto a = _mm_and_si128 (fourBytes (added + f), mask);
            const auto b = _mm_and_si128 (fourBytes (subtracted + f), mask);
            return _mm_sub_epi32 (a, b);
        }
        else
        {
            return _mm_setzero_si128();
        }
    }

private:
    /** Four bytes widened to four 32-bit values. */
    static __m128i fourBytes (const uint8_t* at) noexcept
    {
        int32_t packed;
        std::memcpy (&packed, at, sizeof packed);
        return _mm_cvtepu8_epi32 (_mm_cvtsi32_si128 (packed));
    }
};
