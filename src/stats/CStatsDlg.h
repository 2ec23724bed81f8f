#pragma once
// "統計": the drill history of one type and period, as a summary, a per-key table,
// the keyboard coloured by error rate or speed, and the progress by day. The rows
// come from a source the owner gives (the history store); the window computes
// its figures from them each time the type or the period changes. Export and
// import buttons call the owner's actions with a file the user chose.
#include "history/course_progress.h"
#include "history/history_stats.h"
#include "stats/stats_heatmap.h"
#include "stats/stats_loader.h"
#include "stats/CStatsSummary.h"

#include <QDialog>
#include <QList>
#include <QTimeZone>
#include <functional>

class CKeyStatsModel;
class CStatsCourse;
class CStatsBoard;
class CStatsProgress;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabBar;
class QTableView;

class CStatsDlg : public QDialog
{
    Q_OBJECT
public:
    // The drills of a type (1..5) and period, oldest first.
    using Source = CStatsLoader::Source;
    // Export to or import from a file; false with a message in *error on failure.
    // On success *error may hold a note for the status line (what an import added).
    using FileAction = std::function<bool(const QString &path, QString *error)>;
    // Asks for the file of an export (a file to write) or an import (one to read);
    // empty when the user cancels. Tests put their own in place of the file dialog.
    using FileChooser = std::function<QString(QWidget *parent, bool forExport)>;

    explicit CStatsDlg(Source source, QWidget *parent = nullptr);
    ~CStatsDlg() override;

    // The buttons "エクスポート…" and "インポート…" show only with an action.
    void setExportAction(FileAction action);
    void setImportAction(FileAction action);
    void setFileChooser(FileChooser chooser);
    // The days of the progress graph are calendar days of this zone (default: local).
    void setTimeZone(const QTimeZone &zone);
    // The window text becomes "name---統計" ("統計" without a name).
    void setUserName(const QString &name);

    // The type and period on show; changing either reads the source again.
    void setType(int type);
    void setPeriod(pelko::history::Period period);
    int type() const { return m_Type; }
    pelko::history::Period period() const { return m_Period; }
    // Reads the source for the type and period on show and recomputes everything,
    // the course box too (after an import: nothing kept from before is shown).
    void reload();
    // With a source that may be called from another thread: reload() then reads
    // and computes on a pool thread while the window shows "読み込み中…", so it
    // opens and stays responsive on a long history. What was loaded is kept per
    // type and period (the drills without their keystrokes), so going back to
    // one is immediate; reload() drops it.
    void setBackgroundLoading(bool on) { m_Loader->setBackground(on); }
    bool loading() const { return m_Loader->loading(); }

    void setHeatMode(pelko::stats::HeatMode mode);

    // The course progress, shown beside the romaji drill's figures (over the
    // whole history, whatever the period: asked once, and again on reload());
    // without a source no course box shows.
    using CourseSource = std::function<pelko::history::CourseProgress()>;
    void setCourseSource(CourseSource source);
    CStatsCourse *courseBox() const { return m_Course; }

    const QList<pelko::history::DrillRow> &drills() const { return m_Drills; }
    const pelko::history::Statistics &statistics() const { return m_Stats; }

    // The parts, for the owner's tests.
    QTabBar *typeTabs() const { return m_Tabs; }
    QComboBox *periodBox() const { return m_PeriodBox; }
    QTableView *keyTable() const { return m_Table; }
    CKeyStatsModel *keyModel() const { return m_Model; }
    CStatsBoard *board() const { return m_Board; }
    CStatsProgress *progress() const { return m_Progress; }
    QListWidget *dayList() const { return m_DayList; }
    QLabel *dayTitle() const { return m_DayTitle; }
    QPushButton *exportButton() const { return m_ExportButton; }
    QPushButton *importButton() const { return m_ImportButton; }
    QLabel *statusLabel() const { return m_Status; }
    // A summary figure by name: drills, keys, accuracy, lastKpm, lastHps, avgKpm,
    // avgHps, bestKpm, bestHps.
    QLabel *summaryLabel(const QString &name) const { return m_Summary->figure(name); }

    void OnExport();
    void OnImport();
    void OnDayClicked(int day);

protected:
    void showEvent(QShowEvent *e) override;

private:
    void buildUi();
    // The figures of the type and period on show, from what was kept when there.
    void load();
    void showStatistics();
    void showLoaded(const CStatsLoaded &result);
    void listDay(int day);

    CStatsLoader *m_Loader = nullptr;
    FileAction m_Export;
    FileAction m_Import;
    FileChooser m_Chooser;
    QTimeZone m_Zone;
    int m_Type = pelko::history::kFirstDrillType;
    CStatsCourse *m_Course = nullptr;
    CourseSource m_CourseSource;
    bool m_CourseShown = false; // the box holds what the source gave
    pelko::history::Period m_Period = pelko::history::Period::All;
    bool m_Loaded = false;

    QList<pelko::history::DrillRow> m_Drills;
    pelko::history::Statistics m_Stats;

    QTabBar *m_Tabs = nullptr;
    QComboBox *m_PeriodBox = nullptr;
    QTableView *m_Table = nullptr;
    CKeyStatsModel *m_Model = nullptr;
    CStatsBoard *m_Board = nullptr;
    QRadioButton *m_ByRate = nullptr;
    QRadioButton *m_BySpeed = nullptr;
    CStatsProgress *m_Progress = nullptr;
    QListWidget *m_DayList = nullptr;
    QLabel *m_DayTitle = nullptr;
    QPushButton *m_ExportButton = nullptr;
    QPushButton *m_ImportButton = nullptr;
    QLabel *m_Status = nullptr;
    CStatsSummary *m_Summary = nullptr;
};
