/*
 * Keeps tables derived from the drills, so that key figures and drill lists can be read without
 * decoding every drill's keystrokes. A drill's figures go into key_drills, are summed per type and
 * UTC day in key_days, and per type in key_totals; day_drills holds a day's drills packed in one
 * row. Writing runs in that order, since each sum can be remade from the level below it. The query
 * functions at the end read only these tables. Nothing here begins or commits a transaction, so
 * after an error the statements already run stay in effect unless the caller rolls them back.
 */
#include "history/figure_tables.h"

#include "history/drill_columns.h"
#include "history/drill_pack.h"
#include "history/keystroke_codec.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <limits>

namespace pelko::history::figure_tables {

// The index matches kDrillsBetween: one type, then a range of start times. key_days has no row
// ids, so its rows lie in primary key order and the days of a type are read as one run.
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

// INSERT OR REPLACE relies on both primary keys: writing a type's totals or a day's drills again
// replaces the row instead of adding a second one.
const char kTotalsAndDaysSql[] =
    "CREATE TABLE key_totals ("
    " type INTEGER PRIMARY KEY,"
    " figures BLOB NOT NULL)"
    // Rows of a few hundred bytes to several kB: a table with row ids, so that
    // the primary key's index stays small.
    ";CREATE TABLE day_drills ("
    " type INTEGER NOT NULL,"
    " day INTEGER NOT NULL,"
    " drills BLOB NOT NULL,"
    " PRIMARY KEY (type, day))";

namespace {

constexpr qint64 kDayMs = 24LL * 60 * 60 * 1000;

// Rounds down, also before 1970, where plain division would round towards zero and put -1 ms in
// day 0. Here -1 gives -((1 + 86399999) / 86400000) = -1, and -86400000 gives -1 too, so day -1 is
// as long as the others. The lowest qint64 cannot be negated; keyTable and dayDrills take it as
// "no start" before they get here.
qint64 utcDayOf(qint64 ms)
{
    return ms >= 0 ? ms / kDayMs : -((-ms + kDayMs - 1) / kDayMs);
}

// A plain INSERT: a drill_id that already has a row is an error, not a replacement, so a drill
// cannot be counted twice in its day.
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

// A day's sum of figures, written.
const char kWriteDaySum[] = "INSERT OR REPLACE INTO key_days (type, day, figures) VALUES (?,?,?)";

// The figures of a type's drills that started in [from, to).
const char kDrillsBetween[] = "SELECT figures FROM key_drills WHERE type = ? AND started_ms >= ? AND started_ms < ?";

// Runs a prepared query of figures and adds each to the sum; *damaged is set
// for figures that cannot be read.
QSqlError addFigures(QSqlQuery &q, KeyFigureSum &sum, bool *damaged)
{
    q.setForwardOnly(true);
    if (!q.exec())
        return q.lastError();
    // Damaged figures do not end the loop; the other rows are still added. The flag is only ever
    // set, never reset, so a caller can run several queries into one sum and test it once.
    while (q.next())
        if (!sum.add(q.value(0).toByteArray()))
            *damaged = true;
    // The error is taken before finish(), which frees the statement so that the caller can bind
    // new values and run it again.
    const QSqlError e = q.lastError();
    q.finish();
    return e;
}

// The drills of a type and UTC day, packed, into day_drills (the row goes when
// there are none).
class DayPacker
{
public:
    explicit DayPacker(QSqlDatabase &db) : read(db), write(db), drop(db)
    {
        // The order by start time is kept in the packed row: appendToDay compares with the last
        // drill only, and dayDrills cuts off the front of the list.
        read.prepare(QLatin1String(kDrillColumns)
                     + QLatin1String(", course_stage FROM drills WHERE type = ? AND started_ms >= ? AND started_ms < ?"
                                     " ORDER BY started_ms"));
        read.setForwardOnly(true);
        write.prepare(QStringLiteral("INSERT OR REPLACE INTO day_drills (type, day, drills) VALUES (?,?,?)"));
        drop.prepare(QStringLiteral("DELETE FROM day_drills WHERE type = ? AND day = ?"));
    }

    QSqlError store(int type, qint64 day, const QList<DrillRow> &drills)
    {
        // Both statements take type and day as their first two values, so they share the binding;
        // only the write has a third.
        QSqlQuery &q = drills.isEmpty() ? drop : write;
        q.bindValue(0, type);
        q.bindValue(1, day);
        if (!drills.isEmpty())
            q.bindValue(2, packDrills(drills));
        return q.exec() ? QSqlError() : q.lastError();
    }

    QSqlError pack(int type, qint64 day)
    {
        read.bindValue(0, type);
        // The day is half open: day 1 takes starts from 86400000 up to but not including
        // 172800000, the same bounds as in sumDays.
        read.bindValue(1, day * kDayMs);
        read.bindValue(2, (day + 1) * kDayMs);
        if (!read.exec())
            return read.lastError();
        QList<DrillRow> drills;
        while (read.next())
            drills.append(drillOfRow(read));
        if (read.lastError().isValid())
            return read.lastError();
        read.finish();
        return store(type, day, drills);
    }

private:
    QSqlQuery read, write, drop;
};

// Adds the figures written to each type's totals, after sumDays.
QSqlError addToTotals(QSqlDatabase &db, const std::map<int, KeyFigureSum> &figures)
{
    QSqlQuery read(db);
    read.prepare(QStringLiteral("SELECT figures FROM key_totals WHERE type = ?"));
    QSqlQuery days(db);
    days.prepare(QStringLiteral("SELECT figures FROM key_days WHERE type = ?"));
    QSqlQuery write(db);
    write.prepare(QStringLiteral("INSERT OR REPLACE INTO key_totals (type, figures) VALUES (?,?)"));
    for (const auto &[type, added] : figures) {
        KeyFigureSum total;
        read.bindValue(0, type);
        bool damaged = false;
        if (QSqlError e = addFigures(read, total, &damaged); e.isValid())
            return e;
        if (damaged) {
            // Totals that cannot be read are made again from the days, which
            // hold what was written already.
            total.clear();
            // The new figures are not added on this path, because key_days already includes them;
            // adding them here would count them twice.
            days.bindValue(0, type);
            if (QSqlError e = addFigures(days, total, &damaged); e.isValid())
                return e;
        } else {
            total.add(added.stored());
        }
        write.bindValue(0, type);
        write.bindValue(1, total.stored());
        if (!write.exec())
            return write.lastError();
    }
    return {};
}

// Counts the drills for a build and tells its start.
QSqlError startProgress(QSqlDatabase &db, const std::function<void(qint64, qint64)> &progress, qint64 *total)
{
    QSqlQuery count(db);
    if (!count.exec(QStringLiteral("SELECT count(*) FROM drills")) || !count.next())
        return count.lastError();
    *total = count.value(0).toLongLong();
    if (progress)
        progress(0, *total);
    return {};
}

} // namespace

// Writes the key_drills row only and notes the day in *touched, whose sum is stale until sumDays
// or storeWritten runs. The sum may be null, as when building, where totals are made later from
// the days. Both are updated before the insert, so after an error they include a drill that has no
// row.
QSqlError addDrill(QSqlDatabase &db, qint64 id, const DrillRow &drill, Days *touched, KeyFigureSum *sum)
{
    touched->insert({drill.type, utcDayOf(drill.startedMs)});
    const QByteArray figures = keyFiguresOf(drill);
    if (sum)
        sum->add(figures);
    return insertDrill(db, id, drill.type, drill.startedMs, figures);
}

QSqlError addDrill(QSqlDatabase &db, qint64 id, const DrillRow &drill, Written *written)
{
    // The first drill of a type creates its empty sum through operator[]; later drills of the type
    // add to it.
    return addDrill(db, id, drill, &written->days, &written->figures[drill.type]);
}

// Finishes a batch collected by addDrill. The drills must already be in the drills table too,
// because pack reads them from there. Day sums and packed days are made anew and could be
// repeated, but the totals are added to, so a batch is stored once.
QSqlError storeWritten(QSqlDatabase &db, const Written &written)
{
    if (QSqlError e = sumDays(db, written.days); e.isValid())
        return e;
    DayPacker packer(db);
    for (const auto &[type, day] : written.days)
        if (QSqlError e = packer.pack(type, day); e.isValid())
            return e;
    return addToTotals(db, written.figures);
}

namespace {

// The day's stored sum with one more drill's figures; false (nothing written)
// when the day has no sum yet or its sum cannot be read.
bool addToDaySum(QSqlDatabase &db, int type, qint64 day, QByteArrayView figures, QSqlError *error)
{
    QSqlQuery read(db);
    read.prepare(QStringLiteral("SELECT figures FROM key_days WHERE type = ? AND day = ?"));
    read.bindValue(0, type);
    read.bindValue(1, day);
    read.setForwardOnly(true);
    if (!read.exec()) {
        *error = read.lastError();
        return false;
    }
    KeyFigureSum sum;
    // The sum is a local copy, so giving up halfway leaves the stored row as it was, and the
    // caller sums the day again from key_drills.
    if (!read.next() || !sum.add(read.value(0).toByteArray()) || !sum.add(figures))
        return false;
    read.finish();
    QSqlQuery write(db);
    write.prepare(QLatin1String(kWriteDaySum));
    write.bindValue(0, type);
    write.bindValue(1, day);
    write.bindValue(2, sum.stored());
    // A failed write still returns true, with *error set; false without an error means that the
    // day has to be summed in full. The caller therefore looks at the error first.
    if (!write.exec())
        *error = write.lastError();
    return true;
}

// The day's packed drills with one more drill after the last; false (nothing
// written) when the day has none packed yet, they cannot be read, or the drill
// does not start after the last of them.
bool appendToDay(QSqlDatabase &db, DayPacker &packer, qint64 id, const DrillRow &drill, qint64 day, QSqlError *error)
{
    QSqlQuery read(db);
    read.prepare(QStringLiteral("SELECT drills FROM day_drills WHERE type = ? AND day = ?"));
    read.bindValue(0, drill.type);
    read.bindValue(1, day);
    read.setForwardOnly(true);
    if (!read.exec()) {
        *error = read.lastError();
        return false;
    }
    QList<DrillRow> drills;
    // An equal start is refused as well: with the last drill at 5000, one at 5001 is appended,
    // while one at 5000 or 4000 has the day packed again from the drills table. The test for an
    // empty list must come before last().
    if (!read.next() || !unpackDrills(read.value(0).toByteArray(), drill.type, &drills) || drills.isEmpty()
        || drills.last().startedMs >= drill.startedMs)
        return false;
    read.finish();
    // A copy, so that the caller's drill keeps its keystrokes. The id is the one passed in,
    // whatever drill.id holds.
    DrillRow added = drill;
    added.id = id;
    added.keys.clear();
    drills.append(std::move(added));
    *error = packer.store(drill.type, day, drills);
    return true;
}

} // namespace

// The short way for a single drill: it extends the day's two rows instead of reading the whole day
// again. `written` must hold this drill alone, since its figures for the type are added to this
// one day. The drill's rows in drills and key_drills must exist already, because either fallback
// reads them.
QSqlError storeDrill(QSqlDatabase &db, qint64 id, const DrillRow &drill, const Written &written)
{
    const qint64 day = utcDayOf(drill.startedMs);
    const auto figures = written.figures.find(drill.type);
    QSqlError error;
    const bool summed = figures != written.figures.end()
                        && addToDaySum(db, drill.type, day, figures->second.stored(), &error);
    if (error.isValid())
        return error;
    if (!summed)
        if (QSqlError e = sumDays(db, {{drill.type, day}}); e.isValid())
            return e;
    DayPacker packer(db);
    // Three outcomes: false with an error is a failed read, false without one means pack the day
    // in full, and true with an error is a failed write.
    if (!appendToDay(db, packer, id, drill, day, &error)) {
        if (error.isValid())
            return error;
        if (QSqlError e = packer.pack(drill.type, day); e.isValid())
            return e;
    } else if (error.isValid()) {
        return error;
    }
    return addToTotals(db, written.figures);
}

// Sums each day from its key_drills rows and replaces the stored sum, so repeating it is harmless.
// A day left without drills gets an empty sum, whereas DayPacker deletes its row.
QSqlError sumDays(QSqlDatabase &db, const Days &days)
{
    QSqlQuery read(db);
    read.prepare(QLatin1String(kDrillsBetween));
    QSqlQuery write(db);
    write.prepare(QLatin1String(kWriteDaySum));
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

// Fills key_drills and key_days from the drills table, and needs key_drills to have no rows for
// these drills. With 600 drills, progress is told 0, 256, 512 and 600.
QSqlError build(QSqlDatabase &db, const std::function<void(qint64, qint64)> &progress)
{
    qint64 total = 0;
    if (QSqlError e = startProgress(db, progress, &total); e.isValid())
        return e;
    QSqlQuery rows(db);
    rows.setForwardOnly(true);
    // The cast hands the keystrokes over as raw bytes, even where the column holds them as text.
    if (!rows.exec(QStringLiteral("SELECT id, type, started_ms, CAST(keys AS BLOB) FROM drills")))
        return rows.lastError();
    Days touched;
    qint64 done = 0;
    DrillRow drill;
    while (rows.next()) {
        drill.type = rows.value(1).toInt();
        drill.startedMs = rows.value(2).toLongLong();
        // One DrillRow serves all rows, so keys that cannot be decoded are cleared; the drill
        // still gets its row, with the figures of a drill without keys.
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

// Needs key_days filled, as by build, and key_totals empty: addToTotals would add the sums to
// totals already there.
QSqlError buildTotalsAndDays(QSqlDatabase &db, const std::function<void(qint64, qint64)> &progress)
{
    // Each type's totals from its days.
    std::map<int, KeyFigureSum> totals;
    {
        QSqlQuery days(db);
        days.setForwardOnly(true);
        if (!days.exec(QStringLiteral("SELECT type, figures FROM key_days")))
            return days.lastError();
        while (days.next())
            totals[days.value(0).toInt()].add(days.value(1).toByteArray()); // figures of ours: readable
        if (days.lastError().isValid())
            return days.lastError();
    }
    if (QSqlError e = addToTotals(db, totals); e.isValid())
        return e;

    qint64 total = 0;
    if (QSqlError e = startProgress(db, progress, &total); e.isValid())
        return e;
    // One pass over the drills in the order of their index, a row per type and day.
    QSqlQuery rows(db);
    rows.setForwardOnly(true);
    if (!rows.exec(QLatin1String(kDrillColumns) + QLatin1String(", course_stage FROM drills ORDER BY type, started_ms")))
        return rows.lastError();
    DayPacker packer(db);
    QList<DrillRow> day;
    int dayType = 0;
    qint64 dayNumber = 0;
    qint64 done = 0;
    while (rows.next()) {
        DrillRow d = drillOfRow(rows);
        const qint64 number = utcDayOf(d.startedMs);
        // A change of type or day closes the group. This works only because the rows come sorted
        // by type and start; a day met in two separate runs would have its first part replaced by
        // the second. The test for an empty list keeps the starting values 0 and 0 from counting
        // as a group.
        if (!day.isEmpty() && (d.type != dayType || number != dayNumber)) {
            if (QSqlError e = packer.store(dayType, dayNumber, day); e.isValid())
                return e;
            day.clear();
        }
        dayType = d.type;
        dayNumber = number;
        day.append(std::move(d));
        if (progress && ++done % 256 == 0)
            progress(done, total);
    }
    if (rows.lastError().isValid())
        return rows.lastError();
    // The last group has no following row to close it.
    if (!day.isEmpty())
        if (QSqlError e = packer.store(dayType, dayNumber, day); e.isValid())
            return e;
    if (progress)
        progress(total, total);
    return {};
}

// The lowest qint64 asks for the whole history. Otherwise, from 90000000 (in day 1), the sums of
// day 2 onwards are added to the single drills that started from 90000000 up to 172800000, so no
// drill is counted twice and at most one day is read drill by drill.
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

// Reads one row however long the history is. A type without a row gives the stats of an empty sum
// and no error.
KeyTable keyTotals(QSqlDatabase &db, int type)
{
    KeyTable out;
    KeyFigureSum sum;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT figures FROM key_totals WHERE type = ?"));
    q.addBindValue(type);
    if ((out.error = addFigures(q, sum, &out.damaged)).isValid())
        return out;
    out.keys = sum.keyStats();
    return out;
}

DayDrills dayDrills(QSqlDatabase &db, int type, qint64 fromMs)
{
    DayDrills out;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    const bool all = fromMs == std::numeric_limits<qint64>::min();
    q.prepare(all ? QStringLiteral("SELECT drills FROM day_drills WHERE type = ? ORDER BY day")
                  : QStringLiteral("SELECT drills FROM day_drills WHERE type = ? AND day >= ? ORDER BY day"));
    q.addBindValue(type);
    if (!all)
        q.addBindValue(utcDayOf(fromMs));
    if (!q.exec()) {
        out.error = q.lastError();
        return out;
    }
    // Each row's drills are added to the same list, and a row that cannot be unpacked only sets
    // the flag. With days in order and each day sorted by start, the list rises in time.
    while (q.next())
        if (!unpackDrills(q.value(0).toByteArray(), type, &out.drills))
            out.damaged = true;
    out.error = q.lastError();
    // The day the period starts in holds drills from before its start.
    if (!all) {
        // From 90000000, a drill at 86400500 shares day 1 but is dropped. When no drill starts
        // late enough, `first` is the end and the list is emptied.
        const auto first = std::find_if(out.drills.cbegin(), out.drills.cend(),
                                        [fromMs](const DrillRow &d) { return d.startedMs >= fromMs; });
        out.drills.erase(out.drills.cbegin(), first);
    }
    return out;
}

} // namespace pelko::history::figure_tables
