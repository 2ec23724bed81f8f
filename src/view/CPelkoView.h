#pragma once
// The main view: owner of the settings and records (PelkoState), the running
// drill (drill/running_drill.h, made by a source of drill/drill_sources.h), the
// drill grid, the clock and the progress bar. It announces what changed with signals (a drill started
// or stopped, the key the guide shows, the flags, the guide's board); the frame
// connects the companions to them. Its operations live in this folder: drawing
// (view_drawing.cpp), the end of a drill (view_finish.cpp), menu commands (view_commands.cpp), record files
// (view_records.cpp), the score sheet (view_reports.cpp) and the drill history
// with its statistics window and the weak-key mode (view_history.cpp).
#include "drill/PelkoState.h"
#include "platform/user_lock.h"

#include "drill/drill_rules.h"
#include "drill/running_drill.h"
#include "drill/romaji_course.h"
#include "history/course_progress.h"

#include <QBasicTimer>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

namespace pelko::history { struct KeystrokeRow; struct KeyStat; }
class QAction;
class QImage;
class QProgressBar;
class CMidiSound;
class CPelkoDoc;
struct CPelkoViewGridCache;
struct CPelkoViewStatusLayout;
struct CPelkoViewHistory;
struct CPelkoViewKeptDrill;
namespace pelko::records { struct AppendOutcome; }
namespace pelko::history { struct StoreResult; struct DrillRow; }
namespace pelko { struct KeyStat; struct GridGeometry; class DrillSource; }

class CPelkoView : public QWidget
{
    Q_OBJECT

public:
    // The keys the guide can light.
    enum GuideKind { AlphaKey, KanaKey, SuujiKey, SpaceKey };

    static constexpr int WM_SETLAYOUT = 1074;
    static constexpr int kProgressId = 32785;
    static constexpr int kTimerId = 1;

    explicit CPelkoView(CPelkoDoc *doc, QWidget *parent = nullptr);
    ~CPelkoView() override;

    // Start-up after construction: profile, user name prompt, user folder,
    // Set.dat, records, MIDI. False when the program ends: after the start-up
    // error, or quietly when the user closed the name prompt (StartUpDeclined()).
    bool StartUp();
    bool StartUpDeclined() const { return m_StartUpDeclined; }
    // Saves the profile and Set.dat; runs once (the destructor calls it too).
    void ShutDown();

    CPelkoDoc *GetDocument() const { return m_pDocument; }
    QProgressBar *progressBar() const { return m_ProgressCtrl; }

    // The settings, records and result figures, read-only: the frame, the companions and tests read it here.
    const pelko::PelkoState &state() const { return m_State; }
    // The drill shown: running, or finished and still on screen (null: none).
    const pelko::RunningDrill *drill() const { return m_Drill.get(); }
    // Direct access for tests that set up a drill or a profile without the prompt.
    pelko::PelkoState &stateForTesting() { return m_State; }
    // The melody player the notes go to (owned by the frame; none: silent).
    void SetMelodyPlayer(CMidiSound *player) { m_pMidiSound = player; }
    const pelko::UserLock &userLock() const { return m_UserLock; }
    // The keystrokes of the drill under way, as the history will record them.
    const QList<pelko::history::KeystrokeRow> &drillKeys() const;
    // The companion flags, set by the frame as it opens and closes them.
    void SetSetDlgFlug(int v) { m_State.m_SetDlgFlug = v; }
    void SetKeyBoardDlgFlug(int v) { m_State.m_KeyBoardDlgFlug = v; }

    // --- life and state
    void ResetDrill();
    void LoadProfile();
    void SaveProfile();
    void OnSetLayout();      // WM_SETLAYOUT: the guide follows m_TypeFlug (layoutChanged)
    void UpdateTitle();      // the document title from the user, type and time

    // --- running a drill
    void OnStart();
    void OnStop();
    void OnTimer(int id);
    void OnChar(unsigned int ch);
    // The end of a drill, at its last key or its last tick: the drill is kept at
    // once (records, log, history), then the boxes tell it.
    CPelkoViewKeptDrill KeepDrill();
    void TellKeptDrill(const CPelkoViewKeptDrill &kept);
    void ShowResult();
    void PlayKeyNote(int keys); // the melody's note of the keys-th key, when the sound is on
    void FinishByLastKey();     // the last key of a drill: the box, then the finish

    // --- drawing
    void DrawDrill();
    void ClearDrillArea();
    // The picture from the fields; only within region when one is given.
    void paintDrill(QPainter &p, const QRegion &region = QRegion()) const;
    QRect drillArea() const;            // the client area above the progress bar
    QRegion changedDrillRegion() const; // grid cells whose look is not yet on screen
    // "スペースキーで開始します", shown grey in the empty view until the first drill starts.
    static QString startHint();
    bool showsStartHint() const { return !m_FirstDrillStarted && !m_Drill; }

    // --- records (records/view_records.cpp)
    QString GetLogPath(const QString &fileName) const;
    static bool FileExists(const QString &path);
    void AppendDetailLog(); // WriteDetailLog, then what became of it is told
    // The log of the drill shown (none for a type without a log, which is told).
    std::optional<pelko::records::AppendOutcome> WriteDetailLog();
    void ConvertInput(const pelko::DrillBytes &src, pelko::DrillBytes &dst);
    void LoadRecords(); // beginLoadRecords, then finishLoadRecords
    // The start-up load on a thread of its own, off the way to the first frame:
    // beginLoadRecords prepares it, startLoadingRecords (after the first paint)
    // starts the worker, and finishLoadRecords waits for it (or reads the logs
    // itself when the worker never started), takes the records and reports
    // damaged logs. It runs when the worker is done, and everything that starts
    // a drill or shows, changes or writes records calls it first. Nothing to do
    // when no load is pending.
    void beginLoadRecords();
    void startLoadingRecords();
    void finishLoadRecords();
    void LoadSetFile();
    void SaveSetFile();

    // --- reports (reports/view_reports.cpp)
    void OnRecord();

    // --- drill history (view_history.cpp)
    // The history of the user now chosen ("history.sqlite" in the user folder),
    // opened when first needed; the start-up calls it once the folder is locked.
    void SetUpHistory();
    QString historyPath() const; // "" before SetUpHistory
    // Opens the history and adds the drills a run that ended before its history
    // had them left for it; the start-up calls it after the first paint.
    void TakePendingHistory();
    // "統計（&G）": the statistics window, refused during a drill.
    void OnStats();
    // "苦手キー練習(&W)": on/off, exclusive with ブラインドマスター, refused during a drill.
    void OnWeakKeys();
    // The figures per key the weak-key drill of a type is drawn with: the type's
    // history over the last 30 days (empty without a history).
    std::vector<pelko::KeyStat> weakStatsFor(int type);
    // The texts of a history failure, shown once per run.
    static QString historyProblemText(const QString &path, int error, const QString &asidePath,
                                      const QString &message);

    // --- menu commands (settings/view_commands.cpp)
    void OnRandom();
    void OnWordPro();
    void OnKana();
    void OnSuuji();
    void OnBeginner();
    void OnAmateur();
    void OnPro();
    void OnPractice();
    void OnBGM();
    void OnBlindMaster();
    void OnMultiUser();
    // --- the romaji drill (view_romaji.cpp)
    void OnRomaji();    // drill type 5
    void OnWordMode();  // "単語で練習": words instead of syllables
    void OnOpenText();  // "テキストを開く…": a file dialog, then OpenUserText
    void OnCloseText(); // "テキストを閉じる": back to syllables or words
    // Loads the user's text for the romaji drill; drills start at its beginning.
    // An unreadable or unsuitable text is reported and changes nothing. False then.
    bool OpenUserText(const QString &path);
    // Check mark of a command id (the command-UI handlers); false for unchecked items.
    bool IsCommandChecked(int id) const;
    // Runs the handler of a view command id; false when the view has none.
    bool OnCommand(int id);

    // Lights the next key again when a drill ran out of time (its next key stays
    // lit until the next drill), e.g. after the guide opened or changed its board.
    void RelightIdleKey();

    // --- the course and the learner's aids (view_course.cpp)
    // "コース": stage n becomes what the romaji drill practises (an open stage
    // only, not during a drill); its new keys light on the guide.
    void OnCourseStage(int stage);
    void OnRomajiGuide(); // "ローマ字ガイド": the spelling under each kana
    void OnOneResult();   // "結果を１画面で表示": one dialog at the end of a drill
    // Whether a command can be chosen now: a course stage once it is open.
    bool IsCommandOpen(int id) const;
    // The course progress from the history (read at the start-up, after each
    // course drill and after the statistics window, which may import).
    const pelko::history::CourseProgress &courseProgress() const { return m_CourseProgress; }
    // The welcome instead of the start hint: the user has never finished a
    // drill (no record file at the start-up, none finished since) and no drill is shown.
    bool showsWelcome() const { return m_NewUser && !m_DrillFinished && !m_Drill; }
    // Decides at the start-up whether the user is new (no record file of any type).
    void SetUpWelcome();
    // The status line under the grid during a drill: seconds, hits per second,
    // accuracy. Empty when no drill runs.
    QString liveStatus() const;
    QRect statusArea() const; // the strip between the grid and the progress bar
    // What of the strip to repaint for it to show liveStatus(): the characters
    // that changed, or the old and the new text's rectangles (nothing when the
    // text is the same).
    QRegion statusChange() const;
    // The figures of the last finished course drill against its stage (stage 0: none).
    int lastCourseStage() const { return m_LastCourseStage; }
    const pelko::course::Verdict &lastVerdict() const { return m_LastVerdict; }

signals:
    void drillStarted();
    void drillStopped(); // finished, out of time or stopped
    // The guide lights (or puts back) a key; sent only while the guide is on.
    void guideKey(int kind, unsigned char c, bool light);
    void guideKeysCleared(); // whatever key is lit goes back
    // The guide's board for the drill type: 0 letters, 1 kana, 2 digits, -1 none.
    void layoutChanged(int layout);
    // A drill type, time level, melody, mode or multi-user flag changed.
    void flagsChanged();
    // The keys a course stage adds, to light on the guide (empty: none any more).
    void guideNewKeys(const QByteArray &keys);

protected:
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void timerEvent(QTimerEvent *e) override;
    bool focusNextPrevChild(bool next) override;

private:
    void setDrillType(int type);
    void setTimeLevel(int level);
    void lightNextKey();
    void restoreLitKey();        // the key the guide lit goes back
    bool keyWaiting() const;     // a drill is shown and not finished
    QWidget *frameWindow() const;
    // One cell of the grid painted at r (on the window or on the cell's picture).
    void paintCell(QPainter &p, const pelko::GridGeometry &g, const QRect &r, int i, const pelko::DrillCell &cell) const;
    void paintTyped(QPainter &p, const pelko::GridGeometry &g, const QRect &r) const;
    void ReloadUserText();         // the stored text at start-up, silently
    // Error text, empty when read; *skipped: the lines of kanji without a reading left out.
    QString readUserText(const QString &path, QString &kana, int *skipped = nullptr);
    // The drill history's part of the drill (view_history.cpp).
    bool openHistory();
    pelko::history::StoreResult historyOpenResult(); // opens when not open; nothing is told
    void reportHistoryProblem(int error, const QString &asidePath, const QString &message);
    void historyStart();
    void historyKey(const pelko::DrillKeystroke &k);
    void historyCancel();
    // The finished drill's row, kept in the user folder until the history has it
    // (written before the log, so a crash between the two loses nothing).
    std::optional<pelko::history::DrillRow> historyTake();
    pelko::history::StoreResult historyKeep(const pelko::history::DrillRow &row);
    QString pendingHistoryPath() const;
    // The course and the one-page result (view_course.cpp).
    void refreshCourseProgress(); // view_history.cpp
    // The three keys missed most over the last 30 days in drills of the type (view_history.cpp).
    QList<pelko::history::KeyStat> weakestKeysFor(int type);
    void showNewKeys(bool show);
    // After the log and the history: the course's verdict and the next stage;
    // the one-page result when chosen. True when the next drill is to start.
    bool afterFinish(bool newBest, double previousBest);
    void paintWelcome(QPainter &p, const QRect &area) const;
    void paintStatus(QPainter &p, const QRegion &region) const;
    const CPelkoViewStatusLayout &statusLayout(const QString &text) const; // where and how it is painted
    const QImage &statusSprite(CPelkoViewStatusLayout &laid, qsizetype i) const;
    void paintGuide(QPainter &p, const pelko::GridGeometry &g, const QRect &r, int i) const;

    pelko::PelkoState m_State;
    CPelkoDoc *m_pDocument = nullptr;
    CMidiSound *m_pMidiSound = nullptr;
    pelko::UserLock m_UserLock; // held from the start-up until the view goes
    QProgressBar *m_ProgressCtrl = nullptr;
    QBasicTimer m_Timer;
    std::unique_ptr<pelko::DrillSource> m_Source; // what made m_Drill
    std::unique_ptr<pelko::RunningDrill> m_Drill;
    pelko::GuideKey m_LitKey;                     // the key the guide lit (key 0: none)
    bool m_ShutDownDone = false;
    bool m_StartedUp = false;
    bool m_LoadingText = false; // an own text is being read: keys wait
    bool m_StartUpDeclined = false;
    bool m_FirstDrillStarted = false;
    bool m_NewUser = false;       // no record file at the start-up
    bool m_DrillFinished = false; // a drill finished since the start-up
    pelko::history::CourseProgress m_CourseProgress;
    bool m_CourseProgressRead = false;
    int m_LastCourseStage = 0;
    pelko::course::Verdict m_LastVerdict;
    std::unique_ptr<CPelkoViewGridCache> m_GridCache;
    struct RecordsLoad;
    struct RecordsLoadDeleter
    {
        void operator()(RecordsLoad *load) const;
    };
    std::unique_ptr<RecordsLoad, RecordsLoadDeleter> m_RecordsLoad; // a load still running
    std::unique_ptr<CPelkoViewHistory> m_History;
};
