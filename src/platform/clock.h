#pragma once
// The one place the program reads the calendar time, and the classic C runtime
// pseudo-random sequence seeded from it. Tests fix the time.
#include <cstdint>
#include <functional>

namespace pelko {

class Clock
{
public:
    // Calendar time in whole seconds (like time(nullptr)).
    static std::int64_t nowSeconds();
    // Replace the time source; an empty function restores the system clock.
    static void setSourceForTesting(std::function<std::int64_t()> source);
};

// The MSVC runtime's rand(): state = state * 214013 + 2531011, value = (state >> 16) & 0x7FFF.
class CRand
{
public:
    explicit CRand(std::uint32_t seed = 1) : m_State(seed) {}
    void srand(std::uint32_t seed) { m_State = seed; }
    int rand()
    {
        m_State = m_State * 214013u + 2531011u;
        return int((m_State >> 16) & 0x7FFF);
    }
    // floor(r * n / 32768) for a fresh r: an index below n.
    int index(int n) { return int((std::int64_t(rand()) * n) / 32768); }

private:
    std::uint32_t m_State;
};

} // namespace pelko
