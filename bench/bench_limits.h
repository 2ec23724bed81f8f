#pragma once
// The quick mode of the benchmarks (PELKO_BENCH_QUICK=1, as CI runs them): one
// repetition of one iteration over small inputs, so that a benchmark that hangs
// or crashes fails within a minute. Its figures mean nothing.
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QtGlobal>
#include <benchmark/benchmark.h>

namespace pelko_bench {

inline bool quick()
{
    return qEnvironmentVariableIntValue("PELKO_BENCH_QUICK") != 0;
}

// Applied last to every benchmark.
inline void limits(benchmark::internal::Benchmark *b)
{
    if (quick())
        b->Iterations(1)->Repetitions(1);
}

// The full size of an input, or the small one in quick mode.
inline int size(int full, int small)
{
    return quick() ? small : full;
}

// Rejects any modal dialog that opens while it lives (its exec() would wait for
// a user who never comes) and remembers that it did, so that the benchmark can
// fail instead of hanging.
class ModalGuard
{
public:
    ModalGuard()
    {
        m_Timer.setInterval(50);
        QObject::connect(&m_Timer, &QTimer::timeout, [this] {
            if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                m_Closed = true;
                d->reject();
            }
        });
        m_Timer.start();
    }
    bool closedOne() const { return m_Closed; }

private:
    QTimer m_Timer;
    bool m_Closed = false;
};

} // namespace pelko_bench
