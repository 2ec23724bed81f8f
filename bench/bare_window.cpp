// The yardstick for start-up time and memory: a bare Qt window with a menu bar.
#include "platform/startup_probe.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>

namespace {
class Area : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        pelko::startupProbeFirstPaint();
    }
};
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow w;
    w.menuBar()->addAction(QStringLiteral("開始（&S）"));
    w.menuBar()->addAction(QStringLiteral("終了(&X)"));
    w.menuBar()->addMenu(QStringLiteral("設定（&D）"))->addAction(QStringLiteral("ランダム（&R）"));
    w.setCentralWidget(new Area);
    w.resize(400, 500);
    w.show();
    return app.exec();
}
