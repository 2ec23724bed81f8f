/*
 * Feeds an export into the store one drill at a time: HistoryStore::merge pulls, and the callback
 * given to it answers with the reader's next drill, the end, or a stop that makes merge roll back.
 * What went wrong inside the callback is kept in the outcome, which is looked at before merge's
 * own result.
 */
#include "history/history_import.h"

#include "history/export_reader.h"
#include "records/record_files.h"

#include <QElapsedTimer>
#include <QFile>

namespace pelko::history {

ImportOutcome importExportFile(const QString &file, HistoryStore &store, const ImportProgress &progress)
{
    ImportOutcome out;
    QFile f;
    const records::FileBytes opened = records::openFileForReading(file, kMaxImportBytes, &f, [](qint64 size) {
        return QStringLiteral("the file holds %1 bytes, more than an import takes (%2 GiB)")
            .arg(size)
            .arg(kMaxImportBytes >> 30);
    });
    if (opened.state == records::FileState::Absent) {
        out.error = QStringLiteral("no such file");
        return out;
    }
    if (opened.state == records::FileState::Failed) {
        out.error = opened.error;
        return out;
    }
    const qint64 total = f.size();
    ExportReader reader(&f);
    if (!reader.start()) {
        out.error = reader.error();
        return out;
    }
    if (!store.isOpen()) {
        const StoreResult o = store.open();
        // Asks isOpen rather than the result: open() also returns an error when it moved a damaged
        // file aside and started a new one, and the import can go on then.
        if (!store.isOpen()) {
            out.error = QStringLiteral("cannot open the history %1: %2").arg(store.path(), o.message);
            return out;
        }
        out.asidePath = o.asidePath;
    }
    QElapsedTimer sinceReport;
    sinceReport.start();
    const StoreResult r = store.merge([&](DrillRow &d) {
        if (progress && (reader.drillsRead() == 0 || sinceReport.elapsed() >= 50)) {
            sinceReport.restart();
            if (!progress(reader.position(), total)) {
                out.cancelled = true;
                return HistoryStore::Next::Stop;
            }
        }
        switch (reader.next(&d)) {
        case ExportReader::Step::Drill: return HistoryStore::Next::Drill;
        case ExportReader::Step::End: return HistoryStore::Next::End;
        case ExportReader::Step::Error: break;
        }
        out.error = reader.error();
        return HistoryStore::Next::Stop;
    }, &out.added, &out.skipped);
    // A stop from the callback makes merge return only a general message, so the precise reason
    // held in the outcome must be tested before r.
    if (out.cancelled) {
        out.error = QStringLiteral("cancelled; nothing was imported");
        return out;
    }
    if (!out.error.isEmpty())
        return out;
    if (!r.ok()) {
        out.error = r.message;
        return out;
    }
    // The drills are committed by now, so the answer to this last report is ignored.
    if (progress)
        progress(total, total);
    out.ok = true;
    return out;
}

} // namespace pelko::history
