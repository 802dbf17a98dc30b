#pragma once

// Two legs of a benchmark compared as a ratio (a leg against its baseline).
// The machine's load drifts over a run, and legs timed one after the other
// would carry that drift into the ratio. Timed in pairs instead, each pair's
// two legs back to back and in alternating order (neither always first),
// a pair's ratio sees one load; the figure is the median of the pairs'
// ratios.

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

struct PairedLegs {
    std::vector<double> base, other, ratios;

    // The median of `values`, which is not empty.
    static double median(std::vector<double> values)
    {
        std::sort(values.begin(), values.end());
        const size_t n = values.size();
        return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    }
    double medianBase() const { return median(base); }
    double medianOther() const { return median(other); }
    double medianRatio() const { return median(ratios); }
    bool empty() const { return ratios.empty(); }

    // One pair: `baseLeg` and `otherLeg` back to back, the base first when
    // `baseFirst`; a pair whose leg failed (no figure) is left out, and false
    // returned.
    bool pair(const std::function<std::optional<double>()>& baseLeg,
              const std::function<std::optional<double>()>& otherLeg, bool baseFirst)
    {
        std::optional<double> b, o;
        if (baseFirst) {
            b = baseLeg();
            o = otherLeg();
        } else {
            o = otherLeg();
            b = baseLeg();
        }
        if (!b || !o || *b <= 0)
            return false;
        base.push_back(*b);
        other.push_back(*o);
        ratios.push_back(*o / *b);
        return true;
    }
};
