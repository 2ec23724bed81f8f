// The learner's aids in the view: a course stage passed by typed keys opens
// the next, the welcome of a new user, the status line under the grid, the
// spelling guide under the kana and the one-page result.
#include "support/drill_probe.h"
#include "support/modal_watcher.h"
#include "support/view_host.h"
#include "drill/romaji_course.h"
#include "history/history_store.h"
#include "platform/commands.h"
#include "platform/messagebox.h"
#include "platform/paths.h"
#include "records/log_file.h"
#include "drill/grid_geometry.h"
#include "reports/COneResultDlg.h"

#include <QFile>
#include <QProgressBar>
#include <QtTest>

using namespace pelko;

namespace {

bool anyText(const MessageRecorder &rec, const QString &part)
{
    for (const ShownMessage &m : rec.messages)
        if (m.text.contains(part))
            return true;
    return false;
}

// Pixels of the area that are neither white nor grey.
int colouredPixels(const QImage &img, const QRect &area, bool greyToo)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = img.pixelColor(x, y);
            const bool grey = c.red() == c.green() && c.green() == c.blue();
            if (c != Qt::white && (greyToo || !grey))
                ++n;
        }
    return n;
}

} // namespace

class TestViewCourse : public QObject
{
    Q_OBJECT
    std::unique_ptr<ViewHost> m_Host;
    CPelkoView *m_View = nullptr;

    // Types the drill on screen by the spelling its guide shows, key by key.
    void typeByTheGuide()
    {
        const RunningDrill *d = m_View->drill();
        QVERIFY(d);
        for (int keys = 0; m_View->state().m_PlayFlug == 1 && keys < 1000; ++keys) {
            const romaji::CellGuide g = d->guideUnder(d->currentCell());
            QVERIFY(!g.rest.isEmpty());
            m_View->OnChar(g.rest.at(0).unicode());
        }
    }
    QList<history::DrillRow> stored()
    {
        history::HistoryStore s(m_View->historyPath());
        if (!s.open().ok())
            return {};
        return s.allDrills();
    }

private slots:
    void init()
    {
        m_Host = std::make_unique<ViewHost>(QStringLiteral("coursetest"), 7);
        m_View = m_Host->view.get();
        m_View->stateForTesting().m_TimeFlug = 4; // 練習: no limit
        m_View->stateForTesting().m_TimeLimit = 0;
        QVERIFY(m_Host->show());
        m_View->SetUpHistory();
    }
    void cleanup() { m_Host.reset(); }

    void aPassedStageOpensTheNext()
    {
        MessageRecorder rec;
        ModalWatcher watcher;
        // Stage 2 is not open yet: refused with a word, nothing changes.
        QVERIFY(m_View->OnCommand(cmd::CourseStageFirst + 1));
        QCOMPARE(m_View->state().m_CourseStage, 0);
        QVERIFY(anyText(rec, QStringLiteral("まだ選べません")));
        QVERIFY(!m_View->IsCommandOpen(cmd::CourseStageFirst + 1));

        m_View->OnCommand(cmd::CourseStageFirst);
        QCOMPARE(m_View->state().m_CourseStage, 1);
        QCOMPARE(m_View->state().m_TypeFlug, kRomajiType);
        QVERIFY(m_View->IsCommandChecked(cmd::CourseStageFirst));
        m_View->OnStart();
        QCOMPARE(romajiOf(*m_View).text, course::makeStageDrill(1, 7));
        const double romajiBest = *m_View->stateForTesting().best(kRomajiType);
        rec.clear();
        typeByTheGuide();
        QCOMPARE(m_View->state().m_PlayFlug, 0);

        // The verdict names both figures and the next stage; the course moves on.
        QVERIFY(anyText(rec, QStringLiteral("正確さ 100.0 %（目標 95 % 以上）")));
        QVERIFY(anyText(rec, QStringLiteral("合格！ 次は ステージ2")));
        QCOMPARE(m_View->lastCourseStage(), 1);
        QVERIFY(m_View->lastVerdict().passed());
        QCOMPARE(m_View->state().m_CourseStage, 2);
        QVERIFY(m_View->IsCommandOpen(cmd::CourseStageFirst + 1));
        QVERIFY(!m_View->IsCommandOpen(cmd::CourseStageFirst + 2));
        QCOMPARE(m_View->courseProgress().reached, 2);
        // A romaji drill in the records and the log, with its stage in the history,
        // but the stage's easy drill is not the romaji best.
        QCOMPARE(*m_View->stateForTesting().best(kRomajiType), romajiBest);
        QVERIFY(QFile::exists(userFolder(QStringLiteral("coursetest")) + QStringLiteral("/RomajiDetail.dat")));
        const QList<history::DrillRow> rows = stored();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().courseStage, 1);
        QCOMPARE(rows.first().type, kRomajiType);

        // A type from the menu leaves the course; a plain romaji drill is no course drill.
        m_View->OnCommand(cmd::Romaji);
        QCOMPARE(m_View->state().m_CourseStage, 0);
    }

    void aStageStillToPassSaysWhatFellShort()
    {
        MessageRecorder rec;
        ModalWatcher watcher;
        m_View->OnCommand(cmd::CourseStageFirst);
        m_View->OnStart();
        // One wrong key in ten: 90 %.
        const RunningDrill *d = m_View->drill();
        for (int keys = 0; m_View->state().m_PlayFlug == 1 && keys < 1000; ++keys) {
            if (keys % 10 == 5)
                m_View->OnChar('q');
            m_View->OnChar(d->guideUnder(d->currentCell()).rest.at(0).unicode());
        }
        QVERIFY(anyText(rec, QStringLiteral("ステージ1「あ行（母音）」 はまだ合格していません：正確さがあと")));
        QCOMPARE(m_View->state().m_CourseStage, 1);
        QCOMPARE(m_View->courseProgress().reached, 1);
    }

    void welcomeUntilTheFirstDrillIsFinished()
    {
        MessageRecorder rec;
        ModalWatcher watcher;
        QVERIFY(!m_View->showsWelcome()); // decided at the start-up only
        m_View->SetUpWelcome();
        QVERIFY(m_View->showsWelcome());
        QImage img = m_View->grab(m_View->drillArea()).toImage();
        // Several lines of text, from the top part of the view down to the hint.
        QVERIFY(colouredPixels(img, QRect(0, 0, img.width(), img.height() / 3), true) > 200);
        QVERIFY(colouredPixels(img, QRect(0, img.height() * 2 / 3, img.width(), img.height() / 3), true) > 50);
        // A drill stopped leaves the welcome; a drill finished ends it.
        m_View->OnCommand(cmd::CourseStageFirst);
        m_View->OnStart();
        QVERIFY(!m_View->showsWelcome());
        m_View->OnStop();
        QVERIFY(m_View->showsWelcome());
        m_View->OnStart();
        typeByTheGuide();
        m_View->OnStop();
        QVERIFY(!m_View->showsWelcome());
        // A user who has a log of any type is not new.
        QFile log(userFolder(QStringLiteral("coursetest")) + QLatin1Char('/') + logFileName(3));
        QVERIFY(log.open(QIODevice::WriteOnly));
        log.close();
        m_Host.reset();
        m_Host = std::make_unique<ViewHost>(QStringLiteral("coursetest2"), 7);
        m_View = m_Host->view.get();
        QFile other(userFolder(QStringLiteral("coursetest2")) + QLatin1Char('/') + logFileName(3));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.close();
        m_View->SetUpWelcome();
        QVERIFY(!m_View->showsWelcome());
        QVERIFY(m_View->showsStartHint());
    }

    void statusLineFollowsKeysAndSeconds()
    {
        MessageRecorder rec;
        m_View->stateForTesting().m_TimeFlug = 1;
        m_View->stateForTesting().m_TimeLimit = 60;
        m_View->OnCommand(cmd::Random);
        QVERIFY(m_View->liveStatus().isEmpty());
        const QRect strip = m_View->statusArea();
        const QRect grid = gridGeometry(m_View->width(), m_View->height()).cell(99);
        QVERIFY(!strip.isEmpty());
        QVERIFY(strip.top() > grid.bottom() && strip.bottom() < m_View->progressBar()->geometry().top());
        m_View->OnStart();
        QCOMPARE(m_View->liveStatus(), QStringLiteral("残り 60 秒　　0.00 発／秒　　正確さ ―"));
        m_View->OnChar(letters(*m_View).m_Question[0]);
        m_View->OnChar(letters(*m_View).m_Question[1] == 'a' ? 'b' : 'a');
        QCOMPARE(m_View->liveStatus(), QStringLiteral("残り 60 秒　　1.00 発／秒　　正確さ 50.0 %"));
        m_View->OnTimer(CPelkoView::kTimerId);
        m_View->OnTimer(CPelkoView::kTimerId);
        QCOMPARE(m_View->liveStatus(), QStringLiteral("残り 58 秒　　0.50 発／秒　　正確さ 50.0 %"));
        // On screen: the strip holds text while the drill runs and is blank after it.
        QVERIFY(colouredPixels(m_View->grab(strip).toImage(), QRect(QPoint(), strip.size()), true) > 20);
        m_View->OnStop();
        QVERIFY(m_View->liveStatus().isEmpty());
        QCOMPARE(colouredPixels(m_View->grab(strip).toImage(), QRect(QPoint(), strip.size()), true), 0);
    }

    void guideUnderTheKanaCanBeTurnedOff()
    {
        MessageRecorder rec;
        m_View->OnCommand(cmd::Romaji);
        m_View->OnStart();
        const GridGeometry g = gridGeometry(m_View->width(), m_View->height());
        // The bottom strip of a later cell, below the kana.
        const QRect cell = g.cell(5);
        const QRect below(cell.x(), cell.y() + g.textOffset + g.fontHeight + 1, cell.width(),
                          cell.bottom() - (cell.y() + g.textOffset + g.fontHeight));
        QVERIFY(m_View->state().m_RomajiGuideFlug == 1);
        QVERIFY(colouredPixels(m_View->grab(below).toImage(), QRect(QPoint(), below.size()), true) > 5);
        QVERIFY(!m_View->drill()->guideUnder(5).rest.isEmpty());
        // The current cell: typed keys blue beside the grey rest.
        const RunningDrill *d = m_View->drill();
        const QString spelling = d->guideUnder(0).rest;
        if (spelling.size() > 1 && d->currentCell() == 0) {
            m_View->OnChar(spelling.at(0).unicode());
            if (d->currentCell() == 0) {
                const QRect first = g.cell(0);
                const QRect strip(first.x(), first.y() + g.textOffset + g.fontHeight + 1, first.width(),
                                  first.bottom() - (first.y() + g.textOffset + g.fontHeight));
                QVERIFY(colouredPixels(m_View->grab(strip).toImage(), QRect(QPoint(), strip.size()), false) > 3);
            }
        }
        m_View->OnCommand(cmd::RomajiGuide);
        QCOMPARE(m_View->state().m_RomajiGuideFlug, 0);
        QVERIFY(!m_View->IsCommandChecked(cmd::RomajiGuide));
        QCOMPARE(colouredPixels(m_View->grab(below).toImage(), QRect(QPoint(), below.size()), true), 0);
    }

    void onePageResultReplacesTheBoxesAndEnterGoesOn()
    {
        MessageRecorder rec;
        ModalWatcher watcher;
        QString shownText;
        watcher.onDialog = [&](QDialog *d) {
            if (auto *one = qobject_cast<COneResultDlg *>(d))
                shownText = one->text().next.join(QLatin1Char('\n'));
            d->accept();
        };
        m_View->OnCommand(cmd::OneResult);
        QCOMPARE(m_View->state().m_OneResultFlug, 1);
        m_View->OnCommand(cmd::CourseStageFirst);
        m_View->OnStart();
        typeByTheGuide();
        // No box of the sequence: one dialog, with the course's next step.
        QVERIFY(rec.messages.isEmpty());
        bool one = false, result = false;
        for (const ModalWatcher::Seen &s : watcher.seen) {
            one = one || s.className == QLatin1String("COneResultDlg");
            result = result || s.className == QLatin1String("CResultDlg");
        }
        QVERIFY(one);
        QVERIFY(!result);
        QVERIFY2(shownText.contains(QStringLiteral("合格！ 次は ステージ2")), qPrintable(shownText));
        // Its default button starts the next drill: the stage it opened.
        QTRY_COMPARE(m_View->state().m_PlayFlug, 1);
        QCOMPARE(romajiOf(*m_View).text, course::makeStageDrill(2, 7));
        m_View->OnStop();
    }
};

QTEST_MAIN(TestViewCourse)
#include "tst_view_course.moc"
