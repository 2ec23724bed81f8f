/*
 * Lays out a grid of captions and value labels and fills the values from a computed summary. The
 * constructor registers the value labels in m_Figures under a name; setSummary() and figure() find
 * them by that name, so the spelling must agree between them.
 */
#include "stats/CStatsSummary.h"

#include "stats/stats_text.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>

using namespace pelko;

CStatsSummary::CStatsSummary(QWidget *parent) : QGroupBox(tr("概要"), parent)
{
    auto *grid = new QGridLayout(this);
    const auto addFigure = [&](const QString &name, int row, int col) {
        // Shows a dash until setSummary() runs. The group box is the parent and deletes the label;
        // m_Figures only refers to it.
        auto *l = new QLabel(QStringLiteral("―"), this);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QStringLiteral("0000.00")));
        l->setObjectName(QStringLiteral("summary_") + name);
        m_Figures.insert(name, l);
        grid->addWidget(l, row, col);
    };
    const auto addCaption = [&](const QString &caption, int row, int col) {
        grid->addWidget(new QLabel(caption, this), row, col);
    };
    addCaption(tr("ドリル"), 0, 0);
    addFigure(QStringLiteral("drills"), 0, 1);
    addCaption(tr("打鍵"), 0, 2);
    addFigure(QStringLiteral("keys"), 0, 3);
    addCaption(tr("正確さ"), 0, 4);
    addFigure(QStringLiteral("accuracy"), 0, 5);
    auto *kpmHead = new QLabel(stats::perMinuteUnit(), this);
    auto *hpsHead = new QLabel(stats::perSecondUnit(), this);
    kpmHead->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    hpsHead->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(kpmHead, 1, 1);
    grid->addWidget(hpsHead, 1, 3);
    // QT_TRANSLATE_NOOP only marks the captions for translation; tr() looks them up in the loop
    // below. The names are prefixes: "last" gives lastKpm and lastHps.
    const struct { const char *name; const char *caption; } speedRows[] = {
        {"last", QT_TRANSLATE_NOOP("CStatsSummary", "最新")},
        {"avg", QT_TRANSLATE_NOOP("CStatsSummary", "最近10回の平均")},
        {"best", QT_TRANSLATE_NOOP("CStatsSummary", "最高")}};
    int row = 2;
    for (const auto &r : speedRows) {
        addCaption(tr(r.caption), row, 0);
        addFigure(QString::fromLatin1(r.name) + QStringLiteral("Kpm"), row, 1);
        addFigure(QString::fromLatin1(r.name) + QStringLiteral("Hps"), row, 3);
        ++row;
    }
    // The empty column 6 takes the spare width, keeping the figures together.
    grid->setColumnStretch(6, 1);
    grid->setHorizontalSpacing(12);
}

void CStatsSummary::setSummary(const history::Summary &s)
{
    const bool any = s.drills > 0;
    // An unknown name would yield a null label here, so each name must be one the constructor
    // added.
    const auto set = [this](const QString &name, const QString &text) { m_Figures.value(name)->setText(text); };
    const QString none = QStringLiteral("―");
    set(QStringLiteral("drills"), stats::drillsText(s.drills));
    set(QStringLiteral("keys"), QString::number(s.keys));
    set(QStringLiteral("accuracy"), any ? stats::accuracyText(s.accuracyPercent) : none);
    // Without drills the speeds show a dash instead of 0.0. Otherwise 123.46 keys a minute reads
    // 123.5, and 2.058 hits a second reads 2.06.
    const auto speed = [&](const QString &row, const history::Speed &v) {
        set(row + QStringLiteral("Kpm"), any ? QString::number(v.keysPerMinute, 'f', 1) : none);
        set(row + QStringLiteral("Hps"), any ? QString::number(v.hitsPerSecond, 'f', 2) : none);
    };
    speed(QStringLiteral("last"), s.last);
    speed(QStringLiteral("avg"), s.averageLast10);
    speed(QStringLiteral("best"), s.best);
}
