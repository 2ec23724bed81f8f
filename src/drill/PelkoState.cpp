/*
 * Turns the numeric settings of a PelkoState into captions, a time limit and the document title,
 * and clears the figures of a drill. deriveCaptions stores its results in the state and
 * documentTitle reads those stored strings, so after m_TypeFlug or m_TimeFlug changes,
 * deriveCaptions has to run before the title is built. Settings out of range fall back to the
 * values of type 1 and level 1.
 */
#include "drill/PelkoState.h"

#include "platform/drill_types.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace pelko {

QString typeCaption(int type)
{
    switch (type) {
    case 2: return QCoreApplication::translate("PelkoState", "ワープロ　タイプ");
    case 3: return QCoreApplication::translate("PelkoState", "かな　タイプ");
    case 4: return QCoreApplication::translate("PelkoState", "数字　タイプ");
    case 5: return QCoreApplication::translate("PelkoState", "ローマ字　タイプ");
    default: return QCoreApplication::translate("PelkoState", "ノーマル　タイプ");
    }
}

QString timeCaption(int level)
{
    switch (level) {
    case 2: return QCoreApplication::translate("PelkoState", "アマチュア");
    case 3: return QCoreApplication::translate("PelkoState", "プロ");
    case 4: return QCoreApplication::translate("PelkoState", "無制限");
    default: return QCoreApplication::translate("PelkoState", "ビギナー");
    }
}

int timeLimitOf(int level)
{
    switch (level) {
    case 2: return 40;
    case 3: return 20;
    // 0 means no limit, matching the caption 無制限; it is not a drill of zero seconds.
    case 4: return 0;
    default: return 60;
    }
}

void deriveCaptions(PelkoState &s)
{
    s.m_TypeStr = typeCaption(s.m_TypeFlug);
    s.m_TimeStr = timeCaption(s.m_TimeFlug);
    s.m_TimeLimit = timeLimitOf(s.m_TimeFlug);
}

QString documentTitle(const PelkoState &s)
{
    const QString text = userTextCaption(s);
    // The three-string arg fills all places in one pass, so a user name that contains "%2" stays
    // as typed.
    const QString title = QCoreApplication::translate("PelkoState", "指走り！２---%1---%2---%3")
                              .arg(s.m_UserNameStr, s.m_TypeStr, s.m_TimeStr);
    return text.isEmpty() ? title : title + QStringLiteral("---") + text;
}

QString userTextCaption(const PelkoState &s)
{
    if (s.m_TypeFlug != kRomajiType || s.m_TextKana.isEmpty())
        return QString();
    return QCoreApplication::translate("PelkoState", "%1（%2／%3字）")
        .arg(QFileInfo(s.m_TextPath).fileName())
        .arg(s.m_TextOffset)
        .arg(s.m_TextKana.size());
}

QString skippedLinesText(int lines)
{
    return QCoreApplication::translate("PelkoState", "読みのない漢字の行を %1 行とばしました。").arg(lines);
}

void resetDrill(PelkoState &s)
{
    s.m_HitRate = 0.0;
    s.m_PlayFlug = 0;
    s.m_ElapsedTime = 0;
    s.m_HitCount = 0;
    s.m_MissCount = 0;
}

} // namespace pelko
