#include "drill/live_status.h"

#include "drill/drill_rules.h"

#include <QCoreApplication>

namespace pelko {

QString liveStatusText(const LiveFigures &f)
{
    // The context is the namespace's name: the one lupdate gives these tr() calls.
    auto tr = [](const char *s) { return QCoreApplication::translate("pelko", s); };
    const QString time = f.timeLimit > 0 ? tr("残り %1 秒").arg(qMax(0, f.timeLimit - f.elapsedSeconds))
                                         : tr("経過 %1 秒").arg(f.elapsedSeconds);
    const QString rate = QString::number(hitRate(f.hits, f.elapsedSeconds), 'f', 2)
                         + (f.keystrokes ? tr(" 打／秒") : tr(" 発／秒"));
    const int keys = f.hits + f.misses;
    const QString accuracy = keys > 0 ? QString::number(100.0 * f.hits / keys, 'f', 1) + QStringLiteral(" %") : tr("―");
    return tr("%1　　%2　　正確さ %3").arg(time, rate, accuracy);
}

} // namespace pelko
