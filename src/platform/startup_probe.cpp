/*
 * Reports the first paint at once, then leaves the memory reading and the quit to a single-shot
 * timer, which needs a running event loop.
 */
#include "platform/startup_probe.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>
#include <chrono>
#include <cstdio>

namespace pelko {

void startupProbeFirstPaint()
{
    static bool done = false;
    if (done || !qEnvironmentVariableIsSet("PELKO_STARTUP_PROBE"))
        return;
    done = true;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    std::printf("first-paint-ns %lld\n",
                (long long)std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
    // Flushed now because output to a pipe is buffered and would reach the reader late.
    std::fflush(stdout);
    const int idleMs = qEnvironmentVariableIntValue("PELKO_STARTUP_PROBE");
    // A value of 0, a negative one or one that is not a number waits 1000 ms.
    QTimer::singleShot(idleMs > 0 ? idleMs : 1000, [] {
        QFile status(QStringLiteral("/proc/self/status"));
        if (status.open(QIODevice::ReadOnly)) {
            for (const QByteArray &line : status.readAll().split('\n'))
                if (line.startsWith("VmRSS:"))
                    std::printf("rss-kb %s\n", line.mid(6).trimmed().split(' ').first().constData());
        }
        std::fflush(stdout);
        QCoreApplication::quit();
    });
}

} // namespace pelko
