#include "records/record_files.h"

#include "platform/c_numbers.h"
#include "records/append_log.h"
#include "records/detail_record.h"
#include "records/set_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace pelko::records {

namespace {

constexpr int kMaxAsideTries = 10000;

} // namespace

FileBytes readFileBytes(const QString &path, qint64 maxBytes)
{
    FileBytes r;
    if (!QFileInfo::exists(path))
        return r;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        r.state = FileState::Failed;
        r.error = f.errorString();
        return r;
    }
    r.data = maxBytes >= 0 ? f.read(maxBytes) : f.readAll();
    if (f.error() != QFileDevice::NoError) {
        r.state = FileState::Failed;
        r.error = f.errorString();
        r.data.clear();
        return r;
    }
    r.state = r.data.isEmpty() ? FileState::Absent : FileState::Read;
    return r;
}

bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile f(path);
    bool ok = f.open(QIODevice::WriteOnly);
    // QSaveFile commits a file cut short by a full disk as if all went well (a
    // short write, or an error met while flushing its buffer, is not remembered),
    // so everything is flushed and its size checked before the rename.
    if (ok)
        ok = f.write(bytes) == bytes.size() && f.flush() && f.error() == QFileDevice::NoError
             && f.size() == bytes.size();
    QString reason;
    if (!ok) {
        reason = f.errorString();
        if (f.error() == QFileDevice::NoError && f.isOpen())
            reason = QStringLiteral("the file could not be written in full");
        f.cancelWriting();
    } else if (!f.commit()) {
        ok = false;
        reason = f.errorString();
    }
    if (error)
        *error = reason;
    return ok;
}

QString setAside(const QString &path, QString *error)
{
    for (int n = 1; n <= kMaxAsideTries; ++n) {
        const QString candidate = path + QStringLiteral(".damaged-") + QString::number(n);
        const QFileInfo info(candidate);
        if (info.exists() || info.isSymLink())
            continue;
        QFile f(path);
        if (f.rename(candidate))
            return candidate;
        if (error)
            *error = f.errorString();
        return QString();
    }
    if (error)
        *error = QStringLiteral("no unused name left beside the file");
    return QString();
}

LoadOutcome loadLogRecords(RecordSet &s, int type, const QString &path)
{
    LoadOutcome o;
    o.type = type;
    o.path = path;
    RecordList *list = s.pastList(type);
    QByteArray *bestText = s.bestStr(type);
    double *bestValue = s.best(type);
    if (!list || !bestText || !bestValue)
        return o;

    const FileBytes f = readFileBytes(path);
    if (f.state == FileState::Absent)
        return o;
    if (f.state == FileState::Read) {
        RecordList l;
        QByteArray b;
        if (readLogSummary(f.data, l, b, &o.error)) {
            *list = std::move(l);
            *bestText = std::move(b);
            *bestValue = parseRate(*bestText);
            o.loaded = true;
            return o;
        }
    } else {
        o.error = f.error;
    }
    o.damaged = true;
    QString asideError;
    o.asidePath = setAside(path, &asideError);
    if (o.asidePath.isEmpty())
        o.error += QStringLiteral("; not moved aside: ") + asideError;
    return o;
}

QList<LoadOutcome> loadRecords(RecordSet &s, const std::function<QString(const QString &)> &pathOf)
{
    for (int type = 1; type <= kDrillTypes; ++type) {
        *s.bestStr(type) = "0.0";
        *s.best(type) = 0.0;
    }
    QList<LoadOutcome> outcomes;
    for (int type = 1; type <= kDrillTypes; ++type)
        outcomes.append(loadLogRecords(s, type, pathOf(logFileName(type))));
    return outcomes;
}

AppendOutcome appendDetailLogFile(const FinishedDrill &d, RecordSet &s, const QString &path)
{
    AppendOutcome o;
    o.path = path;
    RecordList *list = s.pastList(d.type);
    if (!list) {
        o.writeError = QStringLiteral("drill type %1 has no log file").arg(d.type);
        return o;
    }

    const FileBytes old = readFileBytes(path);
    AppendResult res;
    if (old.state == FileState::Failed) {
        o.oldDamaged = true;
        o.damageError = old.error;
    } else {
        res = appendDetailLog(old.state == FileState::Read ? QByteArrayView(old.data) : QByteArrayView(), d, s);
        if (res.oldDamaged) {
            o.oldDamaged = true;
            o.damageError = res.error;
        } else if (!res.ok) {
            o.writeError = res.error;
            return o;
        }
    }
    if (o.oldDamaged) {
        // Keep the unreadable bytes under another name; never write over them.
        QString asideError;
        o.asidePath = setAside(path, &asideError);
        if (o.asidePath.isEmpty()) {
            o.writeError = asideError;
            return o;
        }
        res = appendDetailLog(QByteArrayView(), d, s);
    }

    if (!writeFileAtomically(path, res.fileBytes, &o.writeError))
        return o;
    o.written = true;
    o.count = res.count;
    *list = res.pastList;
    return o;
}

bool loadSetFile(SetValues &s, const QString &path)
{
    const FileBytes f = readFileBytes(path, kSetFileSize);
    const bool read = f.state == FileState::Read && readSetFile(f.data, s);
    repairSettings(s);
    return read;
}

bool saveSetFile(const SetValues &s, const QString &path, QString *error)
{
    return writeFileAtomically(path, writeSetFile(s), error);
}

QByteArray gatherMissChars(const QString &path, int maxLogSize)
{
    const FileBytes f = readFileBytes(path);
    if (f.state != FileState::Read)
        return QByteArray();
    QList<DetailRecord> records;
    readLogHead(f.data, qBound(0, maxLogSize, kMaxLogSizeLimit), records);
    QByteArray text;
    for (const DetailRecord &r : records) {
        if (r.size() < 2)
            continue;
        const QByteArray &miss = r.at(r.size() - 2);
        if (miss != noDataText())
            text += miss;
    }
    return text;
}

FileState readDetailLog(const QString &path, LogFile &out, QString *error)
{
    out = LogFile();
    const FileBytes f = readFileBytes(path);
    if (f.state != FileState::Read) {
        if (error)
            *error = f.error;
        return f.state;
    }
    return readLog(f.data, out, error) ? FileState::Read : FileState::Failed;
}

} // namespace pelko::records
