#include "drill/live_status.h"

#include <QCoreApplication>

#include <cmath>

namespace pelko {

namespace {

// A template's literal pieces and the %1..%3 after each, in the template's order.
LiveStatusWords::Pieces pieces(const QString &words)
{
    LiveStatusWords::Pieces out;
    QString text;
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (words[i] == u'%' && i + 1 < words.size() && words[i + 1] >= u'1' && words[i + 1] <= u'3') {
            out.append({text, words[i + 1].unicode() - u'1'});
            text.clear();
            ++i;
        } else {
            text += words[i];
        }
    }
    out.append({text, -1});
    return out;
}

// The digits of n >= 0 appended to out, at least `width` of them (zeros first).
void appendNumber(QString &out, qint64 n, int width = 1)
{
    char16_t digits[20];
    int k = 0;
    do {
        digits[k++] = char16_t(u'0' + n % 10);
        n /= 10;
    } while (n > 0 || k < width);
    while (k > 0)
        out += QChar(digits[--k]);
}

// fixedDecimal's text appended to out: the line is written into one string, a
// key's figures without a string of their own each.
void appendFixed(QString &out, qint64 num, qint64 den, int decimals)
{
    qint64 scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    qint64 q = num * scale / den;
    const qint64 twiceRem = 2 * (num * scale % den);
    // Away from a half the exact fraction and the double round alike; at an
    // exact half the double may lie just below it (1.005 is 1.00499...), and
    // Qt rounds what the double holds.
    if (twiceRem > den)
        ++q;
    else if (twiceRem == den && std::fma(double(num) / double(den), double(den), -double(num)) >= 0)
        ++q;
    appendNumber(out, q / scale);
    if (decimals == 0)
        return;
    out += u'.';
    appendNumber(out, q % scale, decimals);
}

} // namespace

LiveStatusWords liveStatusWords()
{
    // The context is the namespace's name: the one lupdate gives these tr() calls.
    auto tr = [](const char *s) { return QCoreApplication::translate("pelko", s); };
    LiveStatusWords w;
    w.left = pieces(tr("残り %1 秒"));
    w.elapsed = pieces(tr("経過 %1 秒"));
    w.hitsPerSecond = tr(" 発／秒");
    w.keysPerSecond = tr(" 打／秒");
    w.noAccuracy = tr("―");
    w.line = pieces(tr("%1　　%2　　正確さ %3"));
    return w;
}

QString fixedDecimal(qint64 num, qint64 den, int decimals)
{
    QString out;
    appendFixed(out, num, den, decimals);
    return out;
}

QString liveStatusText(const LiveFigures &f, const LiveStatusWords &words)
{
    QString out;
    out.reserve(64);
    const int keys = f.hits + f.misses;
    for (const auto &[text, figure] : words.line) {
        out += text;
        if (figure == 0) {
            // The seconds left, or gone in 練習.
            const int seconds = f.timeLimit > 0 ? qMax(0, f.timeLimit - f.elapsedSeconds) : f.elapsedSeconds;
            for (const auto &[piece, secondsFigure] : f.timeLimit > 0 ? words.left : words.elapsed) {
                out += piece;
                if (secondsFigure == 0)
                    appendNumber(out, seconds);
            }
        } else if (figure == 1) {
            // hitRate(): hits over the whole seconds gone, at least one.
            appendFixed(out, f.hits, qMax(1, f.elapsedSeconds), 2);
            out += f.keystrokes ? words.keysPerSecond : words.hitsPerSecond;
        } else if (figure == 2) {
            if (keys > 0) {
                appendFixed(out, qint64(100) * f.hits, keys, 1);
                out += QStringLiteral(" %");
            } else {
                out += words.noAccuracy;
            }
        }
    }
    return out;
}

QString liveStatusText(const LiveFigures &f) { return liveStatusText(f, liveStatusWords()); }

} // namespace pelko
