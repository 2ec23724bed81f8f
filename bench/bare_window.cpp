// The yardstick for start-up time and memory: a bare Qt window with a menu bar.
// It takes keys without showing them; with BARE_WINDOW_PAINT_KEYS set, every key
// repaints one 32 x 32 cell (the toolkit's floor for a key on screen). With
// BARE_WINDOW_DRILL set it does a drill's visible work the plainest Qt way: Space
// starts, every letter repaints two 32 x 32 cells (a circle and a letter, the next
// cell's letter), and the 100th letter brings three message boxes, one after another.
#include "platform/startup_probe.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>

namespace {
class Area : public QWidget
{
public:
    Area()
    {
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        if (m_Drill)
            return drillKey(e);
        if (!m_PaintKeys || e->text().isEmpty())
            return QWidget::keyPressEvent(e);
        m_Keys++;
        update(QRect((m_Keys % 10) * 32, 0, 32, 32));
    }

    void paintEvent(QPaintEvent *e) override
    {
        QPainter p(this);
        if (m_Drill) {
            paintDrill(p, e->rect());
            return;
        }
        p.fillRect(rect(), Qt::white);
        if (m_Keys > 0)
            p.fillRect(QRect((m_Keys % 10) * 32 + 4, 4, 24, 24), m_Keys % 2 ? Qt::red : Qt::blue);
        pelko::startupProbeFirstPaint();
    }

private:
    static QRect cell(int i) { return QRect((i % 10) * 32, (i / 10) * 32, 32, 32); }

    void drillKey(QKeyEvent *e)
    {
        if (e->text().isEmpty())
            return QWidget::keyPressEvent(e);
        if (m_Pos < 0) {
            if (e->key() == Qt::Key_Space) {
                m_Pos = 0;
                update();
            }
            return;
        }
        m_Typed[m_Pos] = e->text().at(0);
        update(cell(m_Pos).united(cell(m_Pos + 1)));
        if (++m_Pos < 100)
            return;
        m_Pos = -1;
        QMessageBox::information(this, QStringLiteral("bare"), QStringLiteral("Ｆｉｎｉｓｈ！！"));
        QMessageBox::information(this, QStringLiteral("bare"), QStringLiteral("100 打 / 0 ミス"));
        QMessageBox::information(this, QStringLiteral("bare"), QStringLiteral("最高記録を更新しました"));
        update();
    }

    void paintDrill(QPainter &p, const QRect &r)
    {
        p.fillRect(r, Qt::white);
        for (int i = 0; i < 100 && m_Pos >= 0; ++i) {
            const QRect c = cell(i);
            if (!c.intersects(r))
                continue;
            if (i < m_Pos) {
                p.setPen(QPen(Qt::red, 3));
                p.drawEllipse(c.adjusted(1, 1, -1, -1));
            }
            p.setPen(i == m_Pos ? Qt::blue : Qt::black);
            p.drawText(c, Qt::AlignCenter, i < m_Pos ? QString(m_Typed[i]) : QStringLiteral("ｍ"));
        }
    }

    const bool m_Drill = qEnvironmentVariableIsSet("BARE_WINDOW_DRILL");
    int m_Pos = -1;
    QChar m_Typed[100];
    const bool m_PaintKeys = qEnvironmentVariableIsSet("BARE_WINDOW_PAINT_KEYS");
    int m_Keys = 0;
};
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow w;
    w.menuBar()->addAction(QStringLiteral("開始（&S）"));
    w.menuBar()->addAction(QStringLiteral("終了(&X)"));
    w.menuBar()->addMenu(QStringLiteral("設定（&D）"))->addAction(QStringLiteral("ランダム（&R）"));
    auto *area = new Area;
    w.setCentralWidget(area);
    w.setWindowTitle(QStringLiteral("bare"));
    w.resize(400, 500);
    area->setFocus();
    w.show();
    return app.exec();
}
