#include "platform/c_numbers.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <QtGlobal>

namespace pelko {

QByteArray formatLf(double v)
{
    // Same text as printf("%lf") in the "C" locale, whatever the user's locale is.
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 6);
    return QByteArray(buf, int(res.ptr - buf));
}

QString format15g(double v)
{
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
    return QString::fromLatin1(buf, int(res.ptr - buf));
}

namespace {

// What atof gives for a number too large or too small for a double: HUGE_VAL
// when its magnitude is at least 10, 0.0 when it is below 1 (an underflow).
double outOfRangeValue(const char *p, const char *end)
{
    qint64 order = 0; // decimal exponent of the first non-zero digit
    bool seen = false, point = false;
    qint64 digitsBefore = 0, zerosAfter = 0;
    for (; p < end && (std::isdigit((unsigned char)*p) || *p == '.'); ++p) {
        if (*p == '.') {
            point = true;
        } else if (!point) {
            if (seen || *p != '0') {
                seen = true;
                ++digitsBefore;
            }
        } else if (!seen) {
            if (*p == '0')
                ++zerosAfter;
            else
                seen = true;
        }
    }
    order = digitsBefore > 0 ? digitsBefore - 1 : -(zerosAfter + 1);
    qint64 exponent = 0;
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        const bool down = p < end && *p == '-';
        if (p < end && (*p == '+' || *p == '-'))
            ++p;
        for (; p < end && std::isdigit((unsigned char)*p); ++p)
            exponent = qMin<qint64>(exponent * 10 + (*p - '0'), qint64(1) << 40);
        if (down)
            exponent = -exponent;
    }
    return order + exponent > 0 ? HUGE_VAL : 0.0;
}

} // namespace

double parseRate(const QByteArray &text)
{
    // atof: leading blanks, an optional sign, then the longest number; 0.0 if none.
    const char *p = text.constData();
    const char *end = p + text.size();
    while (p < end && std::isspace((unsigned char)*p))
        ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    double v = 0.0;
    const auto res = std::from_chars(p, end, v, std::chars_format::general);
    if (res.ec == std::errc::result_out_of_range)
        v = outOfRangeValue(p, res.ptr); // from_chars leaves v alone then
    else if (res.ec != std::errc())
        return 0.0;
    return negative ? -v : v;
}

} // namespace pelko
