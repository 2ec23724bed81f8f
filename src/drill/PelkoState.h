#pragma once
// The drill state the main view owns: settings flags, the user name, the drill
// arrays and counters, and the best and past records of the four drill types.
// Plain data, so the rules and the record files can be tested without a window.
#include <QByteArray>
#include <QList>
#include <QString>
#include <array>

namespace pelko {

constexpr int kDrillLength = 100;
using DrillBytes = std::array<unsigned char, kDrillLength>;
using RecordList = QList<QByteArray>; // "%lf" texts of hits per second, oldest first

struct PelkoState
{
    RecordList m_RndLog;
    RecordList m_WordLog;
    RecordList m_KanaLog;
    RecordList m_SuujiLog;
    QByteArray m_BestRndStr = "0.0";
    QByteArray m_BestWordStr = "0.0";
    QByteArray m_BestSuujiStr = "0.0";
    QByteArray m_BestKanaStr = "0.0";
    QString m_UserNameStr;
    double m_BestRnd = 0.0;
    double m_BestWord = 0.0;
    double m_BestSuuji = 0.0;
    double m_BestKana = 0.0;
    DrillBytes m_Input{};
    DrillBytes m_Display{};
    DrillBytes m_Question{};
    int m_PlayFlug = 0;
    int m_TimeFlug = 1;
    int m_TypeFlug = 1;
    int m_KeyBoardDlgFlug = 1;
    int m_SetDlgFlug = 1;
    int m_BGMFlug = 1;
    int m_ModeFlug = 0;
    int m_AlwaysFlug = 0;
    int m_InputPos = 0;
    int m_TimeLimit = 60;
    int m_ElapsedTime = 0;
    int m_HitCount = 0;
    int m_MissCount = 0;
    int m_MaxLogSize = 20;
    std::array<int, kDrillLength> m_Melody{};
    double m_HitRate = 0.0;
    QString m_TimeStr = QStringLiteral("ビギナー");
    QString m_TypeStr = QStringLiteral("ノーマル　タイプ");

    // The records of a drill type 1..4 (nullptr outside that range).
    RecordList *pastList(int type);
    QByteArray *bestStr(int type);
    double *best(int type);
};

// Sets m_TypeStr from m_TypeFlug and m_TimeStr, m_TimeLimit from m_TimeFlug.
void deriveCaptions(PelkoState &s);
QString typeCaption(int type);  // "ノーマル　タイプ" ... (type 1 for anything out of range)
QString timeCaption(int level); // "ビギナー" ...
int timeLimitOf(int level);     // 60, 40, 20, 0

// "指走り！２---" + user + "---" + type caption + "---" + time caption.
QString documentTitle(const PelkoState &s);

// Clears the arrays and counters of the drill (not the melody, settings or records).
void resetDrill(PelkoState &s);

// The log file name of a type: "RndDetail.dat" ... (empty outside 1..4).
QString logFileName(int type);

} // namespace pelko
