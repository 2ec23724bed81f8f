#include "history/history_store.h"

#include "history/drill_columns.h"
#include "history/figure_tables.h"
#include "history/keystroke_codec.h"
#include "records/record_files.h"

#include <QAtomicInt>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QVariant>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

namespace pelko::history {

namespace {

// SQLite's primary result codes, as the driver reports them in nativeErrorCode().
constexpr int kSqliteBusy = 5;
constexpr int kSqliteLocked = 6;
constexpr int kSqliteReadOnly = 8;
constexpr int kSqliteCorrupt = 11;
constexpr int kSqliteFull = 13;
constexpr int kSqliteCantOpen = 14;
constexpr int kSqliteNotADb = 26;

StoreResult resultOf(const QSqlError &e)
{
    StoreResult r;
    if (!e.isValid() || e.type() == QSqlError::NoError)
        return r;
    r.message = e.text();
    // Extended codes carry the primary code in the low byte. A failed commit comes
    // without a code: SQLite's fixed words for it tell it then.
    int code = e.nativeErrorCode().toInt() & 0xFF;
    if (code == 0) {
        const QString words = e.databaseText();
        if (words.startsWith(QLatin1String("database or disk is full")))
            code = kSqliteFull;
        else if (words.startsWith(QLatin1String("database is locked")))
            code = kSqliteBusy;
        else if (words.startsWith(QLatin1String("attempt to write a readonly database")))
            code = kSqliteReadOnly;
    }
    switch (code) {
    case kSqliteBusy:
    case kSqliteLocked: r.error = StoreError::Locked; break;
    case kSqliteFull:
        // The system's own words for a full disk, as the record files give them.
        r.error = StoreError::DiskFull;
        r.message = QString::fromLocal8Bit(std::strerror(ENOSPC));
        break;
    case kSqliteCorrupt:
    case kSqliteNotADb: r.error = StoreError::Damaged; break;
    case kSqliteReadOnly: r.error = StoreError::ReadOnly; break;
    case kSqliteCantOpen:
    default: r.error = StoreError::Failed; break;
    }
    return r;
}

// One step of the schema: from version n-1 to n, in order.
const char *const kMigrations[] = {
    // 1: drills with their keystrokes, indexed by type and start time.
    "CREATE TABLE drills ("
    " id INTEGER PRIMARY KEY,"
    " started_ms INTEGER NOT NULL,"
    " ended_ms INTEGER NOT NULL,"
    " type INTEGER NOT NULL,"
    " blind_master INTEGER NOT NULL,"
    " weak_keys INTEGER NOT NULL,"
    " time_level INTEGER NOT NULL,"
    " hits INTEGER NOT NULL,"
    " misses INTEGER NOT NULL,"
    " elapsed_s INTEGER NOT NULL,"
    " rate REAL NOT NULL,"
    " keys TEXT NOT NULL)"
    ";CREATE UNIQUE INDEX drills_by_type_start ON drills(type, started_ms)"
    ";CREATE INDEX drills_by_start ON drills(started_ms)"
    // For the sqlite3 tool: one row per keystroke. Optional ("?"): an SQLite
    // built without its JSON functions still keeps the history.
    ";?CREATE VIEW keystrokes AS SELECT d.id AS drill_id, json_extract(k.value, '$[0]') AS position,"
    " json_extract(k.value, '$[1]') AS asked, json_extract(k.value, '$[2]') AS display,"
    " json_extract(k.value, '$[3]') AS typed, json_extract(k.value, '$[4]') AS ms"
    " FROM drills d, json_each(d.keys) k",
    // 2: the per-key figures, built from the keystrokes by the step's code.
    figure_tables::kCreateSql,
    // 3: what the statistics read of each drill (all but the keystrokes), in an
    // index that answers that read alone: the table's rows hold the keystrokes
    // and a long history would be read whole.
    "CREATE INDEX drills_for_stats ON drills(type, started_ms, ended_ms, blind_master, weak_keys, time_level,"
    " hits, misses, elapsed_s, rate)",
    // 4: the course stage a drill practised (0: not a course drill), read with
    // the statistics' figures and so in their index.
    "ALTER TABLE drills ADD COLUMN course_stage INTEGER NOT NULL DEFAULT 0"
    ";DROP INDEX drills_for_stats"
    ";CREATE INDEX drills_for_stats ON drills(type, started_ms, ended_ms, blind_master, weak_keys, time_level,"
    " hits, misses, elapsed_s, rate, course_stage)",
    // 5: the per-key totals of each type and the drills of each day in one row,
    // built by the step's code.
    figure_tables::kTotalsAndDaysSql,
};
constexpr int kFiguresVersion = 2;
constexpr int kTotalsVersion = 5;

// Decodes the keystroke texts into the drills, on a few threads for a long
// history. Returns the id of a drill whose text could not be read, else 0.
qint64 decodeAll(const QList<QByteArray> &texts, QList<DrillRow> &drills)
{
    const qsizetype n = texts.size();
    constexpr qsizetype kPerThread = 500;
    const int threads = int(std::clamp<qsizetype>(n / kPerThread, 1, std::clamp(int(std::thread::hardware_concurrency()), 1, 4)));
    std::vector<qint64> bad(size_t(threads), 0);
    DrillRow *rows = drills.data(); // detached once, before the threads share it
    const QByteArray *in = texts.constData();
    auto work = [&](int t) {
        for (qsizetype i = n * t / threads; i < n * (t + 1) / threads; ++i)
            if (!decodeKeystrokes(in[i], &rows[i].keys) && bad[size_t(t)] == 0)
                bad[size_t(t)] = rows[i].id;
    };
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t)
        pool.emplace_back(work, t);
    work(0);
    for (std::thread &th : pool)
        th.join();
    for (qint64 id : bad)
        if (id != 0)
            return id;
    return 0;
}

constexpr int kCourseVersion = 4;

// The side files SQLite keeps beside the database.
const char *const kSideSuffixes[] = {"-wal", "-shm", "-journal"};

// Replaces a symbolic link at `path` by a regular file holding what it points at
// (a dangling link or a link to something else is just removed). Only the link,
// inside the folder, is changed.
bool replaceLink(const QString &path, QString *error)
{
    const QFileInfo info(path);
    if (!info.isSymLink())
        return true;
    const QString temp = path + QStringLiteral(".saving-link");
    QFile::remove(temp);
    if (info.exists() && info.isFile() && !QFile::copy(path, temp)) {
        *error = QStringLiteral("%1 is a link whose file cannot be copied").arg(path);
        return false;
    }
    if (!QFile::remove(path) || (QFile::exists(temp) && !QFile::rename(temp, path))) {
        QFile::remove(temp);
        *error = QStringLiteral("%1 is a link that cannot be replaced").arg(path);
        return false;
    }
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ReadOwner | QFile::WriteOwner);
    return true;
}

// The file's schema version (PRAGMA user_version); -1 with *result set when it
// cannot be read (a damaged file fails here, at its first read).
int readVersion(const QSqlDatabase &database, StoreResult *result)
{
    QSqlQuery q(database);
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next()) {
        *result = resultOf(q.lastError());
        return -1;
    }
    return q.value(0).toInt();
}

StoreResult newerSchema(int version)
{
    StoreResult r;
    r.error = StoreError::Failed;
    r.message = QStringLiteral("the history was written by a newer version of the program (schema %1)").arg(version);
    return r;
}

QString uriOf(const QString &path, const char *query)
{
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded) + QLatin1Char('?')
        + QLatin1String(query);
}

} // namespace

struct HistoryStore::Impl
{
    QString path;
    QString connection;
    bool open = false;
    bool readOnly = false;
    // The schema version of the open file: an older one only when read-only, 0
    // also for a history not made yet; -1 when closed.
    int version = -1;
    HistoryStore::Progress progress;

    QSqlDatabase db() const { return QSqlDatabase::database(connection, false); }

    StoreResult exec(const QString &sql)
    {
        QSqlQuery q(db());
        if (!q.exec(sql))
            return resultOf(q.lastError());
        return {};
    }

    StoreResult exec(QSqlDatabase &database, const char *sql)
    {
        QSqlQuery q(database);
        if (!q.exec(QString::fromUtf8(sql)))
            return resultOf(q.lastError());
        return {};
    }

    // Reading only, by URI: "mode=ro" reads beside a writer; "immutable=1" (no
    // locks, no side files) where the folder or the file may not be written.
    StoreResult openReadOnlyConnection(bool immutable)
    {
        readOnly = true;
        {
            QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            database.setDatabaseName(uriOf(path, immutable ? "immutable=1" : "mode=ro"));
            database.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=250;QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
            if (database.open()) {
                StoreResult r;
                const int v = readVersion(database, &r);
                if (v > kSchemaVersion)
                    return newerSchema(v);
                if (v >= 0) {
                    open = true;
                    version = v;
                    return {};
                }
                if (immutable || r.error == StoreError::Damaged)
                    return r;
            } else if (immutable) {
                return resultOf(database.lastError());
            }
        }
        closeConnection();
        return openReadOnlyConnection(true);
    }

    // A file that may not be written, or side files that are links: read only,
    // without making side files.
    bool mustReadOnly() const
    {
        const QFileInfo info(path);
        // A file that may not be written, or one in a folder that may not be
        // (where SQLite could make no side file).
        if (info.exists() && (!info.isWritable() || !QFileInfo(info.absolutePath()).isWritable()))
            return true;
        for (const char *suffix : kSideSuffixes)
            if (QFileInfo(path + QLatin1String(suffix)).isSymLink())
                return true;
        return false;
    }

    // Side files left unwritable (by a read-only open of an earlier version) keep
    // every write failing: give them back to their owner for writing.
    void mendSideFiles()
    {
        for (const char *suffix : kSideSuffixes) {
            const QFileInfo side(path + QLatin1String(suffix));
            if (side.isFile() && !side.isSymLink() && !side.isWritable())
                QFile::setPermissions(side.filePath(), side.permissions() | QFile::WriteOwner);
        }
    }

    StoreResult openConnection()
    {
        readOnly = false;
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        database.setDatabaseName(path);
        // A short wait for another writer, then the caller hears "locked".
        database.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=250"));
        if (!database.open())
            return resultOf(database.lastError());
        open = true;
        StoreResult r = prepareSchema(database);
        if (r.ok())
            version = kSchemaVersion;
        return r;
    }

    void closeConnection()
    {
        if (QSqlDatabase::contains(connection)) {
            {
                QSqlDatabase database = QSqlDatabase::database(connection, false);
                database.close();
            }
            QSqlDatabase::removeDatabase(connection);
        }
        open = false;
        version = -1;
    }

    StoreResult prepareSchema(QSqlDatabase &database)
    {
        StoreResult read;
        const int from = readVersion(database, &read);
        if (from < 0)
            return read;
        if (from > kSchemaVersion)
            return newerSchema(from);
        if (StoreResult r = exec(database, "PRAGMA journal_mode=WAL"); !r.ok())
            return r;
        if (StoreResult r = exec(database, "PRAGMA synchronous=NORMAL"); !r.ok())
            return r;
        if (from == kSchemaVersion)
            return {};
        if (!database.transaction())
            return resultOf(database.lastError());
        for (int v = from; v < kSchemaVersion; ++v) {
            const QStringList statements = QString::fromUtf8(kMigrations[v]).split(QLatin1Char(';'));
            for (const QString &statement : statements) {
                const bool optional = statement.startsWith(QLatin1Char('?'));
                const QString sql = optional ? statement.mid(1) : statement;
                if (StoreResult r = exec(sql); !r.ok() && !optional) {
                    database.rollback();
                    return r;
                }
            }
            QSqlError built;
            if (v + 1 == kFiguresVersion)
                built = figure_tables::build(database, progress);
            else if (v + 1 == kTotalsVersion)
                built = figure_tables::buildTotalsAndDays(database, progress);
            if (built.isValid()) {
                database.rollback();
                return resultOf(built);
            }
        }
        if (StoreResult r = exec(QStringLiteral("PRAGMA user_version=%1").arg(kSchemaVersion)); !r.ok()) {
            database.rollback();
            return r;
        }
        if (!database.commit())
            return resultOf(database.lastError());
        return {};
    }

    // Moves a damaged file (and its journal) aside and starts an empty history.
    StoreResult replaceDamaged(const StoreResult &why)
    {
        closeConnection();
        StoreResult r = why;
        QString error;
        r.asidePath = records::setAside(path, &error);
        if (r.asidePath.isEmpty()) {
            r.message += QStringLiteral(" (could not be set aside: %1)").arg(error);
            return r;
        }
        if (QFile::exists(path + QStringLiteral("-wal")))
            QFile::rename(path + QStringLiteral("-wal"), r.asidePath + QStringLiteral("-wal"));
        QFile::remove(path + QStringLiteral("-shm"));
        const StoreResult again = openConnection();
        if (!again.ok()) {
            r.error = again.error;
            r.message = again.message;
        }
        return r;
    }

    StoreResult insert(const DrillRow &drill, qint64 *id)
    {
        QSqlQuery q(db());
        q.prepare(QStringLiteral(
            "INSERT INTO drills (started_ms, ended_ms, type, blind_master, weak_keys, time_level, hits,"
            " misses, elapsed_s, rate, course_stage, keys) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)"));
        q.addBindValue(drill.startedMs);
        q.addBindValue(drill.endedMs);
        q.addBindValue(drill.type);
        q.addBindValue(drill.blindMaster ? 1 : 0);
        q.addBindValue(drill.weakKeys ? 1 : 0);
        q.addBindValue(drill.timeLevel);
        q.addBindValue(drill.hits);
        q.addBindValue(drill.misses);
        q.addBindValue(drill.elapsedSeconds);
        q.addBindValue(drill.rate);
        q.addBindValue(drill.courseStage);
        q.addBindValue(QString::fromUtf8(encodeKeystrokes(drill.keys)));
        if (!q.exec())
            return resultOf(q.lastError());
        if (id)
            *id = q.lastInsertId().toLongLong();
        return {};
    }

    QList<DrillRow> select(const QString &where, const QVariantList &values, bool withKeys, StoreResult *result) const
    {
        QList<DrillRow> out;
        if (version == 0)
            return out;
        QSqlQuery q(db());
        q.setForwardOnly(true);
        QString sql = QString::fromLatin1(kDrillColumns);
        sql += version >= kCourseVersion ? QStringLiteral(", course_stage") : QStringLiteral(", 0");
        if (withKeys)
            sql += QStringLiteral(", CAST(keys AS BLOB)");
        sql += QStringLiteral(" FROM drills ") + where + QStringLiteral(" ORDER BY started_ms, type");
        q.prepare(sql);
        for (const QVariant &v : values)
            q.addBindValue(v);
        if (!q.exec()) {
            if (result)
                *result = resultOf(q.lastError());
            return out;
        }
        QList<QByteArray> keyTexts;
        while (q.next()) {
            if (withKeys)
                keyTexts.append(q.value(12).toByteArray());
            out.append(drillOfRow(q));
        }
        if (q.lastError().isValid() && result)
            *result = resultOf(q.lastError());
        if (withKeys) {
            const qint64 bad = decodeAll(keyTexts, out);
            if (bad != 0 && result) {
                result->error = StoreError::Damaged;
                result->message = QStringLiteral("the keystrokes of drill %1 cannot be read").arg(bad);
            }
        }
        return out;
    }
};

QString HistoryStore::fileName()
{
    return QStringLiteral("history.sqlite");
}

HistoryStore::HistoryStore(const QString &path) : d(std::make_unique<Impl>())
{
    static QAtomicInt counter;
    d->path = path;
    d->connection = QStringLiteral("pelko-history-%1").arg(counter.fetchAndAddRelaxed(1));
}

HistoryStore::~HistoryStore()
{
    d->closeConnection();
}

QString HistoryStore::path() const
{
    return d->path;
}

StoreResult HistoryStore::open()
{
    d->closeConnection();
    if (QFileInfo(d->path).isDir()) {
        StoreResult r;
        r.error = StoreError::Failed;
        r.message = QStringLiteral("%1 is a folder").arg(d->path);
        return r;
    }
    StoreResult r;
    r.error = StoreError::Failed;
    if (!replaceLink(d->path, &r.message))
        return r;
    // A side file's link is removed, never followed: SQLite makes its own.
    for (const char *suffix : kSideSuffixes) {
        const QString side = d->path + QLatin1String(suffix);
        if (QFileInfo(side).isSymLink() && !QFile::remove(side)) {
            r.message = QStringLiteral("%1 is a link that cannot be removed").arg(side);
            return r;
        }
    }
    if (d->mustReadOnly())
        return openReadOnly();
    d->mendSideFiles();
    r = d->openConnection();
    if (r.error == StoreError::Damaged)
        return d->replaceDamaged(r);
    if (!r.ok())
        d->closeConnection();
    return r;
}

StoreResult HistoryStore::openReadOnly()
{
    d->closeConnection();
    if (!QFileInfo::exists(d->path) && !QFileInfo(d->path).isSymLink()) {
        d->open = true; // nothing to read: an empty history, and no file made
        d->readOnly = true;
        d->version = 0;
        return {};
    }
    // Without a "-wal" no writer has the file open: read it as it stands, making
    // no side files. With one, read beside the writer through the files it keeps.
    const bool still = d->mustReadOnly() || !QFileInfo::exists(d->path + QStringLiteral("-wal"));
    StoreResult r = d->openReadOnlyConnection(still);
    if (!r.ok())
        d->closeConnection();
    return r;
}

bool HistoryStore::isReadOnly() const
{
    return d->open && d->readOnly;
}

bool HistoryStore::isOpen() const
{
    return d->open;
}

void HistoryStore::close()
{
    d->closeConnection();
}

int HistoryStore::schemaVersion() const
{
    StoreResult ignored;
    return d->open ? readVersion(d->db(), &ignored) : -1;
}

StoreResult HistoryStore::addDrill(const DrillRow &drill, qint64 *id)
{
    // Opened for reading because the file could not be written: try again, the
    // permission may be back.
    if (!d->open || d->readOnly) {
        if (StoreResult r = open(); !r.ok() && r.asidePath.isEmpty())
            return r;
    }
    if (d->readOnly) {
        StoreResult r;
        r.error = StoreError::ReadOnly;
        r.message = QStringLiteral("the file may not be written");
        return r;
    }
    auto attempt = [&]() -> StoreResult {
        QSqlDatabase database = d->db();
        if (!database.transaction())
            return resultOf(database.lastError());
        qint64 newId = 0;
        StoreResult r = d->insert(drill, &newId);
        figure_tables::Written written;
        if (r.ok())
            r = resultOf(figure_tables::addDrill(database, newId, drill, &written));
        if (r.ok())
            r = resultOf(figure_tables::storeDrill(database, newId, drill, written));
        if (!r.ok()) {
            database.rollback();
            return r;
        }
        if (id)
            *id = newId;
        if (!database.commit()) {
            r = resultOf(database.lastError());
            database.rollback();
        }
        return r;
    };
    StoreResult r = attempt();
    if (r.error != StoreError::Damaged)
        return r;
    StoreResult replaced = d->replaceDamaged(r);
    if (!d->open)
        return replaced;
    StoreResult again = attempt();
    if (!again.ok())
        return again;
    return replaced; // written, into a new file: the caller still says the old one was damaged
}

QList<DrillRow> HistoryStore::drills(int type, Period period, qint64 nowMs, bool withKeys, StoreResult *result) const
{
    if (result)
        *result = {};
    // Without keystrokes, from the rows of whole days where the history has them.
    if (!withKeys && d->version >= kTotalsVersion) {
        QSqlDatabase database = d->db();
        figure_tables::DayDrills days = figure_tables::dayDrills(database, type, periodStartMs(period, nowMs));
        if (result) {
            *result = resultOf(days.error);
            if (days.damaged && result->ok()) {
                result->error = StoreError::Damaged;
                result->message = QStringLiteral("the drills of a day in the history cannot be read");
            }
        }
        return days.drills;
    }
    if (period == Period::All)
        return d->select(QStringLiteral("WHERE type = ?"), {type}, withKeys, result);
    return d->select(QStringLiteral("WHERE type = ? AND started_ms >= ?"),
                     {type, periodStartMs(period, nowMs)}, withKeys, result);
}

QList<KeyStat> HistoryStore::keyStats(int type, Period period, qint64 nowMs, StoreResult *result) const
{
    if (result)
        *result = {};
    if (d->version == 0)
        return {};
    // An older history opened read-only has no figures: from the keystrokes.
    if (d->version < kFiguresVersion)
        return keyTable(drills(type, period, nowMs, true, result));
    QSqlDatabase database = d->db();
    figure_tables::KeyTable t = period == Period::All && d->version >= kTotalsVersion
        ? figure_tables::keyTotals(database, type)
        : figure_tables::keyTable(database, type, periodStartMs(period, nowMs));
    if (result) {
        *result = resultOf(t.error);
        if (t.damaged && result->ok()) {
            result->error = StoreError::Damaged;
            result->message = QStringLiteral("the per-key figures of the history cannot be read");
        }
    }
    return t.keys;
}

StatsInput HistoryStore::statsInput(int type, Period period, qint64 nowMs, StoreResult *result) const
{
    StoreResult r;
    QSqlDatabase database = d->db();
    // A read transaction: a drill written meanwhile is in both parts or in neither.
    const bool snapshot = database.transaction();
    StatsInput in(drills(type, period, nowMs, false, &r));
    if (r.ok())
        in.keys = keyStats(type, period, nowMs, &r);
    if (snapshot)
        database.commit();
    if (result)
        *result = r;
    if (!r.ok())
        return {};
    return in;
}

void HistoryStore::setUpgradeProgress(Progress progress)
{
    d->progress = std::move(progress);
}

QList<DrillRow> HistoryStore::allDrills(StoreResult *result) const
{
    if (result)
        *result = {};
    return d->select(QString(), {}, true, result);
}

bool HistoryStore::contains(qint64 startedMs, int type, StoreResult *result) const
{
    if (result)
        *result = {};
    QSqlQuery q(d->db());
    q.prepare(QStringLiteral("SELECT 1 FROM drills WHERE type = ? AND started_ms = ?"));
    q.addBindValue(type);
    q.addBindValue(startedMs);
    if (!q.exec()) {
        if (result)
            *result = resultOf(q.lastError());
        return false;
    }
    return q.next();
}

StoreResult HistoryStore::merge(const QList<DrillRow> &drills, int *added, int *skipped)
{
    qsizetype at = 0;
    return merge([&](DrillRow &d) {
        if (at == drills.size())
            return Next::End;
        d = drills.at(at++);
        return Next::Drill;
    }, added, skipped);
}

StoreResult HistoryStore::merge(const std::function<Next(DrillRow &d)> &next, int *added, int *skipped)
{
    int a = 0, s = 0;
    if (added)
        *added = 0;
    if (skipped)
        *skipped = 0;
    if (!d->open || d->readOnly) {
        if (StoreResult r = open(); !r.ok() && !d->open)
            return r;
    }
    if (d->readOnly) {
        StoreResult r;
        r.error = StoreError::ReadOnly;
        r.message = QStringLiteral("the file may not be written");
        return r;
    }
    QSqlDatabase database = d->db();
    if (!database.transaction())
        return resultOf(database.lastError());
    figure_tables::Written written;
    for (DrillRow drill;;) {
        const Next got = next(drill);
        if (got == Next::End)
            break;
        if (got == Next::Stop) {
            database.rollback();
            StoreResult r;
            r.error = StoreError::Failed;
            r.message = QStringLiteral("stopped; nothing was added");
            return r;
        }
        StoreResult r;
        if (contains(drill.startedMs, drill.type, &r)) {
            ++s;
            continue;
        }
        qint64 newId = 0;
        if (r.ok())
            r = d->insert(drill, &newId);
        if (r.ok())
            r = resultOf(figure_tables::addDrill(database, newId, drill, &written));
        if (!r.ok()) {
            database.rollback();
            return r;
        }
        ++a;
    }
    if (StoreResult r = resultOf(figure_tables::storeWritten(database, written)); !r.ok()) {
        database.rollback();
        return r;
    }
    if (!database.commit()) {
        StoreResult r = resultOf(database.lastError());
        database.rollback();
        return r;
    }
    if (added)
        *added = a;
    if (skipped)
        *skipped = s;
    return {};
}

StoreResult HistoryStore::execForTest(const QString &sql)
{
    return d->exec(sql);
}

} // namespace pelko::history
