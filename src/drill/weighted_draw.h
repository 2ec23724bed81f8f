#pragma once
// A draw among items of integer weights from one 15-bit value of the C runtime
// sequence. With equal weights it picks exactly what CRand::index(n) picks.
#include "platform/clock.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

namespace pelko {

// Running sums of the weights (each weight at least 1).
inline std::vector<std::int64_t> cumulativeWeights(std::span<const int> weights)
{
    std::vector<std::int64_t> out;
    out.reserve(weights.size());
    std::int64_t sum = 0;
    for (int w : weights)
        out.push_back(sum += std::max(w, 1));
    return out;
}

// floor(r * total / 32768) for a fresh r, then the item whose share holds it.
inline int drawWeighted(CRand &r, std::span<const std::int64_t> cumulative)
{
    const std::int64_t t = (std::int64_t(r.rand()) * cumulative.back()) / 32768;
    return int(std::upper_bound(cumulative.begin(), cumulative.end(), t) - cumulative.begin());
}

} // namespace pelko
