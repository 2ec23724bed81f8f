#include "history/figure_tables.h"

#include "history/key_figures.h"
#include "history/keystroke_codec.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <limits>

namespace pelko::history::figure_tables {

const char kCreateSql[] =
    "CREATE TABLE key_drills ("
    " drill_id INTEGER PRIMARY KEY,"
    " type INTEGER NOT NULL,"
    " started_ms INTEGER NOT NULL,"
    " figures BLOB NOT NULL)"
    ";CREATE INDEX key_drills_by_type_start ON key_drills(type, started_ms)"
    ";CREATE TABLE key_days ("
    " type INTEGER NOT NULL,"
    " day INTEGER NOT NULL,"
    " figures BLOB NOT NULL,"
    " PRIMARY KEY (type, day)) WITHOUT ROWID";

namespace {

constexpr qint64 kDayMs = 24LL * 60 * 60 * 1000;

qint64 utcDayOf(qint64 ms)
{
    return ms >= 0 ? ms / kDayMs : -((-ms + kDayMs - 1) / kDayMs);
}

QSqlError insertDrill(QSqlDatabase &db, qint64 id, int type, qint64 startedMs, const QByteArray &figures)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO key_drills (drill_id, type, started_ms, figures) VALUES (?,?,?,?)"));
    q.addBindValue(id);
    q.addBindValue(type);
    q.addBindValue(startedMs);
    q.addBindValue(figures);
    return q.exec() ? QSqlError() : q.lastError();
}

// The figures of a type's drills that started in [from, to).
const char kDrillsBetween[] = "SELECT figures FROM key_drills WHERE type = ? AND started_ms >= ? AND started_ms < ?";

// Runs a prepared query of figures and adds each to the sum; *damaged is set
// for figures that cannot be read.
QSqlError addFigures(QSqlQuery &q, KeyFigureSum &sum, bool *damaged)
{
    q.setForwardOnly(true);
    if (!q.exec())
        return q.lastError();
    while (q.next())
        if (!sum.add(q.value(0).toByteArray()))
            *damaged = true;
    const QSqlError e = q.lastError();
    q.finish();
    return e;
}

} // namespace

QSqlError addDrill(QSqlDatabase &db, qint64 id, const DrillRow &drill, Days *touched)
{
    touched->insert({drill.type, utcDayOf(drill.startedMs)});
    return insertDrill(db, id, drill.type, drill.startedMs, keyFiguresOf(drill));
}

QSqlError sumDays(QSqlDatabase &db, const Days &days)
{
    QSqlQuery read(db);
    read.prepare(QLatin1String(kDrillsBetween));
    QSqlQuery write(db);
    write.prepare(QStringLiteral("INSERT OR REPLACE INTO key_days (type, day, figures) VALUES (?,?,?)"));
    KeyFigureSum sum;
    for (const auto &[type, day] : days) {
        sum.clear();
        read.bindValue(0, type);
        read.bindValue(1, day * kDayMs);
        read.bindValue(2, (day + 1) * kDayMs);
        bool damaged = false; // figures of ours: always readable
        if (QSqlError e = addFigures(read, sum, &damaged); e.isValid())
            return e;
        write.bindValue(0, type);
        write.bindValue(1, day);
        write.bindValue(2, sum.stored());
        if (!write.exec())
            return write.lastError();
    }
    return {};
}

QSqlError build(QSqlDatabase &db, const std::function<void(qint64, qint64)> &progress)
{
    QSqlQuery count(db);
    if (!count.exec(QStringLiteral("SELECT count(*) FROM drills")) || !count.next())
        return count.lastError();
    const qint64 total = count.value(0).toLongLong();
    count.finish();
    if (progress)
        progress(0, total);
    QSqlQuery rows(db);
    rows.setForwardOnly(true);
    if (!rows.exec(QStringLiteral("SELECT id, type, started_ms, CAST(keys AS BLOB) FROM drills")))
        return rows.lastError();
    Days touched;
    qint64 done = 0;
    DrillRow drill;
    while (rows.next()) {
        drill.type = rows.value(1).toInt();
        drill.startedMs = rows.value(2).toLongLong();
        if (!decodeKeystrokes(rows.value(3).toByteArray(), &drill.keys))
            drill.keys.clear();
        if (QSqlError e = addDrill(db, rows.value(0).toLongLong(), drill, &touched); e.isValid())
            return e;
        if (progress && ++done % 256 == 0)
            progress(done, total);
    }
    if (rows.lastError().isValid())
        return rows.lastError();
    if (QSqlError e = sumDays(db, touched); e.isValid())
        return e;
    if (progress)
        progress(total, total);
    return {};
}

KeyTable keyTable(QSqlDatabase &db, int type, qint64 fromMs)
{
    KeyTable out;
    KeyFigureSum sum;
    QSqlQuery days(db);
    if (fromMs == std::numeric_limits<qint64>::min()) {
        days.prepare(QStringLiteral("SELECT figures FROM key_days WHERE type = ?"));
        days.addBindValue(type);
        if ((out.error = addFigures(days, sum, &out.damaged)).isValid())
            return out;
    } else {
        // The whole days after the one the period starts in, and the drills of that one.
        const qint64 first = utcDayOf(fromMs);
        days.prepare(QStringLiteral("SELECT figures FROM key_days WHERE type = ? AND day > ?"));
        days.addBindValue(type);
        days.addBindValue(first);
        if ((out.error = addFigures(days, sum, &out.damaged)).isValid())
            return out;
        QSqlQuery part(db);
        part.prepare(QLatin1String(kDrillsBetween));
        part.addBindValue(type);
        part.addBindValue(fromMs);
        part.addBindValue((first + 1) * kDayMs);
        if ((out.error = addFigures(part, sum, &out.damaged)).isValid())
            return out;
    }
    out.keys = sum.keyStats();
    return out;
}

} // namespace pelko::history::figure_tables
