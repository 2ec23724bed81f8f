// The record files on disk: loading at start-up, appending a drill, damaged and
// unwritable files, Set.dat, and the readers of the score sheet and viewer.
#include "record_fixtures.h"

#include "platform/sjis.h"
#include "records/append_log.h"
#include "records/detail_record.h"
#include "records/log_file.h"
#include "records/record_files.h"
#include "records/set_file.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <csignal>
#include <cstring>
#ifdef Q_OS_UNIX
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

using namespace pelko;
using namespace pelko::records;
using fixtures::hex;
using fixtures::DrillState;

namespace {

// An absent or unreadable file gives the same empty array as an empty one, so a test that must
// tell them apart checks for existence as well.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The check macros return from this helper and not from the test that called it. A failure here
// marks the test as failed, but its next statements still run. The data reaches the disk when f
// goes out of scope, so the file can be read as soon as the call returns.
void putFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Builds a log in memory for writeLog. The number of records is given apart from the list, so the
// two agree only if the caller passes matching values. logOf({"1.000000"}, "1.000000", 1) holds
// the one record START, 0, NODATA, END; the running number in the second string tells the records
// apart.
LogFile logOf(const RecordList &list, const QByteArray &best, int records)
{
    LogFile log;
    for (int i = 0; i < records; ++i)
        log.records.append({"START", QByteArray::number(i), "NODATA", "END"});
    log.pastList = list;
    log.best = best;
    return log;
}

#ifdef Q_OS_UNIX
// Lowers the file size limit of this process while alive: writes beyond it fail
// as on a full disk (SIGXFSZ ignored, so write() reports EFBIG).
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // The default action of SIGXFSZ ends the process, so it has to be ignored before the limit
        // is lowered.
        m_OldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_Old);
        rlimit lim = m_Old;
        // Just the soft limit changes. The hard limit stays as it was, because an ordinary process
        // could not raise it again in the destructor. The limit holds for the whole process, so an
        // object of this class should live no longer than the write under test.
        lim.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lim);
    }
    ~FileSizeLimit()
    {
        // The limit goes back up before the signal handler does. In the other order a write in
        // between could still hit the low limit and end the process.
        setrlimit(RLIMIT_FSIZE, &m_Old);
        std::signal(SIGXFSZ, m_OldHandler);
    }

private:
    rlimit m_Old{};
    void (*m_OldHandler)(int) = nullptr;
};
#endif

// Puts something that is not a regular file (or a file too large to read) at
// `path`; returns false with a reason when this system cannot make it.
bool putBadFile(const QString &kind, const QString &path, QString *skip)
{
    if (kind == "directory")
        return QDir().mkdir(path);
#ifdef Q_OS_UNIX
    // The system calls below take the name as bytes in the file system's encoding, not as a
    // QString.
    const QByteArray name = QFile::encodeName(path);
    if (kind == "fifo")
        return ::mkfifo(name.constData(), 0600) == 0;
    if (kind == "device")
        return QFile::link(QStringLiteral("/dev/zero"), path); // a link to a character device
    if (kind == "socket") {
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        // A name of exactly the array's size is refused too, since the path needs a closing zero
        // byte. That zero comes from the empty initialisation of addr, as memcpy copies the name
        // without one. This is the one case that fills in skip: a deep temporary folder is no
        // failure of the code under test.
        if (size_t(name.size()) >= sizeof addr.sun_path) {
            *skip = "socket path too long";
            return false;
        }
        std::memcpy(addr.sun_path, name.constData(), size_t(name.size()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        // bind() is what creates the socket's entry in the folder. The entry stays there after the
        // descriptor is closed, so the readers meet a socket with nobody behind it.
        const bool ok = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0;
        if (fd >= 0)
            ::close(fd);
        return ok;
    }
#else
    (void)skip;
#endif
    // A valid log followed by a hole, as a broken sync tool leaves it.
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(writeLog(logOf({"1.000000"}, "1.000000", 1)));
    // Growing a file by resize() writes no data, so on file systems with sparse files the 100 GB
    // take up almost no space. The shift is done in 64 bits because 100 * 2^30 = 107374182400 does
    // not fit an int. A kind not handled above ends here and gets one byte more than the bound.
    return f.resize(kind == "sparse 100 GB" ? (qint64(100) << 30) : kMaxRecordFileBytes + 1);
}

} // namespace

// Qt Test runs the private slots as tests, in the order of their declaration. A slot whose name
// ends in _data supplies the rows for the test of the same name, and init() runs before every test
// and again before every row, so no test sees the files of another.
class TestRecordsFiles : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void firstRunHasNoRecords();
    void loadsEachTypeFromItsOwnFile();
    void loadKeepsLongerListThanLimit();
    void loadFileWithNoRecords_data();
    void loadFileWithNoRecords();
    void bestTextOutOfRange();
    void badFileKinds_data();
    void badFileKinds();
    void readIsBounded();
#ifdef Q_OS_UNIX
    // Links, file size limits and permissions as POSIX systems have them.
    void symbolicLinks();
#endif
    void leftoverTemporaries();
    void foreignWriterLongForms();
    void damagedLogAtLoad_data();
    void damagedLogAtLoad();
    void damagedNamesDoNotCollide();

    void appendTouchesOnlyItsType();
    void appendRoundTripsThroughLoad();
    void appendSetsDamagedFileAside();
    void failingWrite_data();
    void failingWrite();
#ifdef Q_OS_UNIX
    void fullDiskKeepsOldFile_data();
    void fullDiskKeepsOldFile();
#endif

    void setFileOnDisk();
#ifdef Q_OS_UNIX
    void setFileSaveFailureLeavesOldFile();
#endif

    void missChars();
    void detailLogForViewer();
    void fuzzRegressionInputs();

private:
    QString pathOf(const QString &name) const { return m_Dir->filePath(name); }
    // loadRecords asks this function for the path of a file name, which is how the tests steer it
    // into the temporary folder. The returned function keeps a pointer to this object and looks up
    // m_Dir when called.
    std::function<QString(const QString &)> paths()
    {
        return [this](const QString &name) { return pathOf(name); };
    }
    // Held by pointer so that init() can replace it. Destroying a QTemporaryDir deletes the folder
    // with all that is in it.
    std::unique_ptr<QTemporaryDir> m_Dir;
};

void TestRecordsFiles::init()
{
    // The new folder is made before the old one is destroyed, so two tests in a row do not get the
    // same path.
    m_Dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_Dir->isValid());
}

void TestRecordsFiles::firstRunHasNoRecords()
{
    DrillState s;
    // A best record from before shows that loading resets it: without a file the text has to
    // become "0.0" and the number 0.0, not stay at 9.
    s.m_BestKanaStr = "9.000000";
    s.m_BestKana = 9.0;
    const auto outcomes = loadRecords(s, paths());
    QCOMPARE(outcomes.size(), 5);
    // Types count from 1 and the outcomes from 0, so the outcome of type t is at t - 1.
    for (int type = 1; type <= 5; ++type) {
        QVERIFY(!outcomes[type - 1].loaded);
        QVERIFY(!outcomes[type - 1].damaged);
        QVERIFY(s.pastList(type)->isEmpty());
        QCOMPARE(*s.bestStr(type), QByteArray("0.0"));
        QCOMPARE(*s.best(type), 0.0);
    }
}

void TestRecordsFiles::loadsEachTypeFromItsOwnFile()
{
    putFile(pathOf("WordDetail.dat"), writeLog(logOf({"1.000000", "2.500000"}, "2.500000", 2)));
    putFile(pathOf("SuujiDetail.dat"), writeLog(logOf({"0.500000"}, "abc", 1)));
    putFile(pathOf("KanaDetail.dat"), QByteArray()); // empty: as if absent
    DrillState s;
    const auto outcomes = loadRecords(s, paths());
    // The index follows the type and not the order in which the files were written: word is type 2
    // at index 1, kana is type 3 at index 2, suuji is type 4 at index 3.
    QVERIFY(outcomes[1].loaded && outcomes[3].loaded);
    QVERIFY(!outcomes[0].loaded && !outcomes[2].loaded && !outcomes[2].damaged);
    QCOMPARE(s.m_WordLog, (RecordList{"1.000000", "2.500000"}));
    QCOMPARE(s.m_BestWordStr, QByteArray("2.500000"));
    QCOMPARE(s.m_BestWord, 2.5);
    QCOMPARE(s.m_SuujiLog, RecordList{"0.500000"});
    QCOMPARE(s.m_BestSuujiStr, QByteArray("abc")); // kept as read, worth 0.0
    QCOMPARE(s.m_BestSuuji, 0.0);
    QVERIFY(s.m_RndLog.isEmpty() && s.m_KanaLog.isEmpty());
    QCOMPARE(s.m_BestRndStr, QByteArray("0.0"));
    QCOMPARE(s.m_BestKanaStr, QByteArray("0.0"));
}

void TestRecordsFiles::loadKeepsLongerListThanLimit()
{
    RecordList twenty;
    for (int i = 0; i < 20; ++i)
        twenty << formatLf(i);
    putFile(pathOf("RndDetail.dat"), writeLog(logOf(twenty, "19.000000", 20)));
    DrillState s;
    // The limit of 5 is well below the 20 entries on disk. Loading must not cut the list, or a
    // lowered setting would cost the user records at the mere start of the program.
    s.m_MaxLogSize = 5;
    loadRecords(s, paths());
    QCOMPARE(s.m_RndLog, twenty);
}

void TestRecordsFiles::loadFileWithNoRecords_data()
{
    // The first four bytes of a log are its number of records, signed and with the low byte first:
    // FF FF FF FF is -1 and 00 00 00 80 is the smallest int. Zero and negative numbers alike mean
    // that no records follow; they are not damage.
    QTest::addColumn<QByteArray>("count");
    QTest::newRow("0") << hex("00 00 00 00");
    QTest::newRow("-1") << hex("FF FF FF FF");
    QTest::newRow("INT_MIN") << hex("00 00 00 80");
}

void TestRecordsFiles::loadFileWithNoRecords()
{
    QFETCH(QByteArray, count);
    // After the number of records comes the list: 01 00 is one entry, 08 its length, then the
    // eight characters of "1.250000". The best text follows in the same form, a length and its
    // characters.
    const QByteArray bytes = count + hex("01 00 08 31 2E 32 35 30 30 30 30 | 08 31 2E 32 35 30 30 30 30");
    putFile(pathOf("KanaDetail.dat"), bytes);
    DrillState s;
    const auto outcomes = loadRecords(s, paths());
    QVERIFY(outcomes[2].loaded);
    QVERIFY(!outcomes[2].damaged);
    QCOMPARE(s.m_KanaLog, RecordList{"1.250000"});
    QCOMPARE(s.m_BestKana, 1.25);
    // Loading is read-only for an intact file, even for one with an odd number of records in
    // front.
    QCOMPARE(fileBytes(pathOf("KanaDetail.dat")), bytes);

    // The next drill reads no old records from it and writes its own.
    DrillState d = fixtures::seriesDrill(3, 20);
    d.m_TypeFlug = 3;
    d.m_KanaLog = s.m_KanaLog + RecordList{"2.000000"};
    d.m_BestKanaStr = "2.000000";
    const AppendOutcome o = appendDetailLogFile(fixtures::finished(d), d, pathOf("KanaDetail.dat"));
    QVERIFY(o.written);
    QVERIFY(!o.oldDamaged);
    // One record, the new drill. A negative number from the old file must not enter this sum.
    QCOMPARE(o.count, 1);
}

void TestRecordsFiles::bestTextOutOfRange()
{
    // A foreign best text beyond a double reads as atof reads it: never beaten.
    putFile(pathOf("RndDetail.dat"), writeLog(logOf({"1e400"}, "1e400", 1)));
    DrillState s;
    QVERIFY(loadRecords(s, paths())[0].loaded);
    QCOMPARE(s.m_BestRndStr, QByteArray("1e400"));
    QCOMPARE(s.m_BestRnd, HUGE_VAL);
}

void TestRecordsFiles::foreignWriterLongForms()
{
    // Another writer of the layout: a 300-byte mistype line (long prefix), a list
    // in the long count form, a UTF-16 best text.
    QByteArray longLine(300, 'x');
    // Read in order: one record of four strings. START has the short length 05. FF announces a
    // two-byte length, 2C 01 = 0x012C = 300. Then come "A" and END. FF FF announces a four-byte
    // list count, 2, for "1" and "2". FF FE FF marks a text in UTF-16, here of 3 units: "3.5".
    QByteArray file = hex("01 00 00 00 | 04 00 | 05") + "START" + hex("FF 2C 01") + longLine +
                      hex("01 41 | 03") + "END" + hex("FF FF 02 00 00 00 | 01 31 | 01 32") +
                      hex("FF FE FF 03 33 00 2E 00 35 00");
    putFile(pathOf("RndDetail.dat"), file);
    DrillState s;
    const auto outcomes = loadRecords(s, paths());
    QVERIFY(outcomes[0].loaded);
    QCOMPARE(s.m_RndLog, (RecordList{"1", "2"}));
    QCOMPARE(s.m_BestRndStr, QByteArray("3.5"));
    // The miss text of a record is the string just before END, here "A", whatever the length of
    // the lines in front of it.
    QCOMPARE(gatherMissChars(pathOf("RndDetail.dat"), 20), QByteArray("A"));
    LogFile log;
    QCOMPARE(readDetailLog(pathOf("RndDetail.dat"), log), FileState::Read);
    QCOMPARE(log.records.first().at(1), longLine);

    // The next drill keeps that record byte for byte (in the shortest forms).
    DrillState d = fixtures::seriesDrill(4, 20);
    d.m_RndLog = s.m_RndLog + RecordList{"4.000000"};
    d.m_BestRndStr = s.m_BestRndStr;
    const AppendOutcome o = appendDetailLogFile(fixtures::finished(d), d, pathOf("RndDetail.dat"));
    QVERIFY(o.written);
    // The foreign record and the new drill. The old record now goes through the program's own
    // writer, so the comparison below is made on its strings.
    QCOMPARE(o.count, 2);
    QCOMPARE(readDetailLog(pathOf("RndDetail.dat"), log), FileState::Read);
    QCOMPARE(log.records.first(), (DetailRecord{"START", longLine, "A", "END"}));
}

void TestRecordsFiles::damagedLogAtLoad_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray good = writeLog(logOf({"1.000000", "2.000000"}, "2.000000", 2));
    // The best text takes 9 bytes, one for the length and eight characters. Cutting 12 therefore
    // removes it whole and also the last 3 characters of the last list entry. The next row loses a
    // single byte, the last character of the best text.
    QTest::newRow("truncated in the list") << good.left(good.size() - 12);
    QTest::newRow("truncated in the best text") << good.left(good.size() - 1);
    // These rows announce far more than the file holds: 0x40000000 records in a file of 10 bytes,
    // a string of 0x7FFFFFFF bytes with one byte left, and a list of 0x10000000 entries with one
    // byte left. A reader has to hold such numbers against the bytes that remain before it
    // reserves memory for them. The last row is too short even for the number of records.
    QTest::newRow("impossible N") << hex("00 00 00 40 00 00 03 30 2E 30");
    QTest::newRow("length beyond the file") << hex("01 00 00 00 01 00 FF FF FF FF FF FF 7F 41");
    QTest::newRow("count beyond the file") << hex("00 00 00 00 FF FF 00 00 00 10 00");
    QTest::newRow("three stray bytes") << hex("41 42 43");
}

void TestRecordsFiles::damagedLogAtLoad()
{
    QFETCH(QByteArray, bytes);
    const QByteArray wordFile = writeLog(logOf({"3.000000"}, "3.000000", 1));
    putFile(pathOf("RndDetail.dat"), bytes);
    putFile(pathOf("WordDetail.dat"), wordFile);
    DrillState s;
    s.m_RndLog = {"left from before"}; // an absent or damaged file leaves the list alone
    const auto outcomes = loadRecords(s, paths());

    const LoadOutcome &o = outcomes[0];
    QVERIFY(o.damaged);
    QVERIFY(!o.loaded);
    QVERIFY(!o.error.isEmpty());
    QCOMPARE(o.path, pathOf("RndDetail.dat"));
    QCOMPARE(o.asidePath, pathOf("RndDetail.dat.damaged-1"));
    // The bytes are kept beside, the name is free for the next drill.
    QCOMPARE(fileBytes(o.asidePath), bytes);
    QVERIFY(!QFile::exists(pathOf("RndDetail.dat")));
    // List and best record are treated differently: the list keeps what it held before, while the
    // best goes back to "0.0".
    QCOMPARE(s.m_RndLog, RecordList{"left from before"});
    QCOMPARE(s.m_BestRndStr, QByteArray("0.0"));
    QCOMPARE(s.m_BestRnd, 0.0);
    // The other types load as usual.
    QVERIFY(outcomes[1].loaded);
    QCOMPARE(s.m_WordLog, RecordList{"3.000000"});
    QCOMPARE(fileBytes(pathOf("WordDetail.dat")), wordFile);
}


void TestRecordsFiles::badFileKinds_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("problem");
    // The enum travels as an int, so the test table needs no metatype for it.
    const int notRegular = int(FileProblem::NotRegular);
#ifdef Q_OS_UNIX
    QTest::newRow("fifo") << "fifo" << notRegular;
    QTest::newRow("socket") << "socket" << notRegular;
    QTest::newRow("device") << "device" << notRegular;
#endif
    QTest::newRow("directory") << "directory" << notRegular;
    QTest::newRow("sparse 100 GB") << "sparse 100 GB" << int(FileProblem::TooLarge);
    QTest::newRow("one byte over the bound") << "over the bound" << int(FileProblem::TooLarge);
}

void TestRecordsFiles::badFileKinds()
{
    QFETCH(QString, kind);
    QFETCH(int, problem);
#ifdef Q_OS_UNIX
    alarm(60); // a reader that blocks on a FIFO ends the test instead of hanging it
#endif
    QString skip;
    // Three names, because each goes through a different path below: the log readers and the
    // start-up load, the append of a drill, and the settings file.
    for (const char *name : {"RndDetail.dat", "WordDetail.dat", "Set.dat"}) {
        if (!putBadFile(kind, pathOf(name), &skip)) {
            // A reason in skip means that this system cannot make the file, which is no failure.
            // Without a reason the test fails, so that a broken helper does not pass unseen.
            if (!skip.isEmpty())
                QSKIP(qPrintable(skip));
            QFAIL(qPrintable(QStringLiteral("cannot make a %1 here").arg(kind)));
        }
    }
    const QDateTime before = QDateTime::currentDateTime();

    // The readers of the viewer and the score sheet refuse it.
    LogFile log;
    QString error;
    QCOMPARE(readDetailLog(pathOf("RndDetail.dat"), log, &error), FileState::Failed);
    QVERIFY(!error.isEmpty());
    // This reader has no way to report an error; a file it cannot read counts as one without
    // mistakes.
    QCOMPARE(gatherMissChars(pathOf("RndDetail.dat"), 20), QByteArray());

    // Start-up: reported and set aside.
    DrillState s;
    s.m_TypeFlug = 2;
    const LoadOutcome set = loadSetFileChecked(s, pathOf("Set.dat"));
    if (problem == int(FileProblem::NotRegular)) {
        QVERIFY(set.damaged);
        QVERIFY(!set.loaded);
        QCOMPARE(int(set.problem), problem);
        QCOMPARE(set.asidePath, pathOf("Set.dat.damaged-1"));
        QCOMPARE(s.m_TypeFlug, 2);
    } else {
        // Only its first 28 bytes are ever read: a large Set.dat is no harm.
        QVERIFY(set.loaded);
        QVERIFY(!set.damaged);
    }
    const auto outcomes = loadRecords(s, paths());
    QVERIFY(outcomes[0].damaged);
    QCOMPARE(int(outcomes[0].problem), problem);
    QCOMPARE(outcomes[0].asidePath, pathOf("RndDetail.dat.damaged-1"));
    QVERIFY(!QFileInfo::exists(pathOf("RndDetail.dat")));
    QVERIFY(outcomes[2].loaded == false && !outcomes[2].damaged);
    QCOMPARE(s.m_BestRndStr, QByteArray("0.0"));

    // The same found by a drill of type 2: set aside, and the drill is written.
    QVERIFY(putBadFile(kind, pathOf("WordDetail.dat"), &skip));
    DrillState d = fixtures::seriesDrill(2, 20);
    d.m_TypeFlug = 2;
    d.m_WordLog = {"2.000000"};
    const AppendOutcome o = appendDetailLogFile(fixtures::finished(d), d, pathOf("WordDetail.dat"));
    QVERIFY(o.oldDamaged);
    QCOMPARE(int(o.damageProblem), problem);
    QCOMPARE(o.asidePath, pathOf("WordDetail.dat.damaged-2"));
    QVERIFY(o.written);
    QVERIFY(QFileInfo(pathOf("WordDetail.dat")).isFile());
    // A generous bound on the whole row. Reading through 100 GB or waiting on a pipe would take
    // longer than this.
    QVERIFY(before.secsTo(QDateTime::currentDateTime()) < 10);
#ifdef Q_OS_UNIX
    // Cancels the pending alarm, which would otherwise go off during a later test and end the
    // program.
    alarm(0);
#endif

}

void TestRecordsFiles::readIsBounded()
{
    // Up to the bound a file reads; one byte more and nothing is read.
    const QString path = pathOf("RndDetail.dat");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The bound itself is still allowed. The file is all zero bytes, which does not matter as
    // readFileBytes looks at the size and not at the layout.
    QVERIFY(f.resize(kMaxRecordFileBytes));
    f.close();
    FileBytes r = readFileBytes(path);
    QCOMPARE(r.state, FileState::Read);
    QCOMPARE(r.data.size(), kMaxRecordFileBytes);
    // f is closed here, so this changes the file by its name. The next read opens the path afresh
    // and sees the new size.
    QVERIFY(f.resize(kMaxRecordFileBytes + 1));
    r = readFileBytes(path);
    QCOMPARE(r.state, FileState::Failed);
    QCOMPARE(r.problem, FileProblem::TooLarge);
    QVERIFY(r.data.isEmpty());
    // With a limit given, a large file gives just that many bytes.
    r = readFileBytes(path, 28);
    QCOMPARE(r.state, FileState::Read);
    QCOMPARE(r.data.size(), 28);
}

#ifdef Q_OS_UNIX
void TestRecordsFiles::symbolicLinks()
{
    // Record files that are links to files outside: read through the link, and on
    // writing the link is replaced; the file behind it keeps its bytes.
    QTemporaryDir outside;
    const QByteArray log = writeLog(logOf({"1.000000"}, "1.000000", 1));
    const QByteArray set = writeSetFile(DrillState());
    putFile(outside.filePath("log"), log);
    putFile(outside.filePath("set"), set);
    QVERIFY(QFile::link(outside.filePath("log"), pathOf("RndDetail.dat")));
    QVERIFY(QFile::link(outside.filePath("set"), pathOf("Set.dat")));
    // The target does not exist. Loading treats the link as an absent file, and the append further
    // down puts a regular file in its place without creating the target.
    QVERIFY(QFile::link(outside.filePath("missing"), pathOf("WordDetail.dat")));

    DrillState s;
    const auto outcomes = loadRecords(s, paths());
    QVERIFY(outcomes[0].loaded);
    QCOMPARE(s.m_RndLog, RecordList{"1.000000"});
    QVERIFY(!outcomes[1].loaded && !outcomes[1].damaged); // a dangling link is no file
    QVERIFY(loadSetFileChecked(s, pathOf("Set.dat")).loaded);

    DrillState d = fixtures::seriesDrill(1, 20);
    d.m_RndLog = {"1.000000", "2.000000"};
    QVERIFY(appendDetailLogFile(fixtures::finished(d), d, pathOf("RndDetail.dat")).written);
    d.m_TypeFlug = 2;
    d.m_WordLog = {"2.000000"};
    QVERIFY(appendDetailLogFile(fixtures::finished(d), d, pathOf("WordDetail.dat")).written);
    d.m_TypeFlug = 4;
    QVERIFY(saveSetFile(d, pathOf("Set.dat")));

    for (const char *name : {"RndDetail.dat", "WordDetail.dat", "Set.dat"}) {
        const QFileInfo info(pathOf(name));
        // isFile() follows links, so on its own it would also hold for a link that had been
        // written through.
        QVERIFY2(info.isFile() && !info.isSymLink(), name);
    }
    QCOMPARE(fileBytes(outside.filePath("log")), log);
    QCOMPARE(fileBytes(outside.filePath("set")), set);
    QVERIFY(!QFileInfo::exists(outside.filePath("missing")));
    // No temporary file was made beside the targets either.
    QCOMPARE(QDir(outside.path()).entryList(QDir::Files), (QStringList{"log", "set"}));
    QCOMPARE(fileBytes(pathOf("Set.dat")), writeSetFile(d));

    // A user folder that is a link to the moved data works as the folder itself.
    QVERIFY(QDir().mkdir(outside.filePath("moved")));
    // Only a link in the last part of the path is replaced. A link in the folder part is followed,
    // or the user's moved folder would be cut off from the program.
    QVERIFY(QFile::link(outside.filePath("moved"), pathOf("user")));
    QVERIFY(saveSetFile(d, pathOf("user/Set.dat")));
    QCOMPARE(fileBytes(outside.filePath("moved/Set.dat")), writeSetFile(d));

    // The new file keeps the permissions of the file it replaces.
    QVERIFY(QFile::setPermissions(pathOf("Set.dat"), QFile::ReadOwner | QFile::WriteOwner));
    QVERIFY(saveSetFile(d, pathOf("Set.dat")));
    struct stat st{};
    QCOMPARE(::stat(QFile::encodeName(pathOf("Set.dat")).constData(), &st), 0);
    // The mask drops the file type bits and leaves the permissions. 0600 is narrower than the
    // usual mode of a new file, so it shows that the mode was carried over.
    QCOMPARE(st.st_mode & 07777, mode_t(0600));
}

#endif

void TestRecordsFiles::leftoverTemporaries()
{
    const QByteArray log = writeLog(logOf({"1.000000"}, "1.000000", 1));
    const QByteArray set = writeSetFile(DrillState());
    const QList<std::pair<QString, QByteArray>> files = {
        {"RndDetail.dat", log},                  // the record file itself
        {"RndDetail.dat.saving-a1B2c3", "half"}, // this program's, cut short
        {"Set.dat.saving-ZZZZZZ", ""},
        {"WordDetail.dat.nrzUAk", log},          // the earlier writer's, whole
        {"Set.dat.QwErTy", set},
        {"KanaDetail.dat.backup", log},          // a word: the user's
        {"KanaDetail.dat.OLDONE", log},
        {"KanaDetail.dat.Backup", log},
        {"SuujiDetail.dat.AbCdEf", "not a log"}, // not a whole record file
        {"Set.dat.AbCdEf", set + "x"},
        {"Other.dat.saving-abcdef", "x"},        // not beside a record file
        {"RndDetail.dat.saving-abc", "x"},       // too short a suffix
        {"notes.txt", "x"},
    };
    for (const auto &[name, bytes] : files)
        putFile(pathOf(name), bytes);
#ifdef Q_OS_UNIX
    // The right name is not enough: links and folders are left alone even with a fitting suffix.
    QVERIFY(QFile::link(pathOf("notes.txt"), pathOf("WordDetail.dat.saving-xyzXYZ")));
#endif
    QVERIFY(QDir().mkdir(pathOf("KanaDetail.dat.saving-abcABC")));

    const QStringList removed = sweepSaveTemporaries(m_Dir->path(), recordFileNames());
    // The two kinds of leftovers have different rules. A name with .saving- and six letters or
    // digits goes whatever it holds, even "half" or nothing. A bare six-letter suffix goes only if
    // it does not look like a word and the content is a complete file of its kind; one byte too
    // many in Set.dat.AbCdEf keeps it. The list comes back sorted by name.
    QCOMPARE(removed, (QStringList{"RndDetail.dat.saving-a1B2c3", "Set.dat.QwErTy", "Set.dat.saving-ZZZZZZ",
                                   "WordDetail.dat.nrzUAk"}));
    for (const auto &[name, bytes] : files)
        QCOMPARE(QFileInfo::exists(pathOf(name)), !removed.contains(name));
#ifdef Q_OS_UNIX
    QVERIFY(QFileInfo(pathOf("WordDetail.dat.saving-xyzXYZ")).isSymLink());
#endif
    QVERIFY(QFileInfo(pathOf("KanaDetail.dat.saving-abcABC")).isDir());
    QCOMPARE(fileBytes(pathOf("notes.txt")), QByteArray("x"));
}

void TestRecordsFiles::damagedNamesDoNotCollide()
{
    putFile(pathOf("KanaDetail.dat.damaged-1"), "older");
    // A single byte cannot hold the four-byte number of records, so the file counts as damaged.
    putFile(pathOf("KanaDetail.dat"), hex("07"));
    DrillState s;
    const auto outcomes = loadRecords(s, paths());
    // The number goes up until a name is free, so an earlier damaged file is not overwritten.
    QCOMPARE(outcomes[2].asidePath, pathOf("KanaDetail.dat.damaged-2"));
    QCOMPARE(fileBytes(pathOf("KanaDetail.dat.damaged-1")), QByteArray("older"));
    QCOMPARE(fileBytes(pathOf("KanaDetail.dat.damaged-2")), hex("07"));
}

void TestRecordsFiles::appendTouchesOnlyItsType()
{
    const QByteArray rnd = writeLog(logOf({"1.000000"}, "1.000000", 1));
    putFile(pathOf("RndDetail.dat"), rnd);
    // Question and input are the same 100 characters, so the record must hold the text for a drill
    // without mistakes.
    DrillState s = fixtures::drill(3, 20, QByteArray(100, 'a'), QByteArray(100, char(0xC1)), QByteArray(100, 'a'));
    s.m_KanaLog = {"2.000000"};
    s.m_BestKanaStr = "2.000000";
    const AppendOutcome o = appendDetailLogFile(fixtures::finished(s), s, pathOf("KanaDetail.dat"));
    QVERIFY(o.written);
    QCOMPARE(o.count, 1);
    QCOMPARE(fileBytes(pathOf("RndDetail.dat")), rnd);
    QVERIFY(!QFile::exists(pathOf("WordDetail.dat")));
    QVERIFY(!QFile::exists(pathOf("SuujiDetail.dat")));
    LogFile log;
    QCOMPARE(readDetailLog(pathOf("KanaDetail.dat"), log), FileState::Read);
    QCOMPARE(log.records.size(), 1);
    QCOMPARE(log.records.first().at(1), noMistakeText());
    QCOMPARE(log.pastList, RecordList{"2.000000"});
    QCOMPARE(log.best, QByteArray("2.000000"));
    // No temporary files are left behind.
    QCOMPARE(QDir(m_Dir->path()).entryList(QDir::Files).size(), 2);
}

void TestRecordsFiles::appendRoundTripsThroughLoad()
{
    // Drills, restarts and a changed limit: what is loaded is what was written.
    DrillState s;
    s.m_MaxLogSize = 20;
    for (int k = 0; k < 25; ++k) {
        // At 10 and 18 the state is thrown away and read back from disk. The second restart also
        // lowers the limit from 20 to 8, yet all 18 entries load. The next append is what cuts
        // them, so that after drill 24 the file holds the last eight, 17 to 24.
        if (k == 10 || k == 18) {
            DrillState restarted;
            restarted.m_MaxLogSize = k == 18 ? 8 : 20;
            loadRecords(restarted, paths());
            QCOMPARE(restarted.m_RndLog, s.m_RndLog.mid(qMax<qsizetype>(0, s.m_RndLog.size() - 20)));
            s = restarted;
        }
        // This drill lends just its three texts. The list has to come from s, which carries it on
        // from drill to drill and over the restarts.
        const DrillState d = fixtures::seriesDrill(k, s.m_MaxLogSize);
        s.m_Question = d.m_Question;
        s.m_Display = d.m_Display;
        s.m_Input = d.m_Input;
        appendPastRecord(s.m_RndLog, fixtures::rateOf(k), s.m_MaxLogSize);
        QVERIFY(appendDetailLogFile(fixtures::finished(s), s, pathOf("RndDetail.dat")).written);
    }
    LogFile log;
    QCOMPARE(readDetailLog(pathOf("RndDetail.dat"), log), FileState::Read);
    QCOMPARE(log.records.size(), 8);
    QCOMPARE(log.pastList.size(), 8);
    QCOMPARE(fixtures::positionOf(log.records.last()), 24);
    QCOMPARE(log.pastList.last(), fixtures::rateOf(24));
}

void TestRecordsFiles::appendSetsDamagedFileAside()
{
    // Announces five records but ends inside the length of the first string.
    const QByteArray bad = hex("05 00 00 00 01 00 FF FF");
    putFile(pathOf("SuujiDetail.dat"), bad);
    DrillState s = fixtures::drill(4, 20, "12345", "12345", "12385");
    s.m_SuujiLog = {"0.100000", "0.200000"};
    const AppendOutcome o = appendDetailLogFile(fixtures::finished(s), s, pathOf("SuujiDetail.dat"));
    QVERIFY(o.oldDamaged);
    QVERIFY(!o.damageError.isEmpty());
    QCOMPARE(o.asidePath, pathOf("SuujiDetail.dat.damaged-1"));
    QCOMPARE(fileBytes(o.asidePath), bad);
    QVERIFY(o.written);
    QCOMPARE(o.count, 1);
    // The records of the damaged file are gone, so just one is written and the list in memory is
    // cut to match. The newest entry stays, as it belongs to the drill just written.
    QCOMPARE(s.m_SuujiLog, RecordList{"0.200000"});
    LogFile log;
    QCOMPARE(readDetailLog(pathOf("SuujiDetail.dat"), log), FileState::Read);
    // Question and input differ at index 3, counted from 0: 4 was asked and 8 was typed. The text
    // uses that same index, so it says 3 and not 4.
    QCOMPARE(log.records.first().at(1), sjis("3番目の”4”の時に”8”を押しました。"));
}

void TestRecordsFiles::failingWrite_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("folder is a regular file") << "file";
    QTest::newRow("folder removed") << "removed";
#ifdef Q_OS_UNIX
    QTest::newRow("read-only folder") << "readonly";
#endif
}

void TestRecordsFiles::failingWrite()
{
    QFETCH(QString, how);
    const QString folder = m_Dir->filePath("user");
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + "/RndDetail.dat";
    const QByteArray old = writeLog(logOf({"1.000000"}, "1.000000", 1));
    putFile(path, old);
    if (how == "file") {
        QVERIFY(QDir(folder).removeRecursively());
        putFile(folder, "not a folder");
    } else if (how == "removed") {
        QVERIFY(QDir(folder).removeRecursively());
    } else {
#ifdef Q_OS_UNIX
        if (geteuid() == 0)
            QSKIP("permissions do not stop root; the full-disk case covers an existing file");
#endif
        // Without the write permission no new file can be made in the folder, though the old one
        // can still be read.
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    }

    DrillState s = fixtures::seriesDrill(2, 20);
    // Three entries, while a successful write would hold two records: the old one and this drill.
    // A list cut before the write succeeded would therefore show in the check below.
    s.m_RndLog = {"1.000000", "2.000000", "3.000000"};
    s.m_BestRndStr = "3.000000";
    const AppendOutcome o = appendDetailLogFile(fixtures::finished(s), s, path);
    // Comes before the checks, as a failed check leaves the function at once and the temporary
    // folder could then not be deleted.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(!o.written);
    QVERIFY(!o.writeError.isEmpty());
    QCOMPARE(o.path, path);
    // The drill's records stay in memory, untrimmed.
    QCOMPARE(s.m_RndLog, (RecordList{"1.000000", "2.000000", "3.000000"}));
    QCOMPARE(s.m_BestRndStr, QByteArray("3.000000"));
    if (how == "readonly")
        QCOMPARE(fileBytes(path), old);
    else
        QVERIFY(!QFileInfo(path).isFile());
}

#ifdef Q_OS_UNIX
void TestRecordsFiles::fullDiskKeepsOldFile_data()
{
    // A small file goes through the write buffer, a big one is written directly.
    QTest::addColumn<int>("records");
    QTest::newRow("small file") << 1;
    // A record from logOf takes at least 21 bytes, so 900 of them are 18900 and already beyond the
    // 16384 of the buffer, without the list. In the small case the error shows up only when the
    // buffer is flushed, so the writer must check that step too.
    QTest::newRow("file over 16 KiB") << 900;
}

void TestRecordsFiles::fullDiskKeepsOldFile()
{
    QFETCH(int, records);
    const QString path = pathOf("RndDetail.dat");
    RecordList list;
    for (int i = 0; i < records; ++i)
        list << formatLf(i);
    const QByteArray old = writeLog(logOf(list, "1.000000", records));
    putFile(path, old);
    // The limit of 1000 keeps all old records. With 20 the new file would be much smaller than the
    // old one and would fit under the size limit.
    DrillState s = fixtures::seriesDrill(2, 1000);
    s.m_RndLog = list + RecordList{"2.000000"};
    const RecordList before = s.m_RndLog;
    AppendOutcome o;
    {
        // The limit ends with this block, before the checks and before the second append, which
        // needs the room.
        const FileSizeLimit limit(rlim_t(old.size() + 10)); // the new file is bigger
        o = appendDetailLogFile(fixtures::finished(s), s, path);
    }
    QVERIFY(!o.written);
    QVERIFY(!o.writeError.isEmpty());
    QCOMPARE(fileBytes(path), old);
    QCOMPARE(s.m_RndLog, before);
    // The half-written temporary file has been removed as well.
    QCOMPARE(QDir(m_Dir->path()).entryList(QDir::Files), QStringList{"RndDetail.dat"});

    // With room again, the next drill goes in.
    QVERIFY(appendDetailLogFile(fixtures::finished(s), s, path).written);
}

#endif

void TestRecordsFiles::setFileOnDisk()
{
    const QString path = pathOf("Set.dat");
    DrillState s;
    s.m_KeyBoardDlgFlug = 0;
    s.m_SetDlgFlug = 0;
    s.m_TimeFlug = 4;
    s.m_TypeFlug = 3;
    s.m_BGMFlug = 0;
    s.m_ModeFlug = 1;
    s.m_MaxLogSize = 250;
    QString error;
    QVERIFY2(saveSetFile(s, path, &error), qPrintable(error));
    // Seven numbers of four bytes, low byte first, in the order in which they are set above. The
    // last is 250 = 0xFA. Together they make the 28 bytes that are read back.
    QCOMPARE(fileBytes(path), hex("00000000 00000000 04000000 03000000 00000000 01000000 FA000000"));

    DrillState profile; // defaults of the profile: 1, 1, 1, 1, 1, 0, 20
    QVERIFY(loadSetFile(profile, path));
    // The file holds flags and no captions. Time flag 4 becomes a limit of 0, shown as unlimited,
    // only in this step.
    deriveCaptions(profile); // as the view does after loading
    QCOMPARE(profile.m_TypeFlug, 3);
    QCOMPARE(profile.m_TimeLimit, 0);
    QCOMPARE(profile.m_TimeStr, QStringLiteral("無制限"));
    QCOMPARE(profile.m_MaxLogSize, 250);

    // A short file is ignored as a whole; the profile's values are still repaired.
    putFile(path, hex("00000000 00000000 04000000"));
    DrillState other;
    other.m_TypeFlug = 9;
    QVERIFY(!loadSetFile(other, path));
    // The 9 was in the state before loading and is outside the range, so it falls back to 1. The
    // keyboard flag stays 1 although the 12 bytes present would have set it to 0.
    QCOMPARE(other.m_TypeFlug, 1);
    QCOMPARE(other.m_KeyBoardDlgFlug, 1);
    // A long file: the first 28 bytes count.
    putFile(path, writeSetFile(s) + QByteArray(1000, char(0x7F)));
    DrillState third;
    QVERIFY(loadSetFile(third, path));
    QCOMPARE(third.m_MaxLogSize, 250);
    // No file at all.
    DrillState fourth;
    fourth.m_ModeFlug = 3;
    QVERIFY(!loadSetFile(fourth, pathOf("missing/Set.dat")));
    // Repair also runs when there is nothing to read: mode 3 becomes 0.
    QCOMPARE(fourth.m_ModeFlug, 0);
}

#ifdef Q_OS_UNIX
void TestRecordsFiles::setFileSaveFailureLeavesOldFile()
{
    const QString path = pathOf("Set.dat");
    DrillState s;
    putFile(path, writeSetFile(s));
    s.m_TypeFlug = 4;
    {
        // Ten bytes are less than the 28 of the settings, so the write cannot finish.
        const FileSizeLimit limit(10);
        QString error;
        QVERIFY(!saveSetFile(s, path, &error));
        QVERIFY(!error.isEmpty());
    }
    // The old file was written before the type was set to 4, so it equals that of a fresh state.
    QCOMPARE(fileBytes(path), writeSetFile(DrillState()));
    // The folder is not created for the save; a path without one is an error.
    QVERIFY(!saveSetFile(s, pathOf("gone/Set.dat")));
}

#endif

void TestRecordsFiles::missChars()
{
    LogFile log;
    log.records = {{"START", "l1", "l2", "AB", "END"},
                   {"START", noMistakeText(), "NODATA", "END"},
                   {"START", "l3", hex("C1"), "END"},
                   {"END"}, // too short to hold a miss text
                   {"START", "l4", "Z", "END"}};
    log.pastList = {"1", "2", "3", "4", "5"};
    const QString path = pathOf("KanaDetail.dat");
    putFile(path, writeLog(log));
    QCOMPARE(gatherMissChars(path, 20), QByteArray("AB") + hex("C1") + "Z");
    // The second record adds no characters but still counts towards the limit, so three records
    // give "AB" and the one byte of the third. "Z" is in the fifth.
    QCOMPARE(gatherMissChars(path, 3), QByteArray("AB") + hex("C1")); // the first min(N, G) records
    QCOMPARE(gatherMissChars(path, 0), QByteArray());
    QCOMPARE(gatherMissChars(pathOf("RndDetail.dat"), 20), QByteArray());
    // A damaged tail: the records before the damage still count.
    putFile(path, writeLog(log).left(40));
    QCOMPARE(gatherMissChars(path, 20), QByteArray("AB"));
}

void TestRecordsFiles::detailLogForViewer()
{
    const LogFile written = logOf({"1.000000", "2.000000", "3.000000"}, "3.000000", 3);
    const QString path = pathOf("WordDetail.dat");
    putFile(path, writeLog(written));
    LogFile log;
    QString error;
    QCOMPARE(readDetailLog(path, log, &error), FileState::Read);
    QCOMPARE(log, written);

    // Each record here takes 21 bytes, so two of them end at 4 + 42 = 46 and byte 50 falls inside
    // the third.
    putFile(path, writeLog(written).left(50));
    QCOMPARE(readDetailLog(path, log, &error), FileState::Failed);
    QVERIFY(!error.isEmpty());
    QCOMPARE(log.records.size(), 2); // the intact ones
    // log still held the three entries of the first read. A failed or absent read has to clear
    // them, or the viewer would show a list from another file.
    QVERIFY(log.pastList.isEmpty());

    QCOMPARE(readDetailLog(pathOf("none.dat"), log), FileState::Absent);
    QVERIFY(log.records.isEmpty());
}

void TestRecordsFiles::fuzzRegressionInputs()
{
    // Inputs that once troubled the readers; every reader must give an answer.
    QDirIterator it(QStringLiteral(PELKO_RECORDS_FUZZ_INPUTS), {QStringLiteral("*.bin")}, QDir::Files,
                    QDirIterator::Subdirectories);
    int seen = 0;
    while (it.hasNext()) {
        const QByteArray data = fileBytes(it.next());
        ++seen;
        LogFile log;
        // A file that reads is written and read again. The contents are compared and not the
        // bytes, since the input may use long forms where the writer uses short ones.
        if (readLog(data, log)) {
            LogFile again;
            QVERIFY(readLog(writeLog(log), again));
            QCOMPARE(again, log);
        }
        RecordList list;
        QByteArray best;
        // The results of this call and the next are not checked, as they may fail on such input;
        // what counts is that they return.
        readLogSummary(data, list, best);
        QList<DetailRecord> head;
        readLogHead(data, 1000, head);
        DrillState s = fixtures::seriesDrill(1, 1000);
        const AppendResult r = appendDetailLog(data, fixtures::finished(s), s);
        if (r.ok) {
            QVERIFY(readLog(r.fileBytes, log));
            // What append reports as its count must be what a reader finds in the bytes it made.
            QCOMPARE(log.records.size(), r.count);
        }
        DrillState set;
        // The result is left aside on purpose: whether or not the bytes were taken over,
        // repairSettings must bring the limit into 0 to 1000.
        readSetFile(data, set);
        repairSettings(set);
        QVERIFY(set.m_MaxLogSize >= 0 && set.m_MaxLogSize <= 1000);
    }
    // A wrong or empty input folder would let the loop pass without testing a single file.
    QVERIFY(seen > 0);
}

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestRecordsFiles)
#include "tst_records_files.moc"
