// The statistics window as the user opens it: the view's 統計 command over the
// history in the user's folder, to the first frame painted with the figures; and
// the weak-key figures a weak drill is drawn from. Run by bench/stats.sh.
//
//   stats_probe make <user> <drills>
//       Writes the history of <user> (type 1, one drill every 72 minutes up to an
//       hour ago) through the program's own import command, 5,000 drills a file.
//   stats_probe open <user>
//       One open in this process, printed as "name value" lines:
//       open_ms        from the command to the figures painted
//       open_peak_mib  the peak of the resident memory above what it was before
//       open_held_mib  the resident memory above that while the window is open
//       type_first_ms, type_seen_ms      switching to type 4 (no drills), and back
//       period_first_ms, period_seen_ms  switching to 30 days, and back
//       weak_ms        the weak-key figures of type 1 (median of 21 draws)
//   stats_probe upgrade <user> <version>
//       A copy of the history of <user> as schema <version> (1 or 4) wrote it
//       (what later schemas added dropped), opened by the program: upgrade_ms,
//       the open that builds what the history lacks.
#include "app/history_cli.h"
#include "drill/weak_keys.h"
#include "history/history_export.h"
#include "history/history_store.h"
#include "platform/fonts.h"
#include "platform/paths.h"
#include "stats/CStatsDlg.h"
#include "view/CPelkoDoc.h"
#include "view/CPelkoView.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPixmap>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

using namespace pelko;
using namespace pelko::history;

namespace {

constexpr qint64 kSpacingMs = 72 * 60000;
constexpr int kPerFile = 5000;

// The drill at index i of n, the last an hour before now: 100 keys (letters and
// space), each key with its own error rate and pace.
DrillRow makeDrill(int i, int n, qint64 nowMs)
{
    DrillRow d;
    d.type = 1;
    d.startedMs = nowMs - 3600000 - qint64(n - 1 - i) * kSpacingMs;
    d.timeLevel = 4;
    unsigned seed = unsigned(i) * 2654435761u + 17u;
    qint64 ms = 0;
    for (int p = 0; p < 100; ++p) {
        seed = seed * 214013u + 2531011u;
        const unsigned v = seed >> 16;
        const int k = int(v % 27);
        const QString &asked = sharedKeyText(k == 26 ? ' ' : (unsigned char)('A' + k));
        const bool miss = int((v >> 5) % 1000) < 10 + (k * 37) % 120;
        const QString &typed = miss ? sharedKeyText((unsigned char)('A' + (k + 1) % 26)) : asked;
        ms += 180 + (k * 53) % 260 + int((v >> 3) % 80);
        d.keys.append({p, asked, asked, typed, ms});
        (miss ? d.misses : d.hits)++;
    }
    d.elapsedSeconds = int(ms / 1000) + 1;
    d.endedMs = d.startedMs + ms;
    d.rate = double(d.hits) / d.elapsedSeconds;
    return d;
}

int make(const QString &user, int n)
{
    QDir().mkpath(userFolder(user));
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const QString file = QDir(userFolder(user)).filePath(QStringLiteral("import.json"));
    for (int from = 0; from < n; from += kPerFile) {
        QList<DrillRow> drills;
        for (int i = from; i < std::min(n, from + kPerFile); ++i)
            drills.append(makeDrill(i, n, now));
        QString error;
        if (!writeExport(file, drills, &error)) {
            std::fprintf(stderr, "stats_probe: %s\n", qPrintable(error));
            return 1;
        }
        bool handled = false;
        QString out, err;
        const int rc = runHistoryCommand({QStringLiteral("pelko"), QStringLiteral("--import-history"), file,
                                          QStringLiteral("--user"), user},
                                         &handled, &out, &err);
        if (rc != 0) {
            std::fprintf(stderr, "stats_probe: import failed: %s\n", qPrintable(err));
            return 1;
        }
    }
    QFile::remove(file);
    return 0;
}

// Resident memory and its peak, in KiB (/proc/self/status).
qint64 statusKb(const char *field)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0)
            return std::stoll(line.substr(key.size()));
    return -1;
}

void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

double ms(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// Until the figures are in the window and laid out as the next frame shows
// them (their texts ask for a new layout, which waits in the event queue).
void waitLoaded(CStatsDlg *dlg)
{
    while (dlg->loading())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 1);
    QCoreApplication::sendPostedEvents();
}

int open(const QString &user)
{
    CPelkoDoc doc;
    CPelkoView view(&doc);
    PelkoState &s = view.stateForTesting();
    s.m_UserNameStr = user;
    s.m_TypeFlug = 1;
    s.m_SetDlgFlug = 0;
    s.m_KeyBoardDlgFlug = 0;
    s.m_BGMFlug = 0;
    view.resize(640, 480);
    view.show();
    view.SetUpHistory();
    QApplication::processEvents();

    std::vector<std::pair<const char *, double>> out;
    QElapsedTimer t;
    qint64 before = 0;
    // Inside the window's exec(): wait for the figures, paint, switch, close.
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *dlg = qobject_cast<CStatsDlg *>(QApplication::activeModalWidget());
        if (!dlg)
            return;
        poll.stop();
        waitLoaded(dlg);
        (void)dlg->grab();
        out.push_back({"open_ms", ms(t)});
        out.push_back({"open_peak_mib", double(statusKb("VmHWM") - before) / 1024});
        QApplication::processEvents();
        out.push_back({"open_held_mib", double(statusKb("VmRSS") - before) / 1024});
        const auto timed = [&](const char *name, auto change) {
            QElapsedTimer c;
            c.start();
            change();
            waitLoaded(dlg);
            (void)dlg->grab();
            out.push_back({name, ms(c)});
        };
        timed("type_first_ms", [&] { dlg->setType(4); });
        timed("type_seen_ms", [&] { dlg->setType(1); });
        timed("period_first_ms", [&] { dlg->setPeriod(Period::Last30Days); });
        timed("period_seen_ms", [&] { dlg->setPeriod(Period::All); });
        dlg->accept();
    });
    poll.start();
    resetPeak();
    before = statusKb("VmRSS");
    t.start();
    view.OnStats();
    if (out.empty()) {
        std::fprintf(stderr, "stats_probe: the statistics window did not open\n");
        return 1;
    }
    std::vector<double> weak;
    for (int i = 0; i < 21; ++i) {
        QElapsedTimer w;
        w.start();
        const std::vector<pelko::KeyStat> stats = view.weakStatsFor(1);
        weak.push_back(ms(w));
        if (stats.empty() && i == 0)
            std::fprintf(stderr, "stats_probe: no weak-key figures\n");
    }
    std::nth_element(weak.begin(), weak.begin() + 10, weak.end());
    out.push_back({"weak_ms", weak[10]});
    for (const auto &[name, v] : out)
        std::printf("%s %.3f\n", name, v);
    return 0;
}

// What each older schema lacks, taken away.
const char *const kDowngrade[] = {
    "DROP TABLE key_totals", "DROP TABLE day_drills", "PRAGMA user_version=4", // schema 4
    "DROP TABLE key_drills", "DROP TABLE key_days", "DROP INDEX drills_for_stats",
    "ALTER TABLE drills DROP COLUMN course_stage", "PRAGMA user_version=1", // schema 1
};

int upgrade(const QString &user, int version)
{
    if (version != 1 && version != 4) {
        std::fprintf(stderr, "stats_probe: no downgrade to schema %d\n", version);
        return 2;
    }
    QTemporaryDir dir(QDir(userFolder(user)).filePath(QStringLiteral("upgrade-XXXXXX")));
    const QString path = dir.filePath(HistoryStore::fileName());
    if (!QFile::copy(QDir(userFolder(user)).filePath(HistoryStore::fileName()), path)) {
        std::fprintf(stderr, "stats_probe: no history to copy\n");
        return 1;
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("downgrade"));
        db.setDatabaseName(path);
        if (!db.open())
            return 1;
        for (const char *sql : kDowngrade) {
            QSqlQuery q(db);
            if (!q.exec(QString::fromLatin1(sql))) {
                std::fprintf(stderr, "stats_probe: %s: %s\n", sql, qPrintable(q.lastError().text()));
                return 1;
            }
            if (version == 4 && std::strcmp(sql, "PRAGMA user_version=4") == 0)
                break;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("downgrade"));
    HistoryStore store(path);
    QElapsedTimer t;
    t.start();
    const StoreResult r = store.open();
    const double took = ms(t);
    if (!r.ok() || store.schemaVersion() != kSchemaVersion) {
        std::fprintf(stderr, "stats_probe: the upgrade failed: %s\n", qPrintable(r.message));
        return 1;
    }
    std::printf("upgrade_ms %.3f\n", took);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerFontSubstitutions();
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == QLatin1String("make"))
        return make(args[2], args[3].toInt());
    if (args.size() == 3 && args[1] == QLatin1String("open"))
        return open(args[2]);
    if (args.size() == 4 && args[1] == QLatin1String("upgrade"))
        return upgrade(args[2], args[3].toInt());
    std::fprintf(stderr, "usage: stats_probe make USER DRILLS | open USER | upgrade USER VERSION\n");
    return 2;
}
