#include "drill/PelkoState.h"

namespace pelko {

QString typeCaption(int type)
{
    switch (type) {
    case 2: return QStringLiteral("ワープロ　タイプ");
    case 3: return QStringLiteral("かな　タイプ");
    case 4: return QStringLiteral("数字　タイプ");
    case 5: return QStringLiteral("ローマ字　タイプ");
    default: return QStringLiteral("ノーマル　タイプ");
    }
}

QString timeCaption(int level)
{
    switch (level) {
    case 2: return QStringLiteral("アマチュア");
    case 3: return QStringLiteral("プロ");
    case 4: return QStringLiteral("無制限");
    default: return QStringLiteral("ビギナー");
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
    return QStringLiteral("指走り！２---") + s.m_UserNameStr + QStringLiteral("---") + s.m_TypeStr
           + QStringLiteral("---") + s.m_TimeStr;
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
