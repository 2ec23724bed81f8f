/*
 * Runs the statistics window: type, period and time zone go to the loader, and the result fills
 * the summary, key table, keyboard, progress chart and day list. load() gets its answer to
 * showLoaded() either at once or later by the loader's signal, and showStatistics() then spreads
 * it over the widgets. Loading starts with the first show, so type, period and zone may be set
 * before that without reading anything. After a change to the history itself reload() is needed,
 * as load() may answer from results kept earlier.
 */
#include "stats/CStatsDlg.h"

#include "help/CHelpBrowser.h"
#include "help/help_topics.h"
#include "platform/frame_wait.h"
#include "platform/messagebox.h"
#include "platform/drill_types.h"
#include "stats/CKeyStatsModel.h"
#include "stats/CStatsCourse.h"
#include "stats/CStatsBoard.h"
#include "stats/CStatsProgress.h"
#include "stats/stats_file_dialog.h"
#include "stats/stats_text.h"

#include <QCoreApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>

using namespace pelko;
using namespace pelko::history;

namespace {

QString captionText() { return QCoreApplication::translate("CStatsDlg", "統計"); }
// Also compared with in showLoaded(), so the text set and the text looked for must stay the same.
QString loadingText() { return QCoreApplication::translate("CStatsDlg", "読み込み中…"); }


} // namespace

CStatsDlg::CStatsDlg(Source source, QWidget *parent)
    : QDialog(parent), m_Loader(new CStatsLoader(std::move(source), this)), m_Chooser(stats::chooseHistoryFile),
      m_Zone(QTimeZone::systemTimeZone())
{
    connect(m_Loader, &CStatsLoader::loaded, this, &CStatsDlg::showLoaded);
    setObjectName(QStringLiteral("CStatsDlg"));
    setWindowTitle(captionText());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);
    buildUi();
    resize(1080, 720);
    CHelpBrowser::addHelpKey(this, pelko::help::kTopicStatistics);
    shrinkToWorkArea(this, parent ? parent->window() : nullptr);
}

CStatsDlg::~CStatsDlg() = default;

void CStatsDlg::buildUi()
{
    // Everything but the buttons scrolls: the window fits a small screen and
    // the buttons stay in sight.
    auto *outer = new QVBoxLayout(this);
    auto *content = new QWidget(this);
    auto *top = new QVBoxLayout(content);
    top->setContentsMargins(0, 0, 0, 0);

    // Type tabs and the period.
    auto *head = new QHBoxLayout;
    m_Tabs = new QTabBar(this);
    m_Tabs->setObjectName(QStringLiteral("typeTabs"));
    m_Tabs->setExpanding(false);
    // Tab index and type differ by kFirstDrillType, and setType() counts on the tabs being in this
    // order without gaps.
    for (int t = kFirstDrillType; t <= kLastDrillType; ++t)
        m_Tabs->addTab(stats::typeCaption(t));
    head->addWidget(m_Tabs, 1);
    head->addWidget(new QLabel(tr("期間"), this));
    m_PeriodBox = new QComboBox(this);
    m_PeriodBox->setObjectName(QStringLiteral("periodBox"));
    for (Period p : stats::kPeriods)
        m_PeriodBox->addItem(stats::periodCaption(p), int(p));
    head->addWidget(m_PeriodBox);
    top->addLayout(head);

    auto *middle = new QHBoxLayout;
    auto *left = new QVBoxLayout;

    m_Summary = new CStatsSummary(this);
    left->addWidget(m_Summary);

    // The keyboard.
    auto *boardBox = new QGroupBox(tr("キーボード"), this);
    auto *boardLayout = new QVBoxLayout(boardBox);
    auto *modes = new QHBoxLayout;
    m_ByRate = new QRadioButton(tr("誤り率で色分け"), boardBox);
    m_BySpeed = new QRadioButton(tr("速さで色分け"), boardBox);
    // Checked before the signal is connected below: setHeatMode() would use m_Board, which does
    // not exist yet.
    m_ByRate->setChecked(true);
    auto *group = new QButtonGroup(boardBox);
    group->addButton(m_ByRate);
    group->addButton(m_BySpeed);
    modes->addWidget(m_ByRate);
    modes->addWidget(m_BySpeed);
    modes->addStretch(1);
    boardLayout->addLayout(modes);
    m_Board = new CStatsBoard(boardBox);
    boardLayout->addWidget(m_Board);
    left->addWidget(boardBox);
    m_Course = new CStatsCourse(this);
    m_Course->hide();
    left->addWidget(m_Course, 1);
    left->addStretch(1);
    middle->addLayout(left);

    // The per-key table.
    auto *tableBox = new QGroupBox(tr("キーごと"), this);
    auto *tableLayout = new QVBoxLayout(tableBox);
    m_Model = new CKeyStatsModel(this);
    m_Table = new QTableView(tableBox);
    m_Table->setObjectName(QStringLiteral("keyTable"));
    m_Table->setModel(m_Model);
    m_Table->setSortingEnabled(true);
    // The model remembers this column and direction, so rows set later arrive with the highest
    // error rates on top.
    m_Table->sortByColumn(CKeyStatsModel::ErrorRate, Qt::DescendingOrder);
    m_Table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_Table->verticalHeader()->hide();
    m_Table->verticalHeader()->setDefaultSectionSize(m_Table->fontMetrics().height() + 6);
    m_Table->horizontalHeader()->setStretchLastSection(true);
    // This call sets all columns and the next one just MixUps; the other way round the stretch
    // would be lost. The model is already set, as a column must exist before it gets a mode of its
    // own.
    m_Table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_Table->horizontalHeader()->setSectionResizeMode(CKeyStatsModel::MixUps, QHeaderView::Stretch);
    m_Table->setAlternatingRowColors(true);
    m_Table->setTabKeyNavigation(false); // Tab leaves the table; the arrows move in it
    tableLayout->addWidget(m_Table);
    middle->addWidget(tableBox, 1);
    top->addLayout(middle, 1);

    // Progress by day and the drills of the day clicked.
    auto *progressBox = new QGroupBox(tr("日ごとの上達"), this);
    auto *progressLayout = new QHBoxLayout(progressBox);
    m_Progress = new CStatsProgress(progressBox);
    progressLayout->addWidget(m_Progress, 1);
    auto *dayColumn = new QVBoxLayout;
    m_DayTitle = new QLabel(tr("日をクリックすると、その日のドリルが出ます。"), progressBox);
    m_DayList = new QListWidget(progressBox);
    m_DayList->setObjectName(QStringLiteral("dayList"));
    m_DayList->setMinimumWidth(330);
    dayColumn->addWidget(m_DayTitle);
    dayColumn->addWidget(m_DayList, 1);
    progressLayout->addLayout(dayColumn);
    top->addWidget(progressBox, 0);

    // Export, import, close.
    auto *foot = new QHBoxLayout;
    m_Status = new QLabel(this);
    m_Status->setObjectName(QStringLiteral("status"));
    foot->addWidget(m_Status, 1);
    m_ExportButton = new QPushButton(tr("エクスポート…"), this);
    m_ImportButton = new QPushButton(tr("インポート…"), this);
    auto *close = new QPushButton(tr("閉じる"), this);
    // In a dialog a focused auto-default button takes over Enter, which would then start an export
    // or import; this way Enter goes to the close button.
    m_ExportButton->setAutoDefault(false);
    m_ImportButton->setAutoDefault(false);
    close->setDefault(true);
    m_ExportButton->hide();
    m_ImportButton->hide();
    foot->addWidget(m_ExportButton);
    foot->addWidget(m_ImportButton);
    foot->addWidget(close);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("statsScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);
    outer->addLayout(foot);

    // Connected after the widgets are filled, because the first tab and the first period added
    // become current and signal it.
    connect(m_Tabs, &QTabBar::currentChanged, this, [this](int i) { setType(kFirstDrillType + i); });
    connect(m_PeriodBox, &QComboBox::currentIndexChanged, this,
            [this](int i) { setPeriod(Period(m_PeriodBox->itemData(i).toInt())); });
    // The two buttons exclude each other, so one signal covers both: choosing speed turns m_ByRate
    // off and arrives here as false.
    connect(m_ByRate, &QRadioButton::toggled, this, [this](bool on) {
        setHeatMode(on ? stats::HeatMode::ErrorRate : stats::HeatMode::Speed);
    });
    connect(m_Progress, &CStatsProgress::dayClicked, this, &CStatsDlg::OnDayClicked);
    connect(m_ExportButton, &QPushButton::clicked, this, &CStatsDlg::OnExport);
    connect(m_ImportButton, &QPushButton::clicked, this, &CStatsDlg::OnImport);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

void CStatsDlg::setExportAction(FileAction action)
{
    m_Export = std::move(action);
    m_ExportButton->setVisible(bool(m_Export));
}

void CStatsDlg::setImportAction(FileAction action)
{
    m_Import = std::move(action);
    m_ImportButton->setVisible(bool(m_Import));
}

void CStatsDlg::setFileChooser(FileChooser chooser)
{
    // An empty chooser brings the default back, so m_Chooser can be called without a test.
    m_Chooser = chooser ? std::move(chooser) : FileChooser(stats::chooseHistoryFile);
}

void CStatsDlg::setTimeZone(const QTimeZone &zone)
{
    m_Zone = zone;
    // The zone is part of each load and of the lines in the day list, so results already asked for
    // are read again; before the first load storing it is enough.
    if (m_Loaded)
        reload();
}

void CStatsDlg::setUserName(const QString &name)
{
    setWindowTitle(name.isEmpty() ? captionText() : name + QStringLiteral("---") + captionText());
}

void CStatsDlg::setType(int type)
{
    if (type < kFirstDrillType || type > kLastDrillType)
        return;
    const bool changed = type != m_Type;
    m_Type = type;
    {
        // Without the blocker the tab's signal would call setType() a second time from inside.
        const QSignalBlocker block(m_Tabs);
        m_Tabs->setCurrentIndex(type - kFirstDrillType);
    }
    // Before the window is first shown nothing is loaded; showEvent() then loads the type last
    // set.
    if (changed && (m_Loaded || isVisible()))
        load();
}

void CStatsDlg::setPeriod(Period period)
{
    const bool changed = period != m_Period;
    m_Period = period;
    {
        const QSignalBlocker block(m_PeriodBox);
        m_PeriodBox->setCurrentIndex(m_PeriodBox->findData(int(period)));
    }
    if (changed && (m_Loaded || isVisible()))
        load();
}

void CStatsDlg::setHeatMode(stats::HeatMode mode)
{
    {
        // An exclusive group does not let its checked button be unchecked directly: going to
        // speed, it is checking m_BySpeed that turns m_ByRate off. The blockers keep that from
        // calling back here.
        const QSignalBlocker a(m_ByRate), b(m_BySpeed);
        m_ByRate->setChecked(mode == stats::HeatMode::ErrorRate);
        m_BySpeed->setChecked(mode == stats::HeatMode::Speed);
    }
    m_Board->setMode(mode);
}

void CStatsDlg::reload()
{
    // The history may have changed: nothing kept from before is shown.
    m_Loader->clearCache();
    m_CourseShown = false;
    load();
}

void CStatsDlg::load()
{
    // Means that a load was asked for, not that it has arrived, so showEvent() starts no second
    // one.
    m_Loaded = true;
    CStatsLoaded now;
    if (m_Loader->load(m_Type, m_Period, m_Zone, &now)) {
        showLoaded(now);
        return;
    }
    m_Status->setText(loadingText());
}

void CStatsDlg::showLoaded(const CStatsLoaded &result)
{
    m_Drills = result.drills;
    m_Stats = result.stats;
    // Takes away just the loading note; after an import the status already tells of the import and
    // stays.
    if (m_Status->text() == loadingText())
        m_Status->clear();
    showStatistics();
}

void CStatsDlg::showEvent(QShowEvent *e)
{
    // Spontaneous shows come from the window system, as after minimizing; the window is then left
    // where the user had it.
    if (!e->spontaneous())
        keepOnWorkArea(this);
    if (!m_Loaded)
        load();
    QDialog::showEvent(e);
}

void CStatsDlg::showStatistics()
{
    m_Summary->setSummary(m_Stats.summary);
    m_Model->setKeys(m_Stats.keys);
    m_Board->setKeys(m_Type, m_Stats.keys);
    m_Progress->setDays(m_Stats.days);
    // A day number from the old result could mean another day in the new one, so the list goes
    // back to its prompt.
    listDay(-1);
    const bool course = m_Type == pelko::kRomajiType && m_CourseSource;
    m_Course->setVisible(course);
    // The source is asked once and the answer kept in the widget, and not at all until the
    // course's type is chosen; reload() and setCourseSource() make it ask again.
    if (course && !m_CourseShown) {
        m_Course->setProgress(m_CourseSource());
        m_CourseShown = true;
    }
}

void CStatsDlg::setCourseSource(CourseSource source)
{
    m_CourseSource = std::move(source);
    m_CourseShown = false;
    showStatistics();
}

void CStatsDlg::OnDayClicked(int day)
{
    m_Progress->setSelectedDay(day);
    listDay(day);
}

void CStatsDlg::listDay(int day)
{
    m_DayList->clear();
    // -1 stands for no day; the title then tells an empty period from one where a day can still be
    // clicked.
    if (day < 0 || day >= m_Stats.days.size()) {
        m_DayTitle->setText(m_Stats.days.isEmpty() ? tr("この期間のドリルはありません。")
                                                   : tr("日をクリックすると、その日のドリルが出ます。"));
        return;
    }
    const DayStat &d = m_Stats.days.at(day);
    m_DayTitle->setText(tr("%1 のドリル（%2回）")
                            .arg(d.date.toString(QStringLiteral("yyyy/M/d")))
                            .arg(d.drills));
    // Indexes {3, 4} list the fourth and fifth drill; one outside m_Drills is passed over.
    for (int i : d.drillIndexes)
        if (i >= 0 && i < m_Drills.size())
            m_DayList->addItem(stats::drillLine(m_Drills.at(i), m_Zone));
}

void CStatsDlg::OnExport()
{
    if (!m_Export)
        return;
    // true asks for a file to write, false in OnImport() for one to read; an empty path ends the
    // action without a message.
    const QString path = m_Chooser(this, true);
    if (path.isEmpty())
        return;
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix != QStringLiteral("csv") && suffix != QStringLiteral("json")) {
        showMessage(this, tr("ファイルの種類は .csv か .json にしてください。\n") + path);
        return;
    }
    QString error;
    if (!m_Export(path, &error)) {
        showMessage(this, tr("エクスポートできませんでした。\n") + path
                              + (error.isEmpty() ? QString() : QStringLiteral("\n") + error));
        return;
    }
    m_Status->setText(tr("エクスポートしました：") + QDir::toNativeSeparators(path));
}

void CStatsDlg::OnImport()
{
    if (!m_Import)
        return;
    const QString path = m_Chooser(this, false);
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().toLower() != QStringLiteral("json")) {
        showMessage(this, tr("インポートできるのは .json のファイルです。\n") + path);
        return;
    }
    QString error;
    // Cleared before the action, so a failed import too leaves no earlier results to answer from;
    // the figures on screen stay until the next load.
    m_Loader->clearCache();
    if (!m_Import(path, &error)) {
        showMessage(this, tr("インポートできませんでした。\n") + path
                              + (error.isEmpty() ? QString() : QStringLiteral("\n") + error));
        return;
    }
    // Comes before the status is written, because it may set the loading note, which would cover
    // the message.
    reload();
    m_Status->setText(tr("インポートしました：") + QDir::toNativeSeparators(path)
                      + (error.isEmpty() ? QString() : tr("　") + error));
}
