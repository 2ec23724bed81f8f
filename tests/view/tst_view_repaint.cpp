// A key repaints only the grid cells whose look changed and the status text
// under them, and what is then on screen is what a whole repaint would show:
// letters, kana, the blind-master tints and the romaji drill with its
// typed-so-far letters, misses included.
#include "support/drill_probe.h"
#include "support/view_host.h"
#include "drill/grid_geometry.h"
#include "drill/romaji_drill.h"
#include "platform/commands.h"
#include "platform/messagebox.h"

#include <QPainter>
#include <QProgressBar>
#include <QtTest>

using namespace pelko;

class TestViewRepaint : public QObject
{
    Q_OBJECT

    std::unique_ptr<ViewHost> m_Host;
    CPelkoView *m_View = nullptr;
    QImage m_Screen; // the view as only its repainted regions made it

    QImage wholePaint()
    {
        QImage img(m_View->size(), QImage::Format_RGB32);
        img.fill(Qt::magenta);
        m_View->render(&img);
        return img;
    }
    // Paints what the view asks to repaint onto the screen image; returns the region.
    QRegion repaint()
    {
        const QRegion r = m_View->changedDrillRegion();
        m_View->render(&m_Screen, r.boundingRect().topLeft(), r);
        return r;
    }
    // The next right key of the drill shown.
    unsigned char rightKey() const
    {
        const PelkoState &s = m_View->state();
        return s.m_TypeFlug == kRomajiType ? romaji::nextKey(romajiOf(*m_View)) : letters(*m_View).m_Question[letters(*m_View).m_InputPos];
    }
    // The columns of `strip` that show anything but white in `img`, the strip's height.
    static QRect inkIn(const QImage &img, const QRect &strip)
    {
        int left = strip.right() + 1, right = -1;
        for (int y = strip.top(); y <= strip.bottom(); ++y)
            for (int x = strip.left(); x <= strip.right(); ++x)
                if (img.pixel(x, y) != qRgb(255, 255, 255)) {
                    left = qMin(left, x);
                    right = qMax(right, x);
                }
        return right < 0 ? QRect() : QRect(left, strip.top(), right - left + 1, strip.height());
    }

private slots:
    void init()
    {
        m_Host = std::make_unique<ViewHost>(QStringLiteral("repainttest"), 7);
        m_View = m_Host->view.get();
        QVERIFY(m_Host->show());
    }
    void cleanup() { m_Host.reset(); }

    void keysRepaintTheChangedCellsOnly_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("keys"); // '+': the right key; '|': a second passes; anything else is typed as it is
        QTest::addColumn<QSize>("size");
        const QSize small(392, 400);
        // Cells of 384 x 214: a dozen pictures fill their bound, the other looks
        // are painted straight onto the window.
        const QSize huge(3840, 2160 + 20);
        QTest::newRow("letters") << 1 << 0 << QStringLiteral("++#+|@@++") << small;
        QTest::newRow("blind master tints") << 1 << 1 << QStringLiteral("+#++#") << small;
        QTest::newRow("kana") << 3 << 0 << QStringLiteral("+?++") << small;
        QTest::newRow("digits") << 4 << 0 << QStringLiteral("++x+") << small;
        QTest::newRow("romaji, misses and letters typed so far") << 5 << 0 << QStringLiteral("+q++++#++|+++") << small;
        QTest::newRow("letters, huge cells") << 1 << 0 << QStringLiteral("++#+@") << huge;
        QTest::newRow("romaji, huge cells") << 5 << 0 << QStringLiteral("+q++#") << huge;
    }
    void keysRepaintTheChangedCellsOnly()
    {
        QFETCH(int, type);
        QFETCH(int, mode);
        QFETCH(QString, keys);
        QFETCH(QSize, size);
        const int maxCells = 2; // the cell typed and the next one
        m_View->resize(size);
        MessageRecorder quiet;
        m_View->stateForTesting().m_ModeFlug = mode;
        m_View->OnCommand(type == kRomajiType ? cmd::Romaji : type == 1 ? cmd::Random : type == 3 ? cmd::Kana : cmd::Suuji);
        QCOMPARE(m_View->state().m_TypeFlug, type);
        m_View->OnStart();
        QCOMPARE(m_View->state().m_PlayFlug, 1);
        m_Screen = wholePaint();
        const QRect cell = gridGeometry(size.width(), size.height()).cell(0);
        const QRect strip = m_View->statusArea();
        for (int k = 0; k < keys.size(); ++k) {
            const QChar c = keys.at(k);
            const QRect inkBefore = inkIn(m_Screen, strip);
            const QString statusBefore = m_View->liveStatus();
            if (c == u'|')
                m_View->OnTimer(CPelkoView::kTimerId);
            else
                m_View->OnChar(c == u'+' ? rightKey() : c.unicode());
            const QRegion r = repaint();
            QVERIFY2(!r.isEmpty(), qPrintable(QStringLiteral("key %1 repainted nothing").arg(k)));
            // A second moves the progress bar too, which repaints itself.
            if (c == u'|') {
                const QRect bar = m_View->progressBar()->geometry();
                QPainter(&m_Screen).fillRect(bar, Qt::magenta);
                m_View->render(&m_Screen, bar.topLeft(), QRegion(bar));
            }
            // The grid's part: the status line under it follows every key as well.
            int area = 0;
            for (const QRect &rect : r - strip)
                area += rect.width() * rect.height();
            QVERIFY2(area <= maxCells * cell.width() * cell.height(),
                     qPrintable(QStringLiteral("key %1 repainted %2 px").arg(k).arg(area)));
            const QImage whole = wholePaint();
            QVERIFY2(m_Screen == whole, qPrintable(QStringLiteral("screen differs after key %1").arg(k)));
            // The strip's part: the old and the new text, not the strip from edge to edge.
            const QRect text = (inkBefore | inkIn(whole, strip)).adjusted(-8, 0, 8, 0);
            QVERIFY2((r & strip).subtracted(text).isEmpty(),
                     qPrintable(QStringLiteral("key %1 repainted the status strip beyond its text").arg(k)));
            // While only the figures' digits change, the line's first and last
            // characters stay as they are on screen.
            const QString statusAfter = m_View->liveStatus();
            if (statusAfter != statusBefore && statusAfter.size() == statusBefore.size())
                QVERIFY2((r & strip).boundingRect().width() < inkIn(whole, strip).width(),
                         qPrintable(QStringLiteral("key %1 repainted the whole status text for a few digits").arg(k)));
            // Only the romaji drill's current cell is always due (its typed-so-far letters).
            const QRegion due = m_View->changedDrillRegion();
            QVERIFY(type == kRomajiType ? due.boundingRect().width() <= cell.width() && due.rectCount() <= 1 : due.isEmpty());
        }
    }

    // A repaint of part of a cell (an uncovered corner) leaves that cell to be
    // painted whole with the next key.
    void aPartlyRepaintedCellIsRepaintedWholeLater()
    {
        MessageRecorder quiet;
        m_View->OnCommand(cmd::Random);
        m_View->OnStart();
        m_Screen = wholePaint();
        m_View->OnChar(rightKey()); // cells 0 and 1 change
        const QRect half(0, 0, 20, 37);
        m_View->render(&m_Screen, QPoint(), QRegion(half));
        QVERIFY(m_View->changedDrillRegion().contains(QRect(0, 0, 39, 37)));
        repaint();
        QCOMPARE(m_Screen, wholePaint());
    }

    // A new size repaints the whole drill area.
    void aNewSizeRepaintsEverything()
    {
        MessageRecorder quiet;
        m_View->OnStart();
        wholePaint();
        QVERIFY(m_View->changedDrillRegion().isEmpty());
        m_View->resize(500, 420);
        QCOMPARE(m_View->changedDrillRegion(), QRegion(m_View->drillArea()));
    }
};

QTEST_MAIN(TestViewRepaint)
#include "tst_view_repaint.moc"
