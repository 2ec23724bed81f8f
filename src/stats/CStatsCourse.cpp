/*
 * Shows the course as a line with the stage reached and a read-only table with one row per stage.
 * The constructor builds the widgets and calls setProgress() with empty progress, so the rows are
 * filled before any history is known; each later call rewrites all cells. The number of rows is
 * fixed at construction.
 */
#include "stats/CStatsCourse.h"

#include "drill/romaji_course.h"
#include "reports/one_result.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace pelko;

CStatsCourse::CStatsCourse(QWidget *parent) : QGroupBox(tr("コース"), parent)
{
    setObjectName(QStringLiteral("courseBox"));
    auto *layout = new QVBoxLayout(this);
    m_Reached = new QLabel(this);
    m_Reached->setObjectName(QStringLiteral("courseReached"));
    layout->addWidget(m_Reached);
    // The headers below and the cells in setProgress() have to keep to these six columns, in the
    // same order.
    m_Table = new QTableWidget(course::stageCount(), 6, this);
    m_Table->setObjectName(QStringLiteral("courseTable"));
    m_Table->setHorizontalHeaderLabels({tr("ステージ"), tr("目標"), tr("回数"), tr("最高の速さ"), tr("最高の正確さ"), tr("合格")});
    m_Table->verticalHeader()->hide();
    m_Table->verticalHeader()->setDefaultSectionSize(m_Table->fontMetrics().height() + 4);
    m_Table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_Table->horizontalHeader()->setStretchLastSection(true);
    m_Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_Table->setSelectionMode(QAbstractItemView::NoSelection);
    layout->addWidget(m_Table);
    setProgress({});
}

void CStatsCourse::setProgress(const history::CourseProgress &p)
{
    m_Reached->setText(tr("到達ステージ：%1").arg(report::stageTitle(p.reached)));
    const QString none = QStringLiteral("―");
    for (int n = 1; n <= course::stageCount(); ++n) {
        // May be null; the stage then counts 0 drills and shows dashes for its best results.
        const history::StageProgress *s = p.stage(n);
        const bool any = s && s->drills > 0;
        // bestAccuracy is a fraction: 0.974 shows as "97.4 %". In the last cell passed wins over
        // unlocked.
        const QStringList cells{
            report::stageTitle(n),
            QString::number(course::stageAt(n)->target, 'f', 1),
            QString::number(s ? s->drills : 0),
            any ? QString::number(s->bestRate, 'f', 2) : none,
            any ? QString::number(s->bestAccuracy * 100.0, 'f', 1) + QStringLiteral(" %") : none,
            s && s->passed ? tr("合格") : p.unlocked(n) ? tr("挑戦中") : tr("未開放"),
        };
        for (int c = 0; c < cells.size(); ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            item->setTextAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
            // Stage 1 goes to row 0. The table owns the item and deletes the one it replaces.
            m_Table->setItem(n - 1, c, item);
        }
    }
}
