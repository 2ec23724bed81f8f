#pragma once
// The state the main view owns beside the running drill: the records and the
// Set.dat settings of the user (plain values of platform/record_values.h), the
// user name, the profile's flags and the figures of the last finished drill.
// Plain data, so the rules can be tested without a window.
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
    int m_PlayFlug = 0;
    int m_AlwaysFlug = 0;
    int m_WeakKeysFlug = 0; // 苦手キー練習: kept in the profile only, never in Set.dat
    int m_TimeLimit = 60;
    int m_ElapsedTime = 0;
    int m_HitCount = 0;
    int m_MissCount = 0;
    std::array<int, kDrillLength> m_Melody{};
    double m_HitRate = 0.0;
    QString m_TimeStr = QStringLiteral("ビギナー");
    QString m_TypeStr = QStringLiteral("ノーマル　タイプ");

    // What the romaji drill (type 5) is made of (kept in the profile): words
    // instead of syllables, the user's text and where the next drill of it begins.
    int m_WordFlug = 0;
    QString m_TextPath;
    QString m_TextKana; // the parsed text; empty: none loaded
    int m_TextOffset = 0;

    // The romaji course (kept in the profile only): the stage the next drill
    // practises (0: not the course), the spelling shown under each kana in
    // romaji drills, and the one-page result at the end of every drill.
    int m_CourseStage = 0;
    int m_RomajiGuideFlug = 1;
    int m_OneResultFlug = 0;
};

// Sets m_TypeStr from m_TypeFlug and m_TimeStr, m_TimeLimit from m_TimeFlug.
void deriveCaptions(PelkoState &s);
QString typeCaption(int type);  // "ノーマル　タイプ" ... (type 1 for anything out of range)
QString timeCaption(int level); // "ビギナー" ...
int timeLimitOf(int level);     // 60, 40, 20, 0

// "指走り！２---" + user + "---" + type caption + "---" + time caption.
QString documentTitle(const PelkoState &s);
// With an own text in the romaji drill, what the caption adds: the file's name and
// how far it has been drilled, "words.txt（12／40字）"; empty otherwise.
QString userTextCaption(const PelkoState &s);
// The note after loading a text: how many lines of kanji without a reading were left out.
QString skippedLinesText(int lines);

// Clears the figures of the drill and its running flag (not the melody,
// settings, records or the romaji content).
void resetDrill(PelkoState &s);

} // namespace pelko
