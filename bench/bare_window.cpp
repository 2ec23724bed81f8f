// The yardstick for start-up time and memory: a bare Qt window with a menu bar.
// It takes keys without showing them; with BARE_WINDOW_PAINT_KEYS set, every key
// repaints one 32 x 32 cell (the toolkit's floor for a key on screen).
#include "platform/startup_probe.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenuBar>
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
        if (!m_PaintKeys || e->text().isEmpty())
            return QWidget::keyPressEvent(e);
        m_Keys++;
        update(QRect((m_Keys % 10) * 32, 0, 32, 32));
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        if (m_Keys > 0)
            p.fillRect(QRect((m_Keys % 10) * 32 + 4, 4, 24, 24), m_Keys % 2 ? Qt::red : Qt::blue);
        pelko::startupProbeFirstPaint();
    }

private:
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
