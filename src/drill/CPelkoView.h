#pragma once
// The main view: owner of all drill state (PelkoState), the drill grid, the clock
// and the progress bar. Its operations are defined beside the subsystem they
// belong to (records/, reports/, settings/ define some of them).
#include "drill/PelkoState.h"

#include <QBasicTimer>
#include <QWidget>
#include <memory>

class QAction;
class QProgressBar;
class CPelkoDoc;
struct CPelkoViewGridCache;

class CPelkoView : public QWidget, public pelko::PelkoState
{
    Q_OBJECT

public:
    static constexpr int WM_SETLAYOUT = 1074;
    static constexpr int kProgressId = 32785;
    static constexpr int kTimerId = 1;

    explicit CPelkoView(CPelkoDoc *doc, QWidget *parent = nullptr);
    ~CPelkoView() override;

    // Start-up after construction: profile, user name prompt, user folder,
    // Set.dat, records, MIDI. False after the start-up error: the program ends.
    bool StartUp();
    // Saves the profile and Set.dat; runs once (the destructor calls it too).
    void ShutDown();

    CPelkoDoc *GetDocument() const { return m_pDocument; }
    QProgressBar *progressBar() const { return m_ProgressCtrl; }

    // --- life and state
    void ResetDrill();
    void LoadProfile();
    void SaveProfile();
    void OnSetLayout();      // WM_SETLAYOUT: the guide follows m_TypeFlug
    void UpdateTitle();      // the document title from the user, type and time

    // --- running a drill
    void OnStart();
    void OnStop();
    void OnTimer(int id);
    void OnChar(unsigned int ch);
    void FinishDrill(const pelko::DrillBytes &question, const pelko::DrillBytes &input);
    void ShowResult();

    // --- drawing
    void DrawDrill(const pelko::DrillBytes &question, const pelko::DrillBytes &display);
    void ClearDrillArea();
    void paintDrill(QPainter &p) const; // the whole picture, from the fields
    QRect drillArea() const;            // the client area above the progress bar
    // "スペースキーで開始します", shown grey in the empty view until the first drill starts.
    static QString startHint();
    bool showsStartHint() const { return !m_FirstDrillStarted && m_Question[0] == 0; }

    // --- records (records/view_records.cpp)
    QString GetLogPath(const QString &fileName) const;
    static bool FileExists(const QString &path);
    void AppendDetailLog();
    void ConvertInput(const pelko::DrillBytes &src, pelko::DrillBytes &dst);
    void LoadRecords();
    void LoadSetFile();
    void SaveSetFile();

    // --- reports (reports/view_reports.cpp)
    void OnRecord();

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
    void OnSetDlg();
    void OnKeyBoardDlg();
    // Create, show and place a companion, as the first paint and the commands do.
    bool OpenSetDlg();
    bool OpenKeyBoardDlg();
    // Check mark of a command id (the command-UI handlers); false for unchecked items.
    bool IsCommandChecked(int id) const;
    // Runs the handler of a view command id; false when the view has none.
    bool OnCommand(int id);

    // One-time work after the first paint: the companions.
    void OnFirstDraw();

protected:
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void timerEvent(QTimerEvent *e) override;
    bool focusNextPrevChild(bool next) override;

private:
    void lightNextKey();
    void restoreKeyAt(int pos);
    void guideKey(int pos, bool light); // light or restore the key of a position
    QWidget *frameWindow() const;

    CPelkoDoc *m_pDocument = nullptr;
    QProgressBar *m_ProgressCtrl = nullptr;
    QBasicTimer m_Timer;
    bool m_ShutDownDone = false;
    bool m_StartedUp = false;
    bool m_FirstDrillStarted = false;
    std::unique_ptr<CPelkoViewGridCache> m_GridCache;
};

// 1 until the view's first paint has done its one-time work.
extern int g_FirstDrawFlug;
