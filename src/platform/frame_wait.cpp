#include "platform/frame_wait.h"

#include "platform/companion_placement.h"

#include <QScreen>
#include <cmath>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <memory>

namespace pelko {

QMargins frameMargins(const QWidget *w)
{
    const QRect f = w->frameGeometry();
    const QRect g = w->geometry();
    return QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
}

void untilFramed(QWidget *window, std::function<bool(const QMargins &frame)> step)
{
    if (step(frameMargins(window)))
        return;
    // Often at first, as a window manager frames a window within a few tenths
    // of a second, then less and less often: a window nobody frames (no window
    // manager) is not asked after twenty times a second for the whole wait.
    auto *timer = new QTimer(window);
    auto since = std::make_shared<QElapsedTimer>();
    since->start();
    QObject::connect(timer, &QTimer::timeout, window, [window, timer, since, step = std::move(step)] {
        // A busy desktop may take seconds to frame a window.
        if (step(frameMargins(window)) || since->elapsed() >= 10000) {
            timer->stop();
            timer->deleteLater();
        } else if (since->elapsed() >= 500) {
            timer->setInterval(qMin(1000, timer->interval() * 2));
        }
    });
    timer->start(50);
}

void shrinkToWorkArea(QWidget *window, const QWidget *like)
{
    const QScreen *s = like ? like->screen() : window->screen();
    if (!s)
        return;
    const QMargins frame = like ? frameMargins(like) : QMargins();
    const QSize room = s->availableGeometry().size().shrunkBy(frame);
    window->resize(window->size().boundedTo(room).expandedTo(window->minimumSize()));
}

void keepOnWorkArea(QWidget *window)
{
    untilFramed(window, [window](const QMargins &m) {
        const QScreen *s = window->screen();
        if (m.isNull() || !s)
            return false;
        const QRect frame = window->frameGeometry();
        QRect work = s->availableGeometry();
        // At a fractional scale the frame's logical size is rounded: a pixel to spare.
        const qreal ratio = window->devicePixelRatio();
        if (ratio != std::floor(ratio))
            work.adjust(0, 0, -1, -1);
        const QRect fitted = fitOnScreen(frame, work);
        if (fitted != frame)
            window->setGeometry(fitted.marginsRemoved(m));
        return true;
    });
}

} // namespace pelko
