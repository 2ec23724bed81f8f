#include "stats/CStatsDlg.h"

#include "platform/messagebox.h"
#include "stats/CKeyStatsModel.h"
#include "stats/CStatsBoard.h"
#include "stats/CStatsProgress.h"
#include "stats/stats_text.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QPromise>
#include <QThreadPool>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>

using namespace pelko;
using namespace pelko::history;

namespace {

const QString kCaption = QStringLiteral("統計");
const QString kLoading = QStringLiteral("読み込み中…");


// The file dialog of an export (CSV or JSON, the suffix of the chosen filter
// added when the name has none) or of an import (JSON).
QString chooseFile(QWidget *parent, bool forExport)
{
    QFileDialog dlg(parent);
    if (forExport) {
        dlg.setWindowTitle(QStringLiteral("エクスポート"));
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setFileMode(QFileDialog::AnyFile);
        dlg.setNameFilters({QStringLiteral("CSV (*.csv)"), QStringLiteral("JSON (*.json)")});
        dlg.setDefaultSuffix(QStringLiteral("csv"));
        QObject::connect(&dlg, &QFileDialog::filterSelected, &dlg, [&dlg](const QString &f) {
            dlg.setDefaultSuffix(f.contains(QStringLiteral("json")) ? QStringLiteral("json")
                                                                     : QStringLiteral("csv"));
        });
    } else {
        dlg.setWindowTitle(QStringLiteral("インポート"));
        dlg.setAcceptMode(QFileDialog::AcceptOpen);
        dlg.setFileMode(QFileDialog::ExistingFile);
        dlg.setNameFilters({QStringLiteral("JSON (*.json)")});
    }
    if (dlg.exec() != QDialog::Accepted)
        return QString();
    return dlg.selectedFiles().value(0);
}

QLabel *figureLabel(QWidget *parent)
{
    auto *l = new QLabel(QStringLiteral("―"), parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(64);
    return l;
}

} // namespace

CStatsDlg::CStatsDlg(Source source, QWidget *parent)
    : QDialog(parent), m_Source(std::move(source)), m_Chooser(chooseFile), m_Zone(QTimeZone::systemTimeZone())
{
    setObjectName(QStringLiteral("CStatsDlg"));
    setWindowTitle(kCaption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);
    buildUi();
    resize(1080, 720);
}

CStatsDlg::~CStatsDlg() = default;

void CStatsDlg::buildUi()
{
    auto *top = new QVBoxLayout(this);

    // Type tabs and the period.
    auto *head = new QHBoxLayout;
    m_Tabs = new QTabBar(this);
    m_Tabs->setObjectName(QStringLiteral("typeTabs"));
    m_Tabs->setExpanding(false);
    for (int t = kFirstDrillType; t <= kLastDrillType; ++t)
        m_Tabs->addTab(stats::typeCaption(t));
    head->addWidget(m_Tabs, 1);
    head->addWidget(new QLabel(QStringLiteral("期間"), this));
    m_PeriodBox = new QComboBox(this);
    m_PeriodBox->setObjectName(QStringLiteral("periodBox"));
    for (Period p : stats::kPeriods)
        m_PeriodBox->addItem(stats::periodCaption(p), int(p));
    head->addWidget(m_PeriodBox);
    top->addLayout(head);

    auto *middle = new QHBoxLayout;
    auto *left = new QVBoxLayout;

    // The summary.
    auto *summaryBox = new QGroupBox(QStringLiteral("概要"), this);
    auto *grid = new QGridLayout(summaryBox);
    const auto addFigure = [&](const QString &name, const QString &caption, int row, int col) {
        grid->addWidget(new QLabel(caption, summaryBox), row, col);
        QLabel *l = figureLabel(summaryBox);
        l->setObjectName(QStringLiteral("summary_") + name);
        m_Summary.insert(name, l);
        grid->addWidget(l, row, col + 1);
    };
    addFigure(QStringLiteral("drills"), QStringLiteral("ドリル"), 0, 0);
    addFigure(QStringLiteral("keys"), QStringLiteral("打鍵"), 0, 2);
    addFigure(QStringLiteral("accuracy"), QStringLiteral("正確さ"), 0, 4);
    auto *kpmHead = new QLabel(QStringLiteral("打鍵/分"), summaryBox);
    auto *hpsHead = new QLabel(QStringLiteral("打/秒"), summaryBox);
    kpmHead->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    hpsHead->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(kpmHead, 1, 1);
    grid->addWidget(hpsHead, 1, 3);
    const struct { const char *name; const char *caption; } speedRows[] = {
        {"last", "最新"}, {"avg", "最近10回の平均"}, {"best", "最高"}};
    int row = 2;
    for (const auto &r : speedRows) {
        grid->addWidget(new QLabel(QString::fromUtf8(r.caption), summaryBox), row, 0);
        for (const auto &[suffix, col] : {std::pair{"Kpm", 1}, std::pair{"Hps", 3}}) {
            const QString name = QString::fromLatin1(r.name) + QString::fromLatin1(suffix);
            QLabel *l = figureLabel(summaryBox);
            l->setObjectName(QStringLiteral("summary_") + name);
            m_Summary.insert(name, l);
            grid->addWidget(l, row, col);
        }
        ++row;
    }
    grid->setColumnStretch(6, 1);
    grid->setHorizontalSpacing(12);
    left->addWidget(summaryBox);

    // The keyboard.
    auto *boardBox = new QGroupBox(QStringLiteral("キーボード"), this);
    auto *boardLayout = new QVBoxLayout(boardBox);
    auto *modes = new QHBoxLayout;
    m_ByRate = new QRadioButton(QStringLiteral("誤り率で色分け"), boardBox);
    m_BySpeed = new QRadioButton(QStringLiteral("速さで色分け"), boardBox);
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
    left->addStretch(1);
    middle->addLayout(left);

    // The per-key table.
    auto *tableBox = new QGroupBox(QStringLiteral("キーごと"), this);
    auto *tableLayout = new QVBoxLayout(tableBox);
    m_Model = new CKeyStatsModel(this);
    m_Table = new QTableView(tableBox);
    m_Table->setObjectName(QStringLiteral("keyTable"));
    m_Table->setModel(m_Model);
    m_Table->setSortingEnabled(true);
    m_Table->sortByColumn(CKeyStatsModel::ErrorRate, Qt::DescendingOrder);
    m_Table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_Table->verticalHeader()->hide();
    m_Table->verticalHeader()->setDefaultSectionSize(m_Table->fontMetrics().height() + 6);
    m_Table->horizontalHeader()->setStretchLastSection(true);
    m_Table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_Table->horizontalHeader()->setSectionResizeMode(CKeyStatsModel::MixUps, QHeaderView::Stretch);
    m_Table->setAlternatingRowColors(true);
    tableLayout->addWidget(m_Table);
    middle->addWidget(tableBox, 1);
    top->addLayout(middle, 1);

    // Progress by day and the drills of the day clicked.
    auto *progressBox = new QGroupBox(QStringLiteral("日ごとの上達"), this);
    auto *progressLayout = new QHBoxLayout(progressBox);
    m_Progress = new CStatsProgress(progressBox);
    progressLayout->addWidget(m_Progress, 1);
    auto *dayColumn = new QVBoxLayout;
    m_DayTitle = new QLabel(QStringLiteral("日をクリックすると、その日のドリルが出ます。"), progressBox);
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
    m_ExportButton = new QPushButton(QStringLiteral("エクスポート…"), this);
    m_ImportButton = new QPushButton(QStringLiteral("インポート…"), this);
    auto *close = new QPushButton(QStringLiteral("閉じる"), this);
    m_ExportButton->setAutoDefault(false);
    m_ImportButton->setAutoDefault(false);
    close->setDefault(true);
    m_ExportButton->hide();
    m_ImportButton->hide();
    foot->addWidget(m_ExportButton);
    foot->addWidget(m_ImportButton);
    foot->addWidget(close);
    top->addLayout(foot);

    connect(m_Tabs, &QTabBar::currentChanged, this, [this](int i) { setType(kFirstDrillType + i); });
    connect(m_PeriodBox, &QComboBox::currentIndexChanged, this,
            [this](int i) { setPeriod(Period(m_PeriodBox->itemData(i).toInt())); });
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
    m_Chooser = chooser ? std::move(chooser) : FileChooser(chooseFile);
}

void CStatsDlg::setTimeZone(const QTimeZone &zone)
{
    m_Zone = zone;
    if (m_Loaded)
        reload();
}

void CStatsDlg::setUserName(const QString &name)
{
    setWindowTitle(name.isEmpty() ? kCaption : name + QStringLiteral("---") + kCaption);
}

void CStatsDlg::setType(int type)
{
    if (type < kFirstDrillType || type > kLastDrillType)
        return;
    const bool changed = type != m_Type;
    m_Type = type;
    {
        const QSignalBlocker block(m_Tabs);
        m_Tabs->setCurrentIndex(type - kFirstDrillType);
    }
    if (changed && (m_Loaded || isVisible()))
        reload();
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
        reload();
}

void CStatsDlg::setHeatMode(stats::HeatMode mode)
{
    {
        const QSignalBlocker a(m_ByRate), b(m_BySpeed);
        m_ByRate->setChecked(mode == stats::HeatMode::ErrorRate);
        m_BySpeed->setChecked(mode == stats::HeatMode::Speed);
    }
    m_Board->setMode(mode);
}

void CStatsDlg::reload()
{
    m_Loaded = true;
    const int generation = ++m_Generation;
    if (!m_Background || !m_Source) {
        m_Drills = m_Source ? m_Source(m_Type, m_Period) : QList<DrillRow>();
        m_Stats = computeStatistics(m_Drills, m_Zone);
        showStatistics();
        return;
    }
    const int key = m_Type * 16 + int(m_Period);
    if (const auto it = m_Cache.constFind(key); it != m_Cache.constEnd()) {
        m_Drills = it->drills;
        m_Stats = it->stats;
        m_Loading = false;
        if (m_Status->text() == kLoading)
            m_Status->clear();
        showStatistics();
        return;
    }
    m_Loading = true;
    m_Status->setText(kLoading);
    auto promise = std::make_shared<QPromise<CStatsDlg::Loaded>>();
    auto *watcher = new QFutureWatcher<CStatsDlg::Loaded>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation, key] {
        watcher->deleteLater();
        if (watcher->future().resultCount() == 0)
            return;
        CStatsDlg::Loaded f = watcher->future().takeResult();
        m_Cache.insert(key, f);
        if (generation != m_Generation)
            return; // a newer reload is on its way
        m_Drills = std::move(f.drills);
        m_Stats = std::move(f.stats);
        m_Loading = false;
        if (m_Status->text() == kLoading)
            m_Status->clear();
        showStatistics();
    });
    watcher->setFuture(promise->future());
    // The worker gets copies: the window may close before it is done.
    QThreadPool::globalInstance()->start([promise, source = m_Source, type = m_Type, period = m_Period, zone = m_Zone] {
        promise->start();
        CStatsDlg::Loaded f;
        f.drills = source(type, period);
        f.stats = computeStatistics(f.drills, zone);
        // The window lists drills, never their keystrokes: kept small.
        for (DrillRow &d : f.drills)
            d.keys = {};
        promise->addResult(std::move(f));
        promise->finish();
    });
}

void CStatsDlg::showEvent(QShowEvent *e)
{
    if (!m_Loaded)
        reload();
    QDialog::showEvent(e);
}

void CStatsDlg::showStatistics()
{
    showSummary();
    m_Model->setKeys(m_Stats.keys);
    m_Board->setKeys(m_Type, m_Stats.keys);
    m_Progress->setDays(m_Stats.days);
    listDay(-1);
}

void CStatsDlg::showSummary()
{
    const Summary &s = m_Stats.summary;
    const bool any = s.drills > 0;
    const auto set = [this](const char *name, const QString &text) {
        m_Summary.value(QString::fromLatin1(name))->setText(text);
    };
    const QString none = QStringLiteral("―");
    set("drills", stats::drillsText(s.drills));
    set("keys", QString::number(s.keys));
    set("accuracy", any ? stats::accuracyText(s.accuracyPercent) : none);
    const auto speed = [&](const char *row, const Speed &v) {
        set((QByteArray(row) + "Kpm").constData(), any ? QString::number(v.keysPerMinute, 'f', 1) : none);
        set((QByteArray(row) + "Hps").constData(), any ? QString::number(v.hitsPerSecond, 'f', 2) : none);
    };
    speed("last", s.last);
    speed("avg", s.averageLast10);
    speed("best", s.best);
}

void CStatsDlg::OnDayClicked(int day)
{
    m_Progress->setSelectedDay(day);
    listDay(day);
}

void CStatsDlg::listDay(int day)
{
    m_DayList->clear();
    if (day < 0 || day >= m_Stats.days.size()) {
        m_DayTitle->setText(m_Stats.days.isEmpty() ? QStringLiteral("この期間のドリルはありません。")
                                                   : QStringLiteral("日をクリックすると、その日のドリルが出ます。"));
        return;
    }
    const DayStat &d = m_Stats.days.at(day);
    m_DayTitle->setText(QStringLiteral("%1 のドリル（%2回）")
                            .arg(d.date.toString(QStringLiteral("yyyy/M/d")))
                            .arg(d.drills));
    for (int i : d.drillIndexes)
        if (i >= 0 && i < m_Drills.size())
            m_DayList->addItem(stats::drillLine(m_Drills.at(i), m_Zone));
}

void CStatsDlg::OnExport()
{
    if (!m_Export)
        return;
    const QString path = m_Chooser(this, true);
    if (path.isEmpty())
        return;
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix != QStringLiteral("csv") && suffix != QStringLiteral("json")) {
        showMessage(this, QStringLiteral("ファイルの種類は .csv か .json にしてください。\n") + path);
        return;
    }
    QString error;
    if (!m_Export(path, &error)) {
        showMessage(this, QStringLiteral("エクスポートできませんでした。\n") + path
                              + (error.isEmpty() ? QString() : QStringLiteral("\n") + error));
        return;
    }
    m_Status->setText(QStringLiteral("エクスポートしました：") + QDir::toNativeSeparators(path));
}

void CStatsDlg::OnImport()
{
    if (!m_Import)
        return;
    const QString path = m_Chooser(this, false);
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().toLower() != QStringLiteral("json")) {
        showMessage(this, QStringLiteral("インポートできるのは .json のファイルです。\n") + path);
        return;
    }
    QString error;
    m_Cache.clear();
    if (!m_Import(path, &error)) {
        showMessage(this, QStringLiteral("インポートできませんでした。\n") + path
                              + (error.isEmpty() ? QString() : QStringLiteral("\n") + error));
        return;
    }
    reload();
    m_Status->setText(QStringLiteral("インポートしました：") + QDir::toNativeSeparators(path)
                      + (error.isEmpty() ? QString() : QStringLiteral("　") + error));
}
