#include "host_extension/HostFigures.h"
#include "host_extension/HostDrawingSimulation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace
{
    std::string text (const HostExt::Rect& r)
    {
        return std::to_string (r.top) + " " + std::to_string (r.left) + " " + std::to_string (r.bottom) + " " + std::to_string (r.right);
    }

    // Any code other than kWhiteColour gives black. Both colours are static because the caller
    // receives a reference.
    const HostExt::RGBColour& standardColour (int32_t code)
    {
        static constexpr HostExt::RGBColour black { 0, 0, 0 }, white { 0xFFFF, 0xFFFF, 0xFFFF };
        return code == HostExt::kWhiteColour ? white : black;
    }

    std::string colourText (bool fore)
    {
        HostExt::RGBColour c {};

        if (fore)
            HostExt::GetForeColour (&c);
        else
            HostExt::GetBackColour (&c);

        char buffer[16];
        std::snprintf (buffer, sizeof (buffer), "%04x %04x %04x", c.red, c.green, c.blue);
        return buffer;
    }
}

namespace HostExt
{
    void PenNormal()
    {
        HostDrawingSimulation::RecordCall ("PenNormal");
    }

    void PenSize (int16_t width, int16_t height)
    {
        HostDrawingSimulation::RecordCall ("PenSize " + std::to_string (width) + " " + std::to_string (height));
    }

    void FrameRect (const Rect* rect)
    {
        HostDrawingSimulation::RecordCall ("FrameRect " + text (*rect) + " colour " + colourText (true));
    }

    void FrameOval (const Rect* rect)
    {
        HostDrawingSimulation::RecordCall ("FrameOval " + text (*rect) + " colour " + colourText (true));
    }

    void EraseOval (const Rect* rect)
    {
        HostDrawingSimulation::RecordCall ("EraseOval " + text (*rect) + " colour " + colourText (false));
    }

    void PtToAngle (const Rect* rect, Point point, int16_t* angle)
    {
        // Offsets are scaled by half the rectangle's size, so a corner lies at 45 degrees whatever
        // the proportions; the minimum of 1 prevents a division by zero for an empty rectangle.
        const double halfWidth = std::max (1, rect->right - rect->left) / 2.0;
        const double halfHeight = std::max (1, rect->bottom - rect->top) / 2.0;
        const double dx = (point.h - (rect->left + rect->right) / 2.0) / halfWidth;
        const double dy = (point.v - (rect->top + rect->bottom) / 2.0) / halfHeight;
        const double kPi = 3.14159265358979323846;

        if (dx == 0.0 && dy == 0.0)
        {
            *angle = 0;
            return;
        }

        // Angles run clockwise from the top: the middle of the right edge gives 90, and the middle
        // of the left edge gives -90, which the next step wraps to 270.
        const auto degrees = static_cast<int> (std::lround (std::atan2 (dx, -dy) * 180.0 / kPi));
        *angle = static_cast<int16_t> (((degrees % 360) + 360) % 360);
    }

    bool EqualPt (Point a, Point b)
    {
        return a.h == b.h && a.v == b.v;
    }

    void ForeColor (int32_t code)
    {
        SetForeColour (&standardColour (code));
    }

    void BackColor (int32_t code)
    {
        SetBackColour (&standardColour (code));
    }
}
