#include "platform/c_numbers.h"

#include <cctype>
#include <charconv>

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
    if (res.ec != std::errc() && res.ec != std::errc::result_out_of_range)
        return 0.0;
    return negative ? -v : v;
}

} // namespace pelko
