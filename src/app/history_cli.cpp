/*
 * Exports or imports one user's drill history from the command line and turns the outcome into an
 * exit code. runHistoryCommand first reads all its arguments, then settles the user and the
 * history file, and hands over to exportHistory or importHistory. Messages pass through one
 * Printer, so the same code serves a console and a caller that collects the text. The organization
 * and application names must be set before the call, because they place the profile and the user
 * folders.
 */
#include "app/history_cli.h"

#include "settings/profile.h"
#include "history/history_export.h"
#include "history/export_reader.h"
#include "history/history_import.h"
#include "history/history_store.h"
#include "settings/user_name_rules.h"
#include "platform/paths.h"
#include "platform/user_lock.h"
#include "records/record_files.h"

#include <QFileInfo>
#include <cstdio>
#include <cstring>

namespace pelko {

namespace {

const QString kExport = QStringLiteral("--export-history");
const QString kImport = QStringLiteral("--import-history");
const QString kUser = QStringLiteral("--user");

// A null pointer selects the real stream. Only the stderr form carries the "pelko: " prefix;
// collected text does not. fail hands its code back, so a caller can report and return in one
// statement.
struct Printer
{
    QString *out;
    QString *err;
    void say(const QString &s) const
    {
        if (out)
            *out += s + QLatin1Char('\n');
        else
            std::fprintf(stdout, "%s\n", s.toLocal8Bit().constData());
    }
    int fail(int code, const QString &s) const
    {
        if (err)
            *err += s + QLatin1Char('\n');
        else
            std::fprintf(stderr, "pelko: %s\n", s.toLocal8Bit().constData());
        return code;
    }
};

// Why a name cannot name a user folder, by the name dialog's rules ("" when it can).
QString userNameProblem(const QString &name)
{
    switch (checkUserName(name)) {
    case NameCheck::Ok: break;
    case NameCheck::Empty: return QStringLiteral("a user name cannot be empty");
    case NameCheck::Refused: return QStringLiteral("a user name cannot hold any of %1").arg(refusedNameChars());
    case NameCheck::Unsafe:
        return QStringLiteral("a user name cannot be \".\" or \"..\", begin or end with a blank, or hold control characters");
    }
    return QString();
}

int exportHistory(const QString &file, const QString &dbPath, const Printer &p)
{
    if (history::formatOfPath(file) == history::ExportFormat::Unknown)
        return p.fail(2, QStringLiteral("cannot tell the format of %1: the name must end in .csv or .json").arg(file));
    QList<history::DrillRow> drills;
    // A user who has no history file yet gets an export with no drills and exit code 0, not an
    // error.
    if (pathExists(dbPath)) {
        // Read only: an export changes nothing in the user's folder, which may be read-only.
        history::HistoryStore store(dbPath);
        const history::StoreResult opened = store.openReadOnly();
        if (!store.isOpen())
            return p.fail(1, QStringLiteral("cannot open the history %1: %2").arg(dbPath, opened.message));
        history::StoreResult read;
        drills = store.allDrills(&read);
        if (!read.ok())
            return p.fail(1, QStringLiteral("cannot read the history %1: %2").arg(dbPath, read.message));
    }
    QString error;
    if (!history::writeExport(file, drills, &error))
        return p.fail(1, QStringLiteral("cannot write %1: %2").arg(file, error));
    int keys = 0;
    for (const history::DrillRow &d : drills)
        keys += int(d.keys.size());
    QString what = file;
    if (history::formatOfPath(file) == history::ExportFormat::Csv)
        what += QStringLiteral(" and ") + history::keystrokesCsvPath(file);
    // The file names are filled in last: a chained arg() also replaces markers inside text
    // inserted earlier, so a file name holding "%2" would otherwise swallow a later number.
    p.say(QStringLiteral("exported %1 drills (%2 keystrokes) to %3").arg(drills.size()).arg(keys).arg(what));
    return 0;
}

int importHistory(const QString &file, const QString &user, const QString &dbPath, const Printer &p)
{
    if (history::formatOfPath(file) != history::ExportFormat::Json)
        return p.fail(2, QStringLiteral("only a .json export can be imported: %1").arg(file));
    // The running program of this user owns its history: no import under it.
    // (An export only reads, which the database allows beside a writer.)
    UserLock lock;
    QString reason;
    // Only InUse stops the import; any other result lets it go on. The lock object lives until the
    // function returns, so it spans the whole import.
    if (lock.lock(userFolder(user), &reason) == UserLock::Result::InUse)
        return p.fail(1, QStringLiteral("the user \"%1\" is in use by a running program; close it and import again").arg(user));
    history::HistoryStore store(dbPath);
    const history::ImportOutcome r = history::importExportFile(file, store);
    // Reported before r.ok is looked at: the damaged history has been moved even when the import
    // then fails, and the user must learn where it went.
    if (!r.asidePath.isEmpty())
        p.say(QStringLiteral("the history %1 was damaged; it was moved to %2 and a new one started").arg(dbPath, r.asidePath));
    if (!r.ok)
        return p.fail(1, QStringLiteral("cannot import %1: %2").arg(file, r.error));
    p.say(QStringLiteral("imported %1 drills into %2; %3 were already there").arg(r.added).arg(dbPath).arg(r.skipped));
    return 0;
}

} // namespace

bool hasHistoryCommand(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const char *a = argv[i];
        // Both names are 16 characters long, so comparing just those also accepts the joined form,
        // such as --export-history=a.csv.
        if (std::strncmp(a, "--export-history", 16) == 0 || std::strncmp(a, "--import-history", 16) == 0)
            return true;
    }
    return false;
}

int runHistoryCommand(const QStringList &args, bool *handled, QString *out, QString *err)
{
    const Printer p{out, err};
    QString command, file, user;
    bool haveUser = false;
    QStringList unknown;
    for (qsizetype i = 1; i < args.size(); ++i) {
        QString a = args.at(i);
        QString value;
        bool inlineValue = false;
        // Split at the first '=', so --export-history=a=b.csv names the file a=b.csv. Arguments
        // without two leading dashes stay whole.
        if (const qsizetype eq = a.indexOf(QLatin1Char('=')); a.startsWith(QLatin1String("--")) && eq > 0) {
            value = a.mid(eq + 1);
            a = a.left(eq);
            inlineValue = true;
        }
        const bool known = a == kExport || a == kImport || a == kUser;
        if (!known) {
            // Collected rather than refused at once: without a history command these arguments are
            // none of this function's business, and that is known only after the loop.
            unknown.append(args.at(i));
            continue;
        }
        if (!inlineValue) {
            if (i + 1 >= args.size()) {
                if (handled)
                    *handled = true;
                return p.fail(2, QStringLiteral("%1 needs a value").arg(a));
            }
            value = args.at(++i);
        }
        if (a == kUser) {
            user = value;
            haveUser = true;
        } else {
            // A second command is refused even if it repeats the first. A repeated --user is
            // accepted, and the last name counts.
            if (!command.isEmpty()) {
                if (handled)
                    *handled = true;
                return p.fail(2, QStringLiteral("give one of %1 and %2, once").arg(kExport, kImport));
            }
            command = a;
            file = value;
        }
    }
    if (handled)
        *handled = !command.isEmpty();
    // No command is not a failure: the 0 means something only together with *handled.
    if (command.isEmpty())
        return 0;
    if (!unknown.isEmpty())
        return p.fail(2, QStringLiteral("unknown argument: %1").arg(unknown.join(QLatin1Char(' '))));
    // Catches an empty value, as in "--export-history=", which the loop accepts.
    if (file.isEmpty())
        return p.fail(2, QStringLiteral("%1 needs a file name").arg(command));

    if (!haveUser)
        user = profile::load().userName;
    if (user.isEmpty())
        return p.fail(1, QStringLiteral("no user is set in the profile: give one with --user NAME"));
    // Both sources of the name, --user and the profile, pass this check before a path is built
    // from it; a name such as ".." would lead out of the user's own folder.
    if (const QString why = userNameProblem(user); !why.isEmpty())
        return p.fail(2, QStringLiteral("the user name \"%1\" is refused: %2").arg(history::quoted(user), why));
    if (!QFileInfo(userFolder(user)).isDir())
        return p.fail(1, QStringLiteral("unknown user \"%1\": there is no folder %2").arg(user, userFolder(user)));

    const QString dbPath = userFilePath(user, history::HistoryStore::fileName());
    return command == kExport ? exportHistory(file, dbPath, p) : importHistory(file, user, dbPath, p);
}

} // namespace pelko
