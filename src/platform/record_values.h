#pragma once
// The plain values the record files hold and the drill state keeps: the past
// records and best records of the five drill types, and the seven settings of
// Set.dat. The drill state is made of them, the record readers and writers take
// and return them; neither sees the other.
#include "platform/drill_types.h"

#include <QByteArray>

namespace pelko {

struct RecordSet
{
    RecordList m_RndLog;
    RecordList m_WordLog;
    RecordList m_KanaLog;
    RecordList m_SuujiLog;
    RecordList m_RomajiLog;
    QByteArray m_BestRndStr = "0.0";
    QByteArray m_BestWordStr = "0.0";
    QByteArray m_BestSuujiStr = "0.0";
    QByteArray m_BestKanaStr = "0.0";
    QByteArray m_BestRomajiStr = "0.0";
    double m_BestRnd = 0.0;
    double m_BestWord = 0.0;
    double m_BestSuuji = 0.0;
    double m_BestKana = 0.0;
    double m_BestRomaji = 0.0;

    // The records of a drill type 1..5 (nullptr outside that range).
    RecordList *pastList(int type);
    QByteArray *bestStr(int type);
    double *best(int type);
    const RecordList *pastList(int type) const { return const_cast<RecordSet *>(this)->pastList(type); }
    const QByteArray *bestStr(int type) const { return const_cast<RecordSet *>(this)->bestStr(type); }
    const double *best(int type) const { return const_cast<RecordSet *>(this)->best(type); }
};

// The values of Set.dat, with the profile's defaults.
struct SetValues
{
    int m_KeyBoardDlgFlug = 1;
    int m_SetDlgFlug = 1;
    int m_TimeFlug = 1;
    int m_TypeFlug = 1;
    int m_BGMFlug = 1;
    int m_ModeFlug = 0;
    int m_MaxLogSize = 20;
};

inline RecordList *RecordSet::pastList(int type)
{
    switch (type) {
    case 1: return &m_RndLog;
    case 2: return &m_WordLog;
    case 3: return &m_KanaLog;
    case 4: return &m_SuujiLog;
    case 5: return &m_RomajiLog;
    }
    return nullptr;
}

inline QByteArray *RecordSet::bestStr(int type)
{
    switch (type) {
    case 1: return &m_BestRndStr;
    case 2: return &m_BestWordStr;
    case 3: return &m_BestKanaStr;
    case 4: return &m_BestSuujiStr;
    case 5: return &m_BestRomajiStr;
    }
    return nullptr;
}

inline double *RecordSet::best(int type)
{
    switch (type) {
    case 1: return &m_BestRnd;
    case 2: return &m_BestWord;
    case 3: return &m_BestKana;
    case 4: return &m_BestSuuji;
    case 5: return &m_BestRomaji;
    }
    return nullptr;
}

} // namespace pelko
