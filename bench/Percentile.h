#pragma once

// Percentiles of a benchmark's samples, by nearest rank: the pth percentile
// of n samples is the ⌈p·n⌉th smallest. The 99th percentile of 100 samples
// is then the 99th smallest, not the largest, which a single hiccup of the
// machine sets; the 99th percentile of fewer than 100 samples is the
// largest, as it must be.

#include <algorithm>
#include <cmath>
#include <vector>

// The `p`th quantile (0 < p ≤ 1) of `values`; NaN when there is none.
inline double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return std::nan("");
    std::sort(values.begin(), values.end());
    // Less a hair, so that a rank such as 0.99 · 100 is not taken as the
    // next one up when the product rounds above it.
    const double rank = std::ceil(p * double(values.size()) - 1e-9);
    return values[size_t(std::clamp(rank, 1.0, double(values.size()))) - 1];
}
