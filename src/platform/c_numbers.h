#pragma once
// Numbers written and read in the "C" locale, whatever the user's locale is:
// the texts of the record files and of the score sheet.
#include <QByteArray>
#include <QString>

namespace pelko {

// "%lf" and "%.15g" in the C locale.
QByteArray formatLf(double v);
QString format15g(double v);
// atof in the C locale (0.0 for text that is not a number).
double parseRate(const QByteArray &text);

} // namespace pelko
