#include "drill/PelkoState.h"

#include <QCoreApplication>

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
    return QCoreApplication::translate("PelkoState", "指走り！２---%1---%2---%3")
        .arg(s.m_UserNameStr, s.m_TypeStr, s.m_TimeStr);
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
