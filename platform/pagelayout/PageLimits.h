// The largest page picture made anywhere pages are rendered (the conversion library and
// the virtual printer's backend): a larger page is drawn smaller, keeping its aspect
// ratio. Free of Qt, so the backend, which starts as root, loads nothing more for it.
#pragma once

#include <algorithm>
#include <cmath>

namespace pagelimits {

constexpr int kMaxPageSidePx = 8192;
constexpr long long kMaxPagePixels = 40LL * 1000 * 1000;

// The factor (at most 1) that brings width x height pixels within both limits; 1 for
// an empty size.
inline double capFactor(double width, double height)
{
    if (!(width > 0) || !(height > 0))
        return 1.0;
    double factor = 1.0;
    factor = std::min(factor, kMaxPageSidePx / width);
    factor = std::min(factor, kMaxPageSidePx / height);
    factor = std::min(factor, std::sqrt(double(kMaxPagePixels) / (width * height)));
    return factor;
}

} // namespace pagelimits
