#pragma once
// The one place that reads and writes the user's profile (QSettings "Rindel"/"Pelko").
// Section and value names are those the program has always used.
#include <QPoint>
#include <QRect>
#include <QString>

namespace pelko {

// The nine values of the sections "フラッグ", "ログサイズ" and "ユーザー名".
struct ProfileValues
{
    int keyBoardDlgFlug = 1;
    int setDlgFlug = 1;
    int timeFlug = 1;
    int typeFlug = 1;
    int bgmFlug = 1;
    int modeFlug = 0;
    int alwaysFlug = 0;
    int maxLogSize = 20;
    QString userName;
};

enum class Companion { KeyBoard, SetDlg };

namespace profile {

constexpr int kMaxLogSizeLimit = 1000;

// Reads the nine values with their defaults and repairs (the log size is kept within 0..1000).
ProfileValues load();
void save(const ProfileValues &v);

// Frame rectangle, repaired against the screen size.
QRect loadMainRect(int screenW, int screenH);
void saveMainRect(const QRect &frame);
// Pure repair of a stored frame rectangle (left, top, right, bottom as stored).
QRect repairMainRect(int left, int top, int right, int bottom, int screenW, int screenH);

// Companion window position, clamped to the screen (a coordinate equal to the size stays).
QPoint loadCompanionPos(Companion which, int screenW, int screenH);
// False while the profile holds no position of the companion yet (a stored 0 counts).
bool hasCompanionPos(Companion which);
void saveCompanionPos(Companion which, const QPoint &topLeft);

// Clamp applied to every stored log size.
int clampLogSize(int v);

} // namespace profile
} // namespace pelko
