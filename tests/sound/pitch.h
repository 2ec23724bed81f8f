#pragma once
// Pitch and level of rendered or captured audio, for checking which notes sound.
#include <cmath>
#include <vector>

namespace soundtest {

inline double rms(const float *x, int n)
{
    double sum = 0;
    for (int i = 0; i < n; ++i)
        sum += double(x[i]) * x[i];
    return n > 0 ? std::sqrt(sum / n) : 0.0;
}

// Fundamental frequency of a steady tone (YIN: cumulative mean normalised
// difference, first dip under the threshold, parabolic refinement). 0 when the
// signal has no period between minHz and maxHz.
inline double estimatePitch(const float *x, int n, double rate, double minHz = 80, double maxHz = 1200)
{
    const int maxLag = int(rate / minHz) + 1;
    const int minLag = int(rate / maxHz);
    const int window = n - maxLag - 1;
    if (window < maxLag)
        return 0;
    std::vector<double> diff(size_t(maxLag) + 2, 0.0);
    for (int tau = 1; tau <= maxLag + 1; ++tau) {
        double sum = 0;
        for (int j = 0; j < window; ++j) {
            const double delta = double(x[j]) - x[j + tau];
            sum += delta * delta;
        }
        diff[size_t(tau)] = sum;
    }
    std::vector<double> norm(diff.size(), 1.0);
    double running = 0;
    for (size_t tau = 1; tau < diff.size(); ++tau) {
        running += diff[tau];
        norm[tau] = running > 0 ? diff[tau] * double(tau) / running : 1.0;
    }
    int best = -1;
    for (int tau = std::max(minLag, 2); tau <= maxLag; ++tau) {
        if (norm[size_t(tau)] < 0.15) {
            while (tau + 1 <= maxLag && norm[size_t(tau) + 1] < norm[size_t(tau)])
                ++tau;
            best = tau;
            break;
        }
    }
    if (best < 0)
        return 0;
    const double a = norm[size_t(best) - 1], b = norm[size_t(best)], c = norm[size_t(best) + 1];
    const double denom = a - 2 * b + c;
    const double shift = denom != 0 ? 0.5 * (a - c) / denom : 0.0;
    return rate / (best + shift);
}

// Equal temperament, A4 = 440 Hz.
inline double keyFrequency(int key) { return 440.0 * std::pow(2.0, (key - 69) / 12.0); }

} // namespace soundtest
