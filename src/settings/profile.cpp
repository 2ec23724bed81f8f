/*
 * Loads and saves the user's settings and the main window's rectangle through the profile store.
 * Repairs happen on reading: load() and loadMainRect() turn missing or impossible stored values
 * into usable ones, while save() and saveMainRect() write what they are given. Each value's
 * section and name appear once in the reading and once in the writing function, and the two must
 * match or the setting is lost between runs.
 */
#include "settings/profile.h"

#include "drill/romaji_course.h"
#include "platform/drill_types.h"
#include "platform/profile_store.h"

namespace pelko::profile {

namespace {

const QString kFlags = QStringLiteral("フラッグ");
const QString kLogSize = QStringLiteral("ログサイズ");
const QString kUser = QStringLiteral("ユーザー名");
const QString kMain = QStringLiteral("ウィンドウ位置(メイン)");
const QString kRomaji = QStringLiteral("ローマ字");
const QString kCourse = QStringLiteral("コース");

// A value outside lo..hi is replaced by `repaired`, not moved to the nearest bound: a stored time
// level of 9 becomes 1, not 4.
int inRange(int v, int lo, int hi, int repaired) { return (v < lo || v > hi) ? repaired : v; }

} // namespace

// Unlike inRange this keeps the nearest bound: 5000 becomes 1000 and -3 becomes 0.
int clampLogSize(int v) { return qBound(0, v, kMaxLogSizeLimit); }

ProfileValues load()
{
    ProfileValues p;
    p.keyBoardDlgFlug = inRange(readInt(kFlags, QStringLiteral("m_KeyBoardDlgFlug"), 1), 0, 1, 1);
    p.setDlgFlug = inRange(readInt(kFlags, QStringLiteral("m_SetDlgFlug"), 1), 0, 1, 1);
    p.timeFlug = inRange(readInt(kFlags, QStringLiteral("m_TimeFlug"), 1), 1, 4, 1);
    p.typeFlug = inRange(readInt(kFlags, QStringLiteral("m_TypeFlug"), 1), 1, kDrillTypes, 1);
    p.bgmFlug = inRange(readInt(kFlags, QStringLiteral("m_BGMFlug"), 1), 0, 1, 1);
    p.modeFlug = inRange(readInt(kFlags, QStringLiteral("m_ModeFlug"), 0), 0, 1, 0);
    // Taken as stored, without a range repair.
    p.alwaysFlug = readInt(kFlags, QStringLiteral("m_AlwaysFlug"), 0);
    p.weakKeysFlug = inRange(readInt(kFlags, QStringLiteral("m_WeakKeysFlug"), 0), 0, 1, 0);
    p.maxLogSize = clampLogSize(readInt(kLogSize, QStringLiteral("m_MaxLogSize"), 20));
    p.userName = store().value(kUser + QStringLiteral("/m_UserNameStr"), QString()).toString();
    p.wordFlug = inRange(readInt(kRomaji, QStringLiteral("m_WordFlug"), 0), 0, 1, 0);
    p.textPath = store().value(kRomaji + QStringLiteral("/m_TextPath"), QString()).toString();
    // Only a negative offset is repaired; the length of the text is not known here.
    p.textOffset = qMax(0, readInt(kRomaji, QStringLiteral("m_TextOffset"), 0));
    // The upper bound follows the stages that exist, so a stored stage beyond the last one falls
    // back to 0, no course drill.
    p.courseStage = inRange(readInt(kCourse, QStringLiteral("m_CourseStage"), 0), 0, course::stageCount(), 0);
    p.romajiGuideFlug = inRange(readInt(kCourse, QStringLiteral("m_RomajiGuideFlug"), 1), 0, 1, 1);
    p.oneResultFlug = inRange(readInt(kCourse, QStringLiteral("m_OneResultFlug"), 0), 0, 1, 0);
    return p;
}

void save(const ProfileValues &p)
{
    writeInt(kFlags, QStringLiteral("m_KeyBoardDlgFlug"), p.keyBoardDlgFlug);
    writeInt(kFlags, QStringLiteral("m_SetDlgFlug"), p.setDlgFlug);
    writeInt(kFlags, QStringLiteral("m_TimeFlug"), p.timeFlug);
    writeInt(kFlags, QStringLiteral("m_TypeFlug"), p.typeFlug);
    writeInt(kFlags, QStringLiteral("m_BGMFlug"), p.bgmFlug);
    writeInt(kFlags, QStringLiteral("m_ModeFlug"), p.modeFlug);
    writeInt(kFlags, QStringLiteral("m_AlwaysFlug"), p.alwaysFlug);
    writeInt(kFlags, QStringLiteral("m_WeakKeysFlug"), p.weakKeysFlug);
    writeInt(kLogSize, QStringLiteral("m_MaxLogSize"), p.maxLogSize);
    store().setValue(kUser + QStringLiteral("/m_UserNameStr"), p.userName);
    writeInt(kRomaji, QStringLiteral("m_WordFlug"), p.wordFlug);
    store().setValue(kRomaji + QStringLiteral("/m_TextPath"), p.textPath);
    writeInt(kRomaji, QStringLiteral("m_TextOffset"), p.textOffset);
    writeInt(kCourse, QStringLiteral("m_CourseStage"), p.courseStage);
    writeInt(kCourse, QStringLiteral("m_RomajiGuideFlug"), p.romajiGuideFlug);
    writeInt(kCourse, QStringLiteral("m_OneResultFlug"), p.oneResultFlug);
    // Asks the store to write the pending changes out now rather than at some later time.
    store().sync();
}

// Each edge is repaired by itself, so a frame partly off the screen is cut, not shifted. On a
// screen 1920 wide, left -50 and right 350 give 0..350, and left 1800 and right 2300 give
// 1800..1920.
QRect repairMainRect(int left, int top, int right, int bottom, int sw, int sh)
{
    // Differences in 64 bits: any stored int, INT_MIN included, is repaired
    // without overflow. The repaired corners lie within the screen.
    if (left < 0 || left > sw)
        left = 0;
    if (top < 0 || top > sh)
        top = 0;
    if (bottom > sh)
        bottom = sh;
    if (right > sw)
        right = sw;
    // Edges that are swapped or meet leave no width, and that axis alone is reset: left 500 and
    // right 300 become 0 and 400.
    if (qint64(right) - left < 1) {
        left = 0;
        right = 400;
    }
    if (qint64(bottom) - top < 1) {
        top = 0;
        bottom = 400;
    }
    return QRect(left, top, right - left, bottom - top);
}

QRect loadMainRect(int sw, int sh)
{
    const int left = readInt(kMain, QStringLiteral("left"), 0);
    const int top = readInt(kMain, QStringLiteral("top"), 0);
    const int bottom = readInt(kMain, QStringLiteral("bottom"), 500);
    const int right = readInt(kMain, QStringLiteral("right"), 400);
    return repairMainRect(left, top, right, bottom, sw, sh);
}

void saveMainRect(const QRect &r)
{
    writeInt(kMain, QStringLiteral("left"), r.left());
    writeInt(kMain, QStringLiteral("top"), r.top());
    // The stored bottom and right are top plus height and left plus width. QRect::bottom() and
    // right() are one less, and using them would shrink the window by a pixel with each save and
    // load: left 10 and width 400 store 410, which loads as 400 again.
    writeInt(kMain, QStringLiteral("bottom"), r.top() + r.height());
    writeInt(kMain, QStringLiteral("right"), r.left() + r.width());
    store().sync();
}

} // namespace pelko::profile
