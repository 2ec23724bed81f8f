#pragma once
// The drill state the main view owns: the records and the Set.dat settings of the
// user (plain values of platform/record_values.h), the user name, the drill arrays
// and counters. Plain data, so the rules can be tested without a window.
#include "drill/romaji_drill.h"
#include "platform/drill_types.h"
#include "platform/record_values.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>

namespace pelko {

struct PelkoState : RecordSet, SetValues
{
    QString m_UserNameStr;
    DrillBytes m_Input{};
    DrillBytes m_Display{};
    DrillBytes m_Question{};
    int m_PlayFlug = 0;
    int m_AlwaysFlug = 0;
    int m_WeakKeysFlug = 0; // 苦手キー練習: kept in the profile only, never in Set.dat
    int m_InputPos = 0;
    int m_TimeLimit = 60;
    int m_ElapsedTime = 0;
    int m_HitCount = 0;
    int m_MissCount = 0;
    std::array<int, kDrillLength> m_Melody{};
    double m_HitRate = 0.0;
    QString m_TimeStr = QStringLiteral("ビギナー");
    QString m_TypeStr = QStringLiteral("ノーマル　タイプ");

    // The romaji drill (type 5): the running drill, and what its content comes
    // from (kept in the profile): words instead of syllables, the user's text and
    // where the next drill of it begins.
    romaji::RomajiDrill m_Romaji;
    int m_WordFlug = 0;
    QString m_TextPath;
    QString m_TextKana; // the parsed text; empty: none loaded
    int m_TextOffset = 0;

    // Every keystroke of the running (or last) drill, for the history.
};

// Sets m_TypeStr from m_TypeFlug and m_TimeStr, m_TimeLimit from m_TimeFlug.
void deriveCaptions(PelkoState &s);
QString typeCaption(int type);  // "ノーマル　タイプ" ... (type 1 for anything out of range)
QString timeCaption(int level); // "ビギナー" ...
int timeLimitOf(int level);     // 60, 40, 20, 0

// "指走り！２---" + user + "---" + type caption + "---" + time caption.
QString documentTitle(const PelkoState &s);

// Clears the arrays and counters of the drill, the romaji drill and the keystrokes
// (not the melody, settings, records or the romaji content).
void resetDrill(PelkoState &s);

} // namespace pelko
