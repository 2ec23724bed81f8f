#include "drill/live_status.h"

#include "drill/drill_rules.h"

#include <QCoreApplication>

namespace pelko {

LiveStatusWords liveStatusWords()
{
    // The context is the namespace's name: the one lupdate gives these tr() calls.
    auto tr = [](const char *s) { return QCoreApplication::translate("pelko", s); };
    return {tr("残り %1 秒"), tr("経過 %1 秒"), tr(" 発／秒"), tr(" 打／秒"), tr("―"), tr("%1　　%2　　正確さ %3")};
}

QString liveStatusText(const LiveFigures &f, const LiveStatusWords &words)
{
    const QString time = f.timeLimit > 0 ? words.left.arg(qMax(0, f.timeLimit - f.elapsedSeconds))
                                         : words.elapsed.arg(f.elapsedSeconds);
    const QString rate = QString::number(hitRate(f.hits, f.elapsedSeconds), 'f', 2)
                         + (f.keystrokes ? words.keysPerSecond : words.hitsPerSecond);
    const int keys = f.hits + f.misses;
    const QString accuracy =
        keys > 0 ? QString::number(100.0 * f.hits / keys, 'f', 1) + QStringLiteral(" %") : words.noAccuracy;
    return words.line.arg(time, rate, accuracy);
}

QString liveStatusText(const LiveFigures &f) { return liveStatusText(f, liveStatusWords()); }

} // namespace pelko
