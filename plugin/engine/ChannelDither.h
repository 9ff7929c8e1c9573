#pragma once

#include <cstdint>

#include <cstring>

#include <smmintrin.h>

//==============================================================================
/** One channel's dither values for a chunk of frames, in the form they are
    drawn in.

    TPDF's value for frame f is (added[f] & bits) - (subtracted[f] & bits),
    taken straight from the generator's outputs (their low bytes); HP TPDF's differences are taken
    beforehand, because each needs the frame before. The template argument is
    the dither type: 0 off, 1 TPDF, 2 HP TPDF.
*/
struct ChannelDither
{
    const uint8_t* added = nullptr;
    const uint8_t* subtracted = nullptr;
    const int32_t* differences = nullptr;
    uint32_t bits = 0;

    /** The same values from frame f on. */
    ChannelDither from (int f) const noexcept
    {
        const auto advanced = [f] (auto* values) { return values != nullptr ? values + f : nullptr; };
        return { advanced (added), advanced (subtracted), advanced (differences), bits };
    }

    /** The dither value of frame f. */
    template <int dither>
    int32_t at (int f) const noexcept
    {
        if constexpr (dither == 1)
            return static_cast<int32_t> (added[f] & bits) - static_cast<int32_t> (subtracted[f] & bits);
        else if constexpr (dither == 2)
            return differences[f];
        else
            return 0;
    }

    /** The dither values of frames [f, f + 4). */
    template <int dither>
    __m128i fourFrames (int f) const noexcept
    {
        if constexpr (dither == 1)
        {
            const auto mask = _mm_set1_epi32 (static_cast<int32_t> (bits));
            const auto a = _mm_and_si128 (fourBytes (added + f), mask);
            const auto b = _mm_and_si128 (fourBytes (subtracted + f), mask);
            return _mm_sub_epi32 (a, b);
        }
        else if constexpr (dither == 2)
        {
            return _mm_loadu_si128 (reinterpret_cast<const __m128i*> (differences + f));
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
