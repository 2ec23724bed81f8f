#include "drill/live_status.h"

#include <QCoreApplication>

#include <cmath>
#include <initializer_list>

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

// A template's pieces with its figures set in.
QString filled(const LiveStatusWords::Pieces &pieces, std::initializer_list<const QString *> figures)
{
    QString out;
    for (const auto &[text, figure] : pieces) {
        out += text;
        if (figure >= 0 && figure < qsizetype(figures.size()))
            out += *figures.begin()[figure];
    }
    return out;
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
    QString digits = QString::number(q);
    if (decimals == 0)
        return digits;
    if (digits.size() <= decimals)
        digits.prepend(QString(decimals + 1 - digits.size(), u'0'));
    digits.insert(digits.size() - decimals, u'.');
    return digits;
}

QString liveStatusText(const LiveFigures &f, const LiveStatusWords &words)
{
    const QString seconds = QString::number(f.timeLimit > 0 ? qMax(0, f.timeLimit - f.elapsedSeconds) : f.elapsedSeconds);
    const QString time = filled(f.timeLimit > 0 ? words.left : words.elapsed, {&seconds});
    // hitRate(): hits over the whole seconds gone, at least one.
    const QString rate = fixedDecimal(f.hits, qMax(1, f.elapsedSeconds), 2)
                         + (f.keystrokes ? words.keysPerSecond : words.hitsPerSecond);
    const int keys = f.hits + f.misses;
    const QString accuracy =
        keys > 0 ? fixedDecimal(qint64(100) * f.hits, keys, 1) + QStringLiteral(" %") : words.noAccuracy;
    return filled(words.line, {&time, &rate, &accuracy});
}

QString liveStatusText(const LiveFigures &f) { return liveStatusText(f, liveStatusWords()); }

} // namespace pelko
