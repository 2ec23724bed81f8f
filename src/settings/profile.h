#pragma once
// The user's profile (QSettings "Rindel"/"Pelko"): drill flags, log size, user name
// and the main window's rectangle. The companions' positions are in platform/profile_store.h.
// Section and value names are those the program has always used.
#include "platform/profile_store.h"

#include <QRect>
#include <QString>

namespace pelko {

// The ten values of the sections "フラッグ", "ログサイズ" and "ユーザー名".
struct ProfileValues
{
    int keyBoardDlgFlug = 1;
    int setDlgFlug = 1;
    int timeFlug = 1;
    int typeFlug = 1;
    int bgmFlug = 1;
    int modeFlug = 0;
    int alwaysFlug = 0;
    int weakKeysFlug = 0; // the weak-key mode (0 or 1)
    int maxLogSize = 20;
    QString userName;
    // The romaji drill's content (section "ローマ字"): words instead of syllables,
    // the user's text and where its next drill begins.
    int wordFlug = 0;
    QString textPath;
    int textOffset = 0;
    // The course (section "コース"): the stage its drills practise, 0 when the
    // romaji drill is not a course drill; the spelling shown under each kana
    // ("ローマ字ガイド", on unless turned off) and the one-page result
    // ("結果を１画面で表示", off unless turned on).
    int courseStage = 0;
    int romajiGuideFlug = 1;
    int oneResultFlug = 0;
};

namespace profile {

constexpr int kMaxLogSizeLimit = 1000;

// Reads the ten values with their defaults and repairs (the log size is kept within 0..1000).
ProfileValues load();
void save(const ProfileValues &v);

// Frame rectangle, repaired against the screen size.
QRect loadMainRect(int screenW, int screenH);
void saveMainRect(const QRect &frame);
// Pure repair of a stored frame rectangle (left, top, right, bottom as stored).
QRect repairMainRect(int left, int top, int right, int bottom, int screenW, int screenH);

// Clamp applied to every stored log size.
int clampLogSize(int v);

} // namespace profile
} // namespace pelko
