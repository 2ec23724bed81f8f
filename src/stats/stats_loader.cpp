/*
 * Delivers statistics in one of three ways: computed at once on the calling thread, copied from
 * the cache, or computed on the global thread pool and sent by loaded(). A generation number ties
 * these together, so an overtaken worker may still fill the cache but does not announce its
 * result.
 */
#include "stats/stats_loader.h"

#include <QFutureWatcher>
#include <QPromise>
#include <QThreadPool>
#include <memory>

using namespace pelko::history;

CStatsLoader::CStatsLoader(Source source, QObject *parent) : QObject(parent), m_Source(std::move(source)) {}

bool CStatsLoader::load(int type, Period period, const QTimeZone &zone, CStatsLoaded *out)
{
    // Counted up on the immediate paths too, or a worker still running could emit loaded() over
    // the figures returned here.
    const int generation = ++m_Generation;
    if (!m_Background || !m_Source) {
        m_Loading = false;
        const StatsInput in = m_Source ? m_Source(type, period) : StatsInput();
        out->stats = computeStatistics(in, zone);
        out->drills = in.drills;
        return true;
    }
    // Keys stay distinct as long as the period's value is within 0..15.
    const int key = type * 16 + int(period);
    if (const auto it = m_Cache.constFind(key); it != m_Cache.constEnd()) {
        m_Loading = false;
        *out = *it;
        return true;
    }
    m_Loading = true;
    auto promise = std::make_shared<QPromise<CStatsLoaded>>();
    auto *watcher = new QFutureWatcher<CStatsLoaded>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation, key] {
        watcher->deleteLater();
        if (watcher->future().resultCount() == 0)
            return;
        CStatsLoaded f = watcher->future().takeResult();
        m_Cache.insert(key, f);
        if (generation != m_Generation)
            return; // a newer load is on its way
        m_Loading = false;
        emit loaded(f);
    });
    // The future is set after connecting, so that the finished signal cannot be missed.
    watcher->setFuture(promise->future());
    // The worker gets copies: the window may close before it is done.
    QThreadPool::globalInstance()->start([promise, source = m_Source, type, period, zone] {
        promise->start();
        CStatsLoaded f;
        StatsInput in = source(type, period);
        f.stats = computeStatistics(in, zone);
        f.drills = std::move(in.drills);
        // The window lists drills, never their keystrokes: kept small.
        for (DrillRow &d : f.drills)
            d.keys = {};
        promise->addResult(std::move(f));
        promise->finish();
    });
    return false;
}
