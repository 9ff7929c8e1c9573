#pragma once

#include <cstdint>
#include <random>
#include <vector>

//==============================================================================
/** The engine's arithmetic written out plainly, one sample at a time, with no
    optimisation: what the engine must reproduce to the bit. Valid for inputs
    whose magnitude is below 256 (no saturation happens there).
*/
class ReferenceDither
{
public:
    ReferenceDither (uint32_t seed, int ditherType, int noiseShaping, int bitDepth)
        : random (seed), curve (noiseShaping)
    {
        mask = maskFor (bitDepth);
        setDitherType (ditherType);
    }

    /** Switches the dither type from the next frame on; the random sequence and
        the shaping memory go on.
    */
    void setDitherType (int ditherType)
    {
        dither = ditherType;
        halfStep = ditherType > 0 ? (mask + 1) / 2 : 0;
    }

    /** Switches the curve from the next frame on; the shaping memory goes on. */
    void setNoiseShaping (int noiseShaping)    { curve = noiseShaping; }

    /** While bypassed, frames pass unchanged and nothing is drawn or remembered. */
    void setBypass (bool shouldBypass)         { bypass = shouldBypass; }

    /** Switches the word length from the next frame on, as setDitherType does. */
    void setBitDepth (int bitDepth)
    {
        mask = maskFor (bitDepth);
        setDitherType (dither);
    }

    void process (std::vector<float>& left, std::vector<float>& right)
    {
        for (size_t i = 0; i < left.size(); ++i)
            processFrame (left[i], right[i]);
    }

    void processFrame (float& left, float& right)
    {
        if (bypass)
            return;

        const float scale = 8388608.0f;
        int32_t x0 = (int32_t) ((double) left * (double) scale);
        int32_t x1 = (int32_t) ((double) right * (double) scale);
        int32_t d0 = 0, d1 = 0;

        if (dither == 1)
        {
            const auto b0 = draw(), b1 = draw(), a0 = draw(), a1 = draw();
            d0 = a0 - b0;
            d1 = a1 - b1;
            prevRandom[0] = a0;
            prevRandom[1] = a1;
        }
        else if (dither > 1)
        {
            const auto a0 = draw(), a1 = draw();
            d0 = a0 - prevRandom[0];
            d1 = a1 - prevRandom[1];
            prevRandom[0] = a0;
            prevRandom[1] = a1;
        }

        if (const auto* c = coefficients())
        {
            const double y0 = filter (lastError[0], c, history[0]);
            const double y1 = filter (lastError[1], c, history[1]);
            x0 -= (int32_t) y0;
            x1 -= (int32_t) y1;
        }

        const int32_t q0 = (d0 + x0 + halfStep) & ~mask;
        const int32_t q1 = (d1 + x1 + halfStep) & ~mask;
        left = (float) ((double) q0 * (double) (1.0f / scale));
        right = (float) ((double) q1 * (double) (1.0f / scale));
        lastError[0] = q0 - x0;
        lastError[1] = q1 - x1;
    }

private:
    static int32_t maskFor (int bitDepth)    { return bitDepth == 1 ? 255 : bitDepth == 2 ? 15 : 0; }

    int32_t draw()    { return (int32_t) (random() & (uint32_t) mask); }

    int taps() const  { return curve == 1 ? 5 : 9; }

    const double* coefficients() const
    {
        static const double c1[] = { 2.033, -2.165, 1.959, -1.59, 0.6149 };
        static const double c2[] = { 2.847, -4.685, 6.214, -7.184, 6.639, -5.032, 3.263, -1.632, 0.4191 };
        static const double c3[] = { 2.412, -3.37, 3.937, -4.174, 3.353, -2.205, 1.281, -0.569, 0.0847 };
        return curve == 1 ? c1 : curve == 2 ? c2 : curve == 3 ? c3 : nullptr;
    }

    double filter (int32_t error, const double* c, double* h) const
    {
        h[0] = error;
        double y = 0.0;

        for (int i = 0; i < taps(); ++i)
            y = y + c[i] * h[i];

        for (int i = taps() - 1; i >= 1; --i)
            h[i] = h[i - 1];

        return y;
    }

    std::mt19937 random;
    int dither, curve;
    bool bypass = false;
    int32_t mask = 0, halfStep = 0;
    int32_t prevRandom[2] {}, lastError[2] {};
    double history[2][9] {};
};
