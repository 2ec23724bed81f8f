/*
 * Reads the system calendar time unless a replacement function is set, which then answers each
 * call until an empty one is set.
 */
#include "platform/clock.h"

#include <ctime>

namespace pelko {

namespace {
std::function<std::int64_t()> &source()
{
    static std::function<std::int64_t()> s;
    return s;
}
} // namespace

std::int64_t Clock::nowSeconds()
{
    if (source())
        return source()();
    return std::int64_t(std::time(nullptr));
}

void Clock::setSourceForTesting(std::function<std::int64_t()> s)
{
    source() = std::move(s);
}

} // namespace pelko
