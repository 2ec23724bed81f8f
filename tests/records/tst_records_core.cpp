// The record files' byte layout, the detail record of a drill, the keeping
// rules of the log writer and Set.dat, all without touching the disk.
#include "record_fixtures.h"

#include "drill/drill_rules.h"
#include "platform/sjis.h"
#include "records/append_log.h"
#include "records/archive.h"
#include "records/detail_record.h"
#include "records/log_file.h"
#include "records/romaji_record.h"
#include "records/set_file.h"

#include <QTest>

using namespace pelko;
using namespace pelko::records;
using fixtures::hex;
using fixtures::DrillState;

namespace {

// The whole file of one drill without mistypes, list {2.500000}, best 2.500000.
const char *const kExample70 =
    "01 00 00 00 | 04 00 | 05 53 54 41 52 54 |"
    "1A 8A D4 88 E1 82 A2 82 CD 82 A0 82 E8 82 DC 82 B9 82 F1 82 C5 82 B5 82 BD 81 42 |"
    "06 4E 4F 44 41 54 41 | 03 45 4E 44 | 01 00 | 08 32 2E 35 30 30 30 30 30 |"
    "08 32 2E 35 30 30 30 30 30";

// The decoded twin of kExample70. The tests use it both as what writeLog must turn into those 70
// bytes and as what readLog must give back, so the byte string and this struct have to be changed
// together.
LogFile exampleLog()
{
    LogFile log;
    // A record is a list of strings: "START", one line per mistype or the no-mistake sentence, the
    // missed characters, then "END". The text of missed characters is second to last, with
    // "NODATA" where there are none. Lines are stored as Shift-JIS, so the 13 characters here take
    // 26 bytes, the 1A prefix in kExample70.
    log.records = {{"START", sjis("間違いはありませんでした。"), "NODATA", "END"}};
    log.pastList = {"2.500000"};
    log.best = "2.500000";
    return log;
}

// A two-record file used for truncation checks.
LogFile twoRecordLog()
{
    LogFile log;
    // One record with a mistype and one without, so cuts fall in both kinds and the two miss
    // texts, "B" and "NODATA", differ. The list has two entries to match the two records.
    log.records = {{"START", sjis("3番目の”B”の時に”N”を押しました。"), "B", "END"},
                   {"START", sjis("間違いはありませんでした。"), "NODATA", "END"}};
    log.pastList = {"1.500000", "2.000000"};
    log.best = "2.000000";
    return log;
}

// Appends the drill of `s` to the `old` file and checks that the file then holds
// `first` and the new record, byte for byte as writing them anew gives (the
// shortest prefixes). Returns the new file; on a failed check the test has failed.
QByteArray appendRewritesShortest(const QByteArray &old, const DetailRecord &first, const DrillState &s)
{
    const AppendResult r = appendDetailLog(old, fixtures::finished(s), s);
    // On failure QVERIFY and QCOMPARE leave the enclosing function with a plain return, which does
    // not compile in a function that returns a QByteArray. Inside the lambda they leave only the
    // lambda, so the caller still gets a value and has to ask QTest::currentTestFailed() before
    // relying on it.
    [&] {
        QVERIFY(r.ok);
        QCOMPARE(r.count, 2);
        LogFile log;
        QVERIFY(readLog(r.fileBytes, log));
        QCOMPARE(log.records.first(), first);
        LogFile expected;
        // The new record is taken from the result itself, so this helper checks how that record is
        // encoded, not what it says. The old record is compared with the caller's `first`, and the
        // list with the whole of s.m_RndLog, since the file gets it untrimmed.
        expected.records = {first, log.records.last()};
        expected.pastList = s.m_RndLog;
        expected.best = s.m_BestRndStr;
        QCOMPARE(r.fileBytes, writeLog(expected));
    }();
    return r.fileBytes;
}

} // namespace

// Qt Test runs each private slot as a test. A slot named like a test with _data added runs before
// it and fills a table, and the test then runs once per row, fetching the columns by name with
// QFETCH. Renaming one of such a pair without the other breaks the link, and a column name must
// match the variable that fetches it.
class TestRecordsCore : public QObject
{
    Q_OBJECT

private slots:
    // --- byte layout
    void wholeFileExample();
    void stringPrefix_data();
    void stringPrefix();
    void nonMinimalPrefixesRead();
    void listCount_data();
    void listCount();
    void wideStrings_data();
    void wideStrings();
    void damagedPrimitives_data();
    void damagedPrimitives();
    void everyTruncationIsDamage();
    void countBelowOneReadsNoRecords_data();
    void countBelowOneReadsNoRecords();
    void damagedLogs_data();
    void damagedLogs();
    void trailingBytesIgnored();
    void headReadsOnlyFirstRecords();
    void missTextsAgreeWithWholeRecords();

    // --- the record of a drill
    void mistypeLineExample();
    void convertInput_data();
    void convertInput();
    void kanaKeyTableComplete();
    void recordOfDrill_data();
    void recordOfDrill();

    // --- keeping rules
    void limitZero();
    void limitOne();
    void fullListDropsOldest();
    void loweredLimitBeforeNextDrill();
    void loweredLimitAfterRestart();
    void missingOrEmptyOldFile();
    void damagedOldFileNotUsed();
    void emptyRecordsOfOtherWritersDropped();
    void longerPrefixesRewrittenShortest();
    void longPrefixOfAShortTextRewrittenShortest_data();
    void longPrefixOfAShortTextRewrittenShortest();
    void unknownTypeWritesNothing();
    void romajiRecord();
    void romajiRecordReplacesTheBytes();

    // --- Set.dat
    void setFileRepairs_data();
    void setFileRepairs();
    void setFileLength_data();
    void setFileLength();
    void setFileBytes();
};

// --- byte layout -------------------------------------------------------------

void TestRecordsCore::wholeFileExample()
{
    const QByteArray expected = hex(kExample70);
    // Guards the example itself: 4 bytes of record count, 2 of string count, strings of 6, 27, 7
    // and 4 bytes with their prefixes, 2 of list count, then two rates of 9 bytes each make 70. A
    // slip in the hex text shows here before the writer is blamed.
    QCOMPARE(expected.size(), 70);
    QCOMPARE(writeLog(exampleLog()), expected);

    LogFile read;
    QString error;
    QVERIFY2(readLog(expected, read, &error), qPrintable(error));
    QCOMPARE(read, exampleLog());

    // The same bytes come out of a real drill: no mistypes, first log of the type.
    DrillState s = fixtures::drill(1, 20, QByteArray(100, 'a'), QByteArray(100, 'A'), QByteArray(100, 'a'));
    // The list already holds the rate of the drill being logged. appendDetailLog adds a record but
    // no rate, so a caller puts the rate into the list first, as finishSeriesDrill does with
    // appendPastRecord.
    s.m_RndLog = {"2.500000"};
    s.m_BestRndStr = "2.500000";
    // An empty view stands for a log that does not exist yet and is accepted. readLog, by
    // contrast, treats zero bytes as damage, as everyTruncationIsDamage shows with its first cut.
    const AppendResult r = appendDetailLog(QByteArrayView(), fixtures::finished(s), s);
    QVERIFY(r.ok);
    QCOMPARE(r.fileBytes, expected);
    QCOMPARE(r.count, 1);
}

// Rows sit on both sides of each change of prefix form. Up to 254 the length is one byte; from 255
// an FF is followed by a 16-bit little-endian length; from 65534 three FF bytes are followed by a
// 32-bit one. So 300, which is 0x012C, becomes FF 2C 01.
void TestRecordsCore::stringPrefix_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<QByteArray>("prefix");
    QTest::newRow("empty") << 0 << hex("00");
    QTest::newRow("254 one byte") << 254 << hex("FE");
    QTest::newRow("255 word") << 255 << hex("FF FF 00");
    QTest::newRow("300 word") << 300 << hex("FF 2C 01");
    QTest::newRow("65533 word") << 65533 << hex("FF FD FF");
    // 65534 would still fit 16 bits, but FF FE FF is the marker that opens a UTF-16 string, as the
    // wideStrings rows show. The 16-bit form therefore ends at 65533, and moving this limit by one
    // would make a narrow string read as a wide one.
    QTest::newRow("65534 dword") << 65534 << hex("FF FF FF FE FF 00 00");
    QTest::newRow("70000 dword") << 70000 << hex("FF FF FF 70 11 01 00");
}

void TestRecordsCore::stringPrefix()
{
    QFETCH(int, length);
    QFETCH(QByteArray, prefix);
    QByteArray text(length, 'x');
    if (length > 0)
        text[length - 1] = char(0x82); // bytes are kept as they are
    QByteArray bytes;
    archive::Writer(bytes).writeString(text);
    QCOMPARE(bytes.left(prefix.size()), prefix);
    QCOMPARE(bytes.size(), prefix.size() + length);
    // stringSize must foretell exactly what writeString puts out, prefix included. For 300 bytes
    // of text that is 303, for 70000 it is 70007.
    QCOMPARE(archive::Writer::stringSize(text), bytes.size());

    archive::Reader in(bytes);
    QByteArray back;
    QVERIFY(in.readString(back));
    QCOMPARE(back, text);
    QCOMPARE(in.remaining(), 0);
}

void TestRecordsCore::nonMinimalPrefixesRead()
{
    // Another writer may use a longer form than needed; the reader follows it.
    // The bytes outlive the reader, which only views them.
    const QByteArray bytes = hex("FF 03 00 41 42 43 | FF FF FF 02 00 00 00 44 45 | FF FF 02 00 00 00 01 58 00");
    // The three parts are "ABC" behind a 16-bit length, "DE" behind a 32-bit length, and a list
    // whose count 2 is in the long form, holding "X" and an empty string. Zero bytes remaining at
    // the end proves that each longer prefix was consumed whole.
    archive::Reader in(bytes);
    QByteArray a, b;
    QList<QByteArray> list;
    QVERIFY(in.readString(a));
    QVERIFY(in.readString(b));
    QVERIFY(in.readStringList(list));
    QCOMPARE(a, QByteArray("ABC"));
    QCOMPARE(b, QByteArray("DE"));
    QCOMPARE(list, (QList<QByteArray>{"X", ""}));
    QCOMPARE(in.remaining(), 0);
}

// A list count has other limits than a string length: 16 bits without a lead byte up to 65534,
// then FF FF as an escape before a 32-bit count. 65535 needs the long form because its own 16-bit
// value is the escape. 65534 stays short here, as a count has no wide marker to collide with.
void TestRecordsCore::listCount_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QByteArray>("prefix");
    QTest::newRow("none") << 0 << hex("00 00");
    QTest::newRow("three") << 3 << hex("03 00");
    QTest::newRow("65534 word") << 65534 << hex("FE FF");
    QTest::newRow("65535 long form") << 65535 << hex("FF FF FF FF 00 00");
    QTest::newRow("70000 long form") << 70000 << hex("FF FF 70 11 01 00");
}

void TestRecordsCore::listCount()
{
    QFETCH(int, count);
    QFETCH(QByteArray, prefix);
    QList<QByteArray> list;
    for (int i = 0; i < count; ++i)
        list.append(i % 7 ? QByteArray() : QByteArray::number(i));
    QByteArray bytes;
    archive::Writer(bytes).writeStringList(list);
    QCOMPARE(bytes.left(prefix.size()), prefix);
    QCOMPARE(archive::Writer::stringListSize(list), bytes.size());

    archive::Reader in(bytes);
    QList<QByteArray> back;
    QVERIFY(in.readStringList(back));
    QCOMPARE(back, list);
    QCOMPARE(in.remaining(), 0);

    // Skipping must advance by exactly as many bytes as reading. A difference would put whatever
    // follows the list, such as the best text of a log, at the wrong offset.
    archive::Reader skipper(bytes);
    QVERIFY(skipper.skipStringList());
    QCOMPARE(skipper.remaining(), 0);
}

// FF FE FF opens a UTF-16 little-endian string. Its length follows in the usual prefix forms but
// counts 16-bit units, so 02 stands for four bytes. The reader hands the text over as Shift-JIS,
// the same encoding as narrow strings, so callers need not know which form was stored.
void TestRecordsCore::wideStrings_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("ascii") << hex("FF FE FF 02 41 00 42 00") << QByteArray("AB");
    QTest::newRow("empty") << hex("FF FE FF 00") << QByteArray();
    QTest::newRow("kanji") << hex("FF FE FF 01 93 95") << hex("8A D4"); // 間
    QTest::newRow("half-width kana") << hex("FF FE FF 01 71 FF") << hex("B1"); // ｱ
    // Four units make three characters: "A", a surrogate pair D83D DE00, and "B". The pair has no
    // Shift-JIS form and must become one question mark, not one for each half.
    QTest::newRow("no Shift-JIS form") << hex("FF FE FF 04 41 00 3D D8 00 DE 42 00") << QByteArray("A?B");
    // After the marker, FF 2C 01 gives 300 units, so the body is 600 bytes. The long prefix forms
    // apply to wide strings too.
    QByteArray longWide = hex("FF FE FF FF 2C 01");
    for (int i = 0; i < 300; ++i)
        longWide += hex("30 00");
    QTest::newRow("long length") << longWide << QByteArray(300, '0');
}

void TestRecordsCore::wideStrings()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, text);
    archive::Reader in(bytes);
    QByteArray back;
    QVERIFY2(in.readString(back), qPrintable(in.errorString()));
    QCOMPARE(back, text);
    QCOMPARE(in.remaining(), 0);
}

// Each row promises more bytes than it holds. The column `what` picks the read call, because the
// same bytes can be valid for one kind and damaged for another: an empty input fails both as an
// int and as a string.
void TestRecordsCore::damagedPrimitives_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("what");
    QTest::newRow("int32 none") << QByteArray() << "int";
    QTest::newRow("int32 three bytes") << hex("01 02 03") << "int";
    QTest::newRow("string short body") << hex("05 41 42") << "string";
    QTest::newRow("string no prefix") << QByteArray() << "string";
    QTest::newRow("string cut word") << hex("FF 10") << "string";
    QTest::newRow("string cut dword") << hex("FF FF FF 01 00") << "string";
    // The length 0x80000000 turns negative in a signed 32-bit integer, so it must be compared with
    // the bytes left before any narrowing. The same goes for the allocation: one byte follows
    // here, and the read must fail without reserving 2 GiB.
    QTest::newRow("string 2 GiB") << hex("FF FF FF 00 00 00 80 41") << "string";
    QTest::newRow("string 4 GiB") << hex("FF FF FF FF FF FF FF") << "string";
    // 0xFFFFFFFF units need twice as many bytes. Doubled in 32 bits that wraps to 0xFFFFFFFE, so
    // the size has to be worked out in a wider type, or checked against half of what is left.
    QTest::newRow("wide string 8 GiB") << hex("FF FE FF FF FF FF FF FF FF FF FF 41 00") << "string";
    QTest::newRow("wide odd body") << hex("FF FE FF 02 41 00 42") << "string";
    QTest::newRow("wide cut marker") << hex("FF FE FF") << "string";
    QTest::newRow("list cut count") << hex("05") << "list";
    QTest::newRow("list missing strings") << hex("05 00 01 41") << "list";
    QTest::newRow("list 4G strings") << hex("FF FF FF FF FF FF 00 00") << "list";
    // A string takes at least its one prefix byte, so a count above the number of bytes left can
    // never be met. The zero bytes behind this count would read as valid empty strings until they
    // run out, and then the whole list has to fail.
    QTest::newRow("list 65535 strings in 10 bytes") << hex("FF FF FF FF 00 00 00 00 00 00 00 00 00 00") << "list";
    QTest::newRow("list bad string") << hex("02 00 00 09 41") << "list";
}

void TestRecordsCore::damagedPrimitives()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, what);
    // Reading and skipping must agree on what is damage, so both run on each row; an int has no
    // skip call and is read in both passes. The output must stay empty even where the start was
    // good: the "list bad string" row has one valid string before the short one.
    for (bool skip : {false, true}) {
        archive::Reader in(bytes);
        bool ok = false;
        if (what == QLatin1String("int")) {
            qint32 v = 0;
            ok = in.readInt32(v);
        } else if (what == QLatin1String("string")) {
            QByteArray s;
            ok = skip ? in.skipString() : in.readString(s);
            QVERIFY(s.isEmpty());
        } else {
            QList<QByteArray> l;
            ok = skip ? in.skipStringList() : in.readStringList(l);
            QVERIFY(l.isEmpty());
        }
        QVERIFY(!ok);
        QVERIFY(!in.ok());
        QVERIFY(!in.errorString().isEmpty());
        // The first failure sticks: nothing more can be read.
        qint32 v = 0;
        QVERIFY(!in.readInt32(v));
    }
}

void TestRecordsCore::everyTruncationIsDamage()
{
    // A log has no end mark, but its last part is the best text, whose prefix tells how long it
    // is. So even a file short of one byte is noticed. The loop stops before the full size, where
    // reading has to succeed.
    for (const QByteArray &whole : {hex(kExample70), writeLog(twoRecordLog())}) {
        for (qsizetype n = 0; n < whole.size(); ++n) {
            const QByteArray cut = whole.left(n);
            LogFile log;
            RecordList list{"kept"};
            QByteArray best = "kept";
            QString error;
            QVERIFY2(!readLog(cut, log, &error), qPrintable(QString::number(n)));
            QVERIFY(!error.isEmpty());
            QVERIFY(!readLogSummary(cut, list, best));
            // A failed summary leaves the caller's values alone.
            QCOMPARE(list, RecordList{"kept"});
            QCOMPARE(best, QByteArray("kept"));
        }
    }
}

// Damage in each part of a log. The rows are, in order, 16 records in five bytes, the largest
// signed count, a string of 0x7FFF bytes with five present, a list of 0x0FFFFFFF strings with one
// byte left, and a file that ends after an empty list.
void TestRecordsCore::damagedLogs_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("N beyond the file") << hex("10 00 00 00 00 00 00 00 00");
    QTest::newRow("N of 2^31-1") << hex("FF FF FF 7F 00 00 00 00 00");
    QTest::newRow("record length past end") << hex("01 00 00 00 01 00 FF FF 7F 41 41 00 00 00");
    QTest::newRow("list count past end") << hex("00 00 00 00 FF FF FF FF FF 0F 00");
    QTest::newRow("best missing") << hex("00 00 00 00 00 00");
}

// The record count is a signed 32-bit value, so FF FF FF FF is -1 and not four billion records.
// Taken as unsigned, these bytes would be rejected as damage.
void TestRecordsCore::countBelowOneReadsNoRecords_data()
{
    QTest::addColumn<QByteArray>("count");
    QTest::newRow("0") << hex("00 00 00 00");
    QTest::newRow("-1") << hex("FF FF FF FF");
    QTest::newRow("INT_MIN") << hex("00 00 00 80");
}

void TestRecordsCore::countBelowOneReadsNoRecords()
{
    // A foreign writer's count below 1: no detail records, the list and the best
    // text right after it.
    QFETCH(QByteArray, count);
    // Behind the count come a list of two three-byte texts and the best text. The full reader, the
    // summary reader and the two head readers walk these bytes separately, so each must start the
    // list, or stop, at offset 4.
    const QByteArray bytes = count + hex("02 00 03 31 2E 30 03 32 2E 30 | 03 32 2E 30");
    LogFile log;
    QString error;
    QVERIFY2(readLog(bytes, log, &error), qPrintable(error));
    QVERIFY(log.records.isEmpty());
    QCOMPARE(log.pastList, (RecordList{"1.0", "2.0"}));
    QCOMPARE(log.best, QByteArray("2.0"));
    RecordList list;
    QByteArray best;
    QVERIFY(readLogSummary(bytes, list, best));
    QCOMPARE(list, (RecordList{"1.0", "2.0"}));
    QCOMPARE(best, QByteArray("2.0"));
    QList<DetailRecord> head;
    QVERIFY(readLogHead(bytes, 20, head));
    QVERIFY(head.isEmpty());
    QList<QByteArray> encoded;
    QVERIFY(readLogHeadEncoded(bytes, 20, encoded));
    QVERIFY(encoded.isEmpty());
}

void TestRecordsCore::damagedLogs()
{
    QFETCH(QByteArray, bytes);
    LogFile log;
    QString error;
    QVERIFY(!readLog(bytes, log, &error));
    QVERIFY(!error.isEmpty());
    RecordList list;
    QByteArray best;
    QVERIFY(!readLogSummary(bytes, list, best));
    // The head reader is tried on rows whose count promises more records than the bytes can hold.
    // Where the count is 0 it has no record to read, and a bad list or missing best text behind
    // the records is not its concern, so those rows are left out.
    if (bytes.startsWith(hex("FF FF FF FF")) || bytes.startsWith(hex("10 00 00 00")) ||
        bytes.startsWith(hex("FF FF FF 7F"))) {
        QList<DetailRecord> head;
        QVERIFY(!readLogHead(bytes, 5, head));
    }
}

void TestRecordsCore::trailingBytesIgnored()
{
    const QByteArray bytes = hex(kExample70) + hex("DE AD BE EF");
    LogFile log;
    QVERIFY(readLog(bytes, log));
    QCOMPARE(log, exampleLog());
}

void TestRecordsCore::headReadsOnlyFirstRecords()
{
    const QByteArray bytes = writeLog(twoRecordLog());
    QList<DetailRecord> head;
    // One list is reused for all the calls, so the limit 0 also shows that earlier contents are
    // replaced. A limit above the number of records is no error and gives what is there. The last
    // cut removes three bytes of the best text, which lies behind both records.
    QVERIFY(readLogHead(bytes, 1, head));
    QCOMPARE(head.size(), 1);
    QCOMPARE(head.first(), twoRecordLog().records.first());
    QVERIFY(readLogHead(bytes, 0, head));
    QVERIFY(head.isEmpty());
    QVERIFY(readLogHead(bytes, 1000, head));
    QCOMPARE(head, twoRecordLog().records);
    // Damage after the records it needs does not matter to it.
    QVERIFY(readLogHead(bytes.left(bytes.size() - 3), 2, head));
    QCOMPARE(head.size(), 2);
}

void TestRecordsCore::missTextsAgreeWithWholeRecords()
{
    // Records of every length (the text is the second-to-last string), one with a
    // wide-form string, then every cut of the file: the texts taken by skipping
    // are those of the records read whole, damage included.
    LogFile log = twoRecordLog();
    log.records.append(DetailRecord{});
    log.records.append(DetailRecord{"only"});
    log.records.append(DetailRecord{"x", "END"});
    QByteArray bytes = writeLog(log);
    // Inserts a sixth record right after the fifth. An empty log with the same list and best text
    // is four count bytes plus that tail, so the whole size minus that size plus 4 is the offset
    // where the list begins. The record is spliced in by hand because writeLog stores narrow
    // strings and the wide form has to be present.
    bytes.insert(bytes.size() - writeLog(LogFile{{}, log.pastList, log.best}).size() + 4,
                 hex("03 00 | 01 53 | FF FE FF 02 41 00 42 00 | 03 45 4E 44"));
    // The count was 5 and becomes 6 to take in the spliced record. The other three count bytes are
    // already 0.
    bytes[0] = char(6);
    auto fromWhole = [](const QList<DetailRecord> &records) {
        QList<QByteArray> texts;
        for (const DetailRecord &r : records)
            if (r.size() >= 2)
                texts << r.at(r.size() - 2);
        return texts;
    };
    QList<DetailRecord> head;
    QList<QByteArray> texts;
    QVERIFY(readLogHead(bytes, 1000, head));
    QCOMPARE(head.size(), 6);
    QVERIFY(readLogHeadMissTexts(bytes, 1000, texts));
    // The empty record and the one with the single string "only" have no second-to-last string and
    // give nothing, so the texts are fewer than the records and their indexes do not line up. In
    // the two-string record the text is the first string, "x".
    QCOMPARE(texts, (QList<QByteArray>{"B", "NODATA", "x", "AB"}));
    for (int limit : {0, 1, 3, 5})
        for (qsizetype cut = 0; cut <= bytes.size(); ++cut) {
            const QByteArray part = bytes.left(cut);
            QString headError, textError;
            const bool headOk = readLogHead(part, limit, head, &headError);
            // Success, texts and error message must match the whole-record reader at each cut. The
            // texts are also compared when both fail, so what was gathered before the damage has
            // to be the same in both.
            QCOMPARE(readLogHeadMissTexts(part, limit, texts, &textError), headOk);
            QCOMPARE(texts, fromWhole(head));
            QCOMPARE(textError, headError);
        }
}

// --- the record of a drill ----------------------------------------------------

void TestRecordsCore::mistypeLineExample()
{
    const QByteArray line = mistypeLine(5, 'A', 'S');
    QCOMPARE(line, sjis("5番目の”A”の時に”S”を押しました。"));
    // Full-width characters take two bytes, the number and the two keys one each: 1 + 6 + 2 + 1 +
    // 2 + 6 + 2 + 1 + 2 + 14 = 37. The first quote therefore starts at offset 7 and is 81 68, the
    // key is at 9, and the next quote follows at 10.
    QCOMPARE(line.size(), 37);
    QCOMPARE(line.mid(7, 4), hex("81 68 41 81"));
    QCOMPARE(mistypeLine(0, 0xC1, 'A').left(7), QByteArray("0") + sjis("番目の"));
    QCOMPARE(mistypeLine(99, ' ', ' ').left(2), QByteArray("99"));
}

// Types 1 and 2 raise a to z to capitals and leave other bytes alone, type 3 turns a key into the
// half-width kana on it, and type 4 changes nothing. High bytes must pass as they are, since a
// locale-aware upper case could turn one Shift-JIS byte into another.
void TestRecordsCore::convertInput_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("shown");
    QTest::newRow("1 a") << 1 << int('a') << int('A');
    QTest::newRow("1 z") << 1 << int('z') << int('Z');
    QTest::newRow("1 space") << 1 << int(' ') << int(' ');
    QTest::newRow("1 upper A") << 1 << int('A') << int('A');
    QTest::newRow("1 backspace") << 1 << 0x08 << 0x08;
    QTest::newRow("1 high byte") << 1 << 0xE1 << 0xE1; // no locale-dependent upper case
    QTest::newRow("1 kana byte") << 1 << 0xB1 << 0xB1;
    QTest::newRow("2 q") << 2 << int('q') << int('Q');
    QTest::newRow("3 a -> chi") << 3 << int('a') << 0xC1;
    QTest::newRow("3 upper A") << 3 << int('A') << int('A');
    QTest::newRow("3 zero -> wa") << 3 << int('0') << 0xDC;
    QTest::newRow("3 backslash -> ro") << 3 << 0x5C << 0xDB;
    QTest::newRow("3 at-sign") << 3 << int('@') << int('@');
    QTest::newRow("3 bracket") << 3 << int('[') << int('[');
    QTest::newRow("3 space") << 3 << int(' ') << int(' ');
    QTest::newRow("4 a") << 4 << int('a') << int('a');
    QTest::newRow("4 digit") << 4 << int('7') << int('7');
}

void TestRecordsCore::convertInput()
{
    QFETCH(int, type);
    QFETCH(int, key);
    QFETCH(int, shown);
    DrillBytes src{}, dst{};
    src[0] = (unsigned char)key;
    // Setting the first and the last position shows that the whole array is converted. Position 50
    // stays 0, which matters because 0 means that no key was typed there.
    src[99] = (unsigned char)key;
    QVERIFY(records::convertInput(type, src, dst));
    QCOMPARE(int(dst[0]), shown);
    QCOMPARE(int(dst[99]), shown);
    QCOMPARE(int(dst[50]), 0);

    DrillBytes untouched;
    untouched.fill(0x55);
    // Adding 4 turns types 1 to 4 into 5 to 8, none of which this conversion knows. It must report
    // that and leave the output as it was, hence the 0x55 filling. The romaji drill, type 5,
    // brings a finished record instead.
    QVERIFY(!records::convertInput(type + 4, src, untouched));
    QCOMPARE(int(untouched[0]), 0x55);
}

void TestRecordsCore::kanaKeyTableComplete()
{
    const QByteArray keys("1234567890-^\\qwertyuiopasdfghjkl;:]zxcvbnm,./");
    // The hex lines follow the four key rows of 13, 10, 12 and 10 keys, so a kana sits at the
    // index of its key. The a key is the first of the third row, index 23, and gives C1. The keys
    // @ and [ are not among the 45 and stay as they are.
    const QByteArray kana = hex("C7 CC B1 B3 B4 B5 D4 D5 D6 DC CE CD DB"
                                "C0 C3 B2 BD B6 DD C5 C6 D7 BE"
                                "C1 C4 BC CA B7 B8 CF C9 D8 DA B9 D1"
                                "C2 BB BF CB BA D0 D3 C8 D9 D2");
    QCOMPARE(keys.size(), 45);
    QCOMPARE(kana.size(), 45);
    DrillBytes src{}, dst{};
    for (int i = 0; i < 45; ++i)
        src[i] = (unsigned char)keys[i];
    QVERIFY(records::convertInput(3, src, dst));
    for (int i = 0; i < 45; ++i)
        QCOMPARE(int(dst[i]), int((unsigned char)kana[i]));
}

void TestRecordsCore::recordOfDrill_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("question");
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QList<QByteArray>>("record");

    const QByteArray noMistake = sjis("間違いはありませんでした。");
    QTest::newRow("no mistypes") << 1 << QByteArray(100, 'a') << QByteArray(100, 'A') << QByteArray(100, 'a')
                                 << QList<QByteArray>{"START", noMistake, "NODATA", "END"};

    QByteArray in = QByteArray(100, 'a');
    in[0] = 's';
    QTest::newRow("first character") << 1 << QByteArray(100, 'a') << QByteArray(100, 'A') << in
                                     << QList<QByteArray>{"START", sjis("0番目の”A”の時に”S”を押しました。"), "A", "END"};

    QByteArray q = QByteArray(100, 'a');
    // Question and display change together: the question holds the key to press, the display what
    // is shown for it. A miss is found by key but noted by what was shown.
    q[7] = ' ';
    QByteArray d = QByteArray(100, 'A');
    d[7] = ' ';
    in = QByteArray(30, 'a');
    in[7] = 'a';   // space asked, a typed
    in[20] = ' ';  // a asked, space typed
    in[25] = '\0'; // a key without a character: neither hit nor miss
    // The input has 30 bytes and drillBytes leaves the other 70 at 0, so they are no mistypes,
    // just like the 0 at position 25. The misses at 7 and 20 showed a space and an A, which makes
    // the miss text " A" with its leading space kept.
    QTest::newRow("ended by the clock after 30 keys")
        << 1 << q << d << in
        << QList<QByteArray>{"START", sjis("7番目の” ”の時に”A”を押しました。"),
                             sjis("20番目の”A”の時に” ”を押しました。"), " A", "END"};

    // In a kana drill the key and what is shown differ. The line shows both sides as kana where
    // the key has one: s appears as C4. A capital A is not the asked a, so it counts as a miss,
    // but it has no kana and stays an A in the line.
    const QByteArray kanaQ = QByteArray(100, 'a');                 // ﾁ is on the a key
    const QByteArray kanaD = QByteArray(100, char(0xC1));
    in = QByteArray(100, 'a');
    in[3] = 's';
    in[4] = 'A';
    QTest::newRow("kana") << 3 << kanaQ << kanaD << in
                          << QList<QByteArray>{"START",
                                               QByteArray("3") + sjis("番目の”") + hex("C1") + sjis("”の時に”") + hex("C4") + sjis("”を押しました。"),
                                               QByteArray("4") + sjis("番目の”") + hex("C1") + sjis("”の時に”A”を押しました。"),
                                               hex("C1 C1"), "END"};

    QList<QByteArray> all{"START"};
    QByteArray digits, miss;
    for (int i = 0; i < 100; ++i)
        digits += char('0' + i % 10);
    in = QByteArray(100, 'x');
    for (int i = 0; i < 100; ++i) {
        all.append(QByteArray::number(i) + sjis("番目の”") + char('0' + i % 10) + sjis("”の時に”x”を押しました。"));
        miss += char('0' + i % 10);
    }
    all << miss << "END";
    QTest::newRow("every key wrong") << 4 << digits << digits << in << all;
}

void TestRecordsCore::recordOfDrill()
{
    QFETCH(int, type);
    QFETCH(QByteArray, question);
    QFETCH(QByteArray, display);
    QFETCH(QByteArray, input);
    QFETCH(QList<QByteArray>, record);
    const DrillState s = fixtures::drill(type, 20, question, display, input);
    DrillBytes typed{};
    QVERIFY(records::convertInput(type, s.m_Input, typed));
    // Both forms of the input are needed. The raw keys are compared with the question to find a
    // miss, and the converted ones are printed. Comparing converted keys would make the first row,
    // a typed for a asked but shown as A, a record full of mistypes.
    const DetailRecord r = buildDetailRecord(s.m_Question, s.m_Display, s.m_Input, typed);
    QCOMPARE(r, record);
    QVERIFY(r.at(r.size() - 2).size() <= 100);
}

// --- keeping rules -------------------------------------------------------------

void TestRecordsCore::limitZero()
{
    DrillState s;
    s.m_MaxLogSize = 0;
    s.m_BestRndStr = "3.000000";
    QByteArray file;
    // The file of one round is the old file of the next, so after the first round the writer also
    // has to cope with an old log that holds no records. The rate appended before each write must
    // not linger in the list in memory either.
    for (int k = 0; k < 3; ++k) {
        const AppendResult r = fixtures::finishSeriesDrill(s, k, file);
        QVERIFY(r.ok);
        QCOMPARE(r.count, 0);
        QVERIFY(s.m_RndLog.isEmpty());
        // N = 0, no records, an empty list, and still the best text.
        QCOMPARE(file, hex("00 00 00 00 | 00 00 | 08 33 2E 30 30 30 30 30 30"));
    }
}

void TestRecordsCore::limitOne()
{
    DrillState s;
    s.m_MaxLogSize = 1;
    QByteArray file;
    for (int k = 0; k < 4; ++k) {
        QVERIFY(fixtures::finishSeriesDrill(s, k, file).ok);
        LogFile log;
        QVERIFY(readLog(file, log));
        QCOMPARE(log.records.size(), 1);
        // Drill k has its one mistype at position k, so the position in the first line tells which
        // drill a record came from. Seeing k here means that the older record was dropped, not the
        // new one.
        QCOMPARE(fixtures::positionOf(log.records.first()), k);
        QCOMPARE(log.pastList, RecordList{fixtures::rateOf(k)});
        QCOMPARE(s.m_RndLog, RecordList{fixtures::rateOf(k)});
    }
}

void TestRecordsCore::fullListDropsOldest()
{
    DrillState s;
    s.m_MaxLogSize = 20;
    QByteArray file;
    for (int k = 0; k < 23; ++k) {
        QVERIFY(fixtures::finishSeriesDrill(s, k, file).ok);
        LogFile log;
        QVERIFY(readLog(file, log));
        const int kept = qMin(k + 1, 20);
        QCOMPARE(log.records.size(), kept);
        QCOMPARE(log.pastList.size(), kept);
        QCOMPARE(s.m_RndLog, log.pastList);
        // Record i and list entry i belong to the same drill, newest last.
        for (int i = 0; i < kept; ++i) {
            // Number of the drill expected at index i. In the last round k is 22 and 20 are kept,
            // so index 0 holds drill 3 and index 19 holds drill 22. Checking records and rates
            // against the same number keeps the two lists in step.
            const int drillNo = k + 1 - kept + i;
            QCOMPARE(fixtures::positionOf(log.records[i]), drillNo);
            QCOMPARE(log.pastList[i], fixtures::rateOf(drillNo));
        }
    }
}

void TestRecordsCore::loweredLimitBeforeNextDrill()
{
    DrillState s;
    s.m_MaxLogSize = 20;
    QByteArray file;
    for (int k = 0; k < 20; ++k)
        QVERIFY(fixtures::finishSeriesDrill(s, k, file).ok);

    // The score sheet lowers the limit to 5 and keeps the five oldest entries.
    s.m_MaxLogSize = 5;
    // The list now holds rates 0 to 4, while the file still has records 0 to 19. The next drill
    // drops rate 0 and adds rate 20. The writer has to pick the old records that fit this list,
    // which are 1 to 4, and not the newest ones in the file.
    s.m_RndLog = s.m_RndLog.mid(0, 5);
    const AppendResult r = fixtures::finishSeriesDrill(s, 20, file);
    QVERIFY(r.ok);
    QCOMPARE(r.count, 5);
    LogFile log;
    QVERIFY(readLog(file, log));
    QList<int> positions;
    for (const DetailRecord &rec : log.records)
        positions << fixtures::positionOf(rec);
    QCOMPARE(positions, (QList<int>{1, 2, 3, 4, 20})); // records 2..5 and the new one
    const RecordList expected{fixtures::rateOf(1), fixtures::rateOf(2), fixtures::rateOf(3),
                              fixtures::rateOf(4), fixtures::rateOf(20)};
    QCOMPARE(log.pastList, expected);
    QCOMPARE(s.m_RndLog, expected);
}

void TestRecordsCore::loweredLimitAfterRestart()
{
    DrillState s;
    s.m_MaxLogSize = 20;
    QByteArray file;
    for (int k = 0; k < 20; ++k)
        QVERIFY(fixtures::finishSeriesDrill(s, k, file).ok);

    // Restart with the limit 5: the whole list of 20 comes back from the file.
    DrillState next;
    // Only the limit is set before loading; readLogSummary fills in the list and the best text and
    // does not cut the list to the limit. That is how 20 entries meet a limit of 5.
    next.m_MaxLogSize = 5;
    QVERIFY(readLogSummary(file, next.m_RndLog, next.m_BestRndStr));
    QCOMPARE(next.m_RndLog.size(), 20);

    const AppendResult r = fixtures::finishSeriesDrill(next, 20, file);
    QVERIFY(r.ok);
    QCOMPARE(r.count, 5);
    LogFile log;
    QVERIFY(readLog(file, log));
    QList<int> positions;
    for (const DetailRecord &rec : log.records)
        positions << fixtures::positionOf(rec);
    QCOMPARE(positions, (QList<int>{1, 2, 3, 4, 20}));
    // The file still gets the untrimmed list (20 entries, the oldest dropped);
    // only the list in memory is cut to the five records kept.
    QCOMPARE(log.pastList.size(), 20);
    QCOMPARE(log.pastList.first(), fixtures::rateOf(1));
    QCOMPARE(log.pastList.last(), fixtures::rateOf(20));
    // The file's list holds rates 1 to 20, so mid(15) is rates 16 to 20: memory keeps the newest
    // entries, as many as there are records.
    QCOMPARE(next.m_RndLog, log.pastList.mid(15));

    // The drill after that brings file and list back together.
    QVERIFY(fixtures::finishSeriesDrill(next, 21, file).ok);
    QVERIFY(readLog(file, log));
    // Memory starts this round with five rates, which is the limit, so adding one drops one and
    // the list written has five entries. Records and rates in the file are equal in number again.
    QCOMPARE(log.records.size(), 5);
    QCOMPARE(log.pastList.size(), 5);
    QCOMPARE(next.m_RndLog, log.pastList);
}

void TestRecordsCore::missingOrEmptyOldFile()
{
    // A list loaded earlier holds three entries, but the file is gone.
    DrillState s;
    s.m_MaxLogSize = 20;
    s.m_RndLog = {"1.000000", "2.000000", "3.000000"};
    QByteArray none;
    // The fixture adds rate 9 to the three loaded ones, so four go into the file beside a single
    // record. The list in memory is then cut from the front to one entry, which leaves the rate of
    // the drill just finished.
    const AppendResult r = fixtures::finishSeriesDrill(s, 9, none);
    QVERIFY(r.ok);
    QCOMPARE(r.count, 1);
    LogFile log;
    QVERIFY(readLog(none, log));
    QCOMPARE(log.records.size(), 1);
    QCOMPARE(fixtures::positionOf(log.records.first()), 9);
    QCOMPARE(log.pastList.size(), 4); // written untrimmed
    QCOMPARE(s.m_RndLog, RecordList{fixtures::rateOf(9)});
}

void TestRecordsCore::damagedOldFileNotUsed()
{
    DrillState s = fixtures::seriesDrill(3, 20);
    s.m_RndLog = {"1.000000"};
    // The first input has the count -1, so no records, then an empty list and no best text. The
    // second promises two records, and the first string of the first one wants nine bytes where
    // one is left. Both the tail and the records of an old file are therefore checked before
    // anything is built on it.
    for (const QByteArray &bad : {hex("FF FF FF FF 00 00"), hex("02 00 00 00 01 00 09 41")}) {
        const AppendResult r = appendDetailLog(bad, fixtures::finished(s), s);
        QVERIFY(!r.ok);
        QVERIFY(r.oldDamaged);
        QVERIFY(!r.error.isEmpty());
        // On failure there are no bytes to write and no list to take over, so a caller must test
        // `ok` first, as finishSeriesDrill does, and keep the old file. `oldDamaged` tells this
        // case from an unknown drill type, which also fails.
        QVERIFY(r.fileBytes.isEmpty());
        QCOMPARE(r.pastList, RecordList());
    }
}

void TestRecordsCore::emptyRecordsOfOtherWritersDropped()
{
    LogFile old;
    // Two of the three old records are empty. They do not count as kept, so one old record and the
    // new one remain. The four rates are then cut to the newest two, and the result is 3.000000
    // and 4.000000.
    old.records = {{}, {"START", "x", "A", "END"}, {}};
    old.pastList = {"1.000000", "2.000000", "3.000000"};
    DrillState s = fixtures::seriesDrill(7, 20);
    s.m_RndLog = old.pastList + RecordList{"4.000000"};
    const AppendResult r = appendDetailLog(writeLog(old), fixtures::finished(s), s);
    QVERIFY(r.ok);
    QCOMPARE(r.count, 2);
    LogFile log;
    QVERIFY(readLog(r.fileBytes, log));
    QCOMPARE(log.records.first(), old.records.at(1));
    QCOMPARE(fixtures::positionOf(log.records.last()), 7);
    QCOMPARE(r.pastList, (RecordList{"3.000000", "4.000000"}));
}

void TestRecordsCore::longerPrefixesRewrittenShortest()
{
    // Another writer used long forms where short ones do: count 0xFFFF + 4,
    // "START" with a word prefix, a UTF-16 line; an empty record in long form.
    const QByteArray old = hex("02 00 00 00"
                               "FF FF 04 00 00 00 | FF 05 00") + "START" +
                           hex("FF FE FF 02 41 00 42 00 | 01 43 | 03") + "END" +
                           hex("FF FF 00 00 00 00 | 00 00 | 03 30 2E 30");
    DrillState s = fixtures::seriesDrill(9, 20);
    // Three rates against two records are intended: the helper expects the list in the file
    // exactly as given here. The empty second record of the old file must vanish, which is why the
    // helper's count of 2 still holds.
    s.m_RndLog = {"1", "2", "3"};
    appendRewritesShortest(old, {"START", "AB", "C", "END"}, s);
}

void TestRecordsCore::longPrefixOfAShortTextRewrittenShortest_data()
{
    QTest::addColumn<QByteArray>("prefix"); // of "START", five bytes
    QTest::newRow("uint16 form") << hex("FF 05 00");
    QTest::newRow("uint32 form") << hex("FF FF FF 05 00 00 00");
}

void TestRecordsCore::longPrefixOfAShortTextRewrittenShortest()
{
    // One narrow record whose only long form is the prefix of its first string:
    // nothing else in it forces the record to be taken apart.
    QFETCH(QByteArray, prefix);
    // The plain texts are joined to the hex parts because hex() would take their letters for
    // digits. Only the first prefix is longer than needed, so a writer that copies records
    // unchanged when they look plain has to examine string prefixes too, not just the count and
    // wide markers.
    const QByteArray old = hex("01 00 00 00 | 04 00") + prefix + "START" + hex("01") + "x" + hex("01") + "A" +
                           hex("03") + "END" + hex("00 00 | 03 30 2E 30");
    DrillState s = fixtures::seriesDrill(5, 20);
    s.m_RndLog = {"1", "2"};
    const QByteArray file = appendRewritesShortest(old, {"START", "x", "A", "END"}, s);
    // A failed check in the helper leaves only its lambda, so control comes back here. Without
    // this return the comparison below would run on bytes already known to be wrong.
    if (QTest::currentTestFailed())
        return;
    // "START" behind a one-byte prefix.
    QVERIFY(file.startsWith(hex("02 00 00 00 | 04 00 | 05") + "START"));
}

void TestRecordsCore::unknownTypeWritesNothing()
{
    DrillState s = fixtures::seriesDrill(1, 20);
    // Type 6 has no list or best text. The write fails without blaming the old file, so
    // `oldDamaged` stays false although `ok` is false too.
    s.m_TypeFlug = 6;
    const AppendResult r = appendDetailLog(QByteArrayView(), fixtures::finished(s), s);
    QVERIFY(!r.ok);
    QVERIFY(!r.oldDamaged);
    QVERIFY(r.fileBytes.isEmpty());
}

void TestRecordsCore::romajiRecord()
{
    using romaji::RomajiMiss;
    const QByteArray ordinal = sjis("番目の”"), when = sjis("”の時に”"), pressed = sjis("”を押しました。");
    // No miss: the no-mistake record.
    QCOMPARE(buildRomajiRecord({}), (DetailRecord{"START", noMistakeText(), "NODATA", "END"}));
    // A line per missed key in order; the kana as two Shift-JIS bytes, a letter key in capitals.
    const DetailRecord r = buildRomajiRecord({{0, u'し', 'x', 's'}, {0, u'し', 'Q', 'h'}, {99, u'ー', ';', '-'}});
    // Each miss gives position, kana, key typed and key asked. One kana can take several letters,
    // so position 0 appears twice, with s and then h asked. The miss text collects the asked
    // letters in capitals, "SH"; the third miss asked for a hyphen, which is no letter, and adds a
    // line only.
    QCOMPARE(r, (DetailRecord{"START", "0" + ordinal + "\x82\xb5" + when + "X" + pressed,
                              "0" + ordinal + "\x82\xb5" + when + "Q" + pressed,
                              "99" + ordinal + "\x81\x5b" + when + ";" + pressed, "SH", "END"}));
    // Kana without a Shift-JIS code are written as their katakana: ゔ as ヴ, ゕ as ヵ, ゖ as ヶ.
    const DetailRecord v = buildRomajiRecord({{5, u'ゔ', 'b', 'v'}, {6, u'ゕ', 'k', 'x'}, {7, u'ゖ', 'k', 'x'}});
    QCOMPARE(v.at(1), "5" + ordinal + "\x83\x94" + when + "B" + pressed);
    QCOMPARE(v.at(2), "6" + ordinal + "\x83\x95" + when + "K" + pressed);
    QCOMPARE(v.at(3), "7" + ordinal + "\x83\x96" + when + "K" + pressed);
    // Misses that asked no letter leave the key chart nothing.
    QCOMPARE(buildRomajiRecord({{3, u'。', 'a', '.'}}).at(2), QByteArray("NODATA"));
    // The miss text stops at 100 letters; every line stays.
    QList<RomajiMiss> many(150, RomajiMiss{1, u'か', 'z', 'k'});
    const DetailRecord big = buildRomajiRecord(many);
    // 150 lines plus START, the miss text and END. The lines take indexes 1 to 150, so the miss
    // text is at 151.
    QCOMPARE(big.size(), 150 + 3);
    QCOMPARE(big.at(151), QByteArray(100, 'K'));
}

void TestRecordsCore::romajiRecordReplacesTheBytes()
{
    DrillState s = fixtures::seriesDrill(1, 20);
    // Type 5 has a list and best text of its own, so these fields are filled and the m_RndLog of
    // the type 1 drills plays no part. The drill bytes left from seriesDrill still contain a
    // mistype at position 1, which would show in the log if they were used.
    s.m_TypeFlug = 5;
    s.m_RomajiLog = {"1.000000"};
    s.m_BestRomajiStr = "1.000000";
    FinishedDrill d = fixtures::finished(s);
    d.record = buildRomajiRecord({{2, u'あ', 'q', 'a'}});
    const AppendResult r = appendDetailLog(QByteArrayView(), d, s);
    QVERIFY(r.ok);
    LogFile log;
    QVERIFY(readLog(r.fileBytes, log));
    // The log holds exactly the record handed over. When `record` is set, nothing is built from
    // the question, display and input bytes.
    QCOMPARE(log.records, QList<DetailRecord>{*d.record});
    QCOMPARE(log.pastList, RecordList{"1.000000"});
    QCOMPARE(log.best, QByteArray("1.000000"));
}

// --- Set.dat -------------------------------------------------------------------

using Seven = QList<int>;

void TestRecordsCore::setFileRepairs_data()
{
    // Both columns list the seven values in file order: the two companion window flags, time,
    // type, melody, mode and log size. The test gathers its result in the same order, so a change
    // to the file layout touches all these places.
    QTest::addColumn<Seven>("stored");
    QTest::addColumn<Seven>("loaded");
    QTest::addColumn<QString>("typeStr");
    QTest::addColumn<QString>("timeStr");
    QTest::addColumn<int>("timeLimit");
    QTest::newRow("valid") << Seven{0, 1, 3, 2, 0, 1, 50} << Seven{0, 1, 3, 2, 0, 1, 50}
                           << "ワープロ　タイプ" << "プロ" << 20;
    // A type or time out of range falls back to 1, and the caption and limit follow the repaired
    // value. Time 1 to 4 gives 60, 40, 20 and 0, where 0 means no limit.
    QTest::newRow("type 7, time 0") << Seven{1, 1, 0, 7, 1, 0, 20} << Seven{1, 1, 1, 1, 1, 0, 20}
                                    << "ノーマル　タイプ" << "ビギナー" << 60;
    QTest::newRow("mode 5, melody -1") << Seven{1, 1, 4, 4, -1, 5, 20} << Seven{1, 1, 4, 4, 1, 0, 20}
                                       << "数字　タイプ" << "無制限" << 0;
    QTest::newRow("romaji type 5") << Seven{1, 1, 2, 5, 1, 0, 20} << Seven{1, 1, 2, 5, 1, 0, 20}
                                   << "ローマ字　タイプ" << "アマチュア" << 40;
    QTest::newRow("type 6") << Seven{1, 1, 2, 6, 1, 0, 20} << Seven{1, 1, 2, 1, 1, 0, 20}
                            << "ノーマル　タイプ" << "アマチュア" << 40;
    QTest::newRow("companions 2 and -5") << Seven{2, -5, 2, 3, 0, 0, 20} << Seven{1, 1, 2, 3, 0, 0, 20}
                                         << "かな　タイプ" << "アマチュア" << 40;
    QTest::newRow("log size -3") << Seven{1, 1, 1, 1, 1, 0, -3} << Seven{1, 1, 1, 1, 1, 0, 0}
                                 << "ノーマル　タイプ" << "ビギナー" << 60;
    // The log size is clamped to 0 to 1000 and not reset to a default, so 5000 becomes 1000 and -3
    // becomes 0. The flags behave otherwise: -5 and 2 both become 1 for the companion windows.
    QTest::newRow("log size 5000") << Seven{1, 1, 1, 1, 1, 0, 5000} << Seven{1, 1, 1, 1, 1, 0, 1000}
                                   << "ノーマル　タイプ" << "ビギナー" << 60;
    QTest::newRow("log size limits") << Seven{1, 1, 1, 1, 1, 0, 1000} << Seven{1, 1, 1, 1, 1, 0, 1000}
                                     << "ノーマル　タイプ" << "ビギナー" << 60;
    QTest::newRow("extremes") << Seven{INT_MIN, INT_MAX, INT_MIN, INT_MAX, INT_MIN, INT_MAX, INT_MIN}
                              << Seven{1, 1, 1, 1, 1, 0, 0} << "ノーマル　タイプ" << "ビギナー" << 60;
}

void TestRecordsCore::setFileRepairs()
{
    QFETCH(Seven, stored);
    QFETCH(Seven, loaded);
    QFETCH(QString, typeStr);
    QFETCH(QString, timeStr);
    QFETCH(int, timeLimit);
    QByteArray bytes;
    archive::Writer w(bytes);
    for (int v : stored)
        w.writeInt32(v);
    DrillState s;
    s.m_TypeFlug = 3; // whatever the profile said is replaced
    QVERIFY(readSetFile(bytes, s));
    // Repair has to come before the captions, which are derived from the flags. A stored type 7
    // must first become 1, or there would be no matching caption for it.
    repairSettings(s);
    deriveCaptions(s); // as the view does after loading
    const Seven got{s.m_KeyBoardDlgFlug, s.m_SetDlgFlug, s.m_TimeFlug, s.m_TypeFlug,
                    s.m_BGMFlug, s.m_ModeFlug, s.m_MaxLogSize};
    QCOMPARE(got, loaded);
    QCOMPARE(s.m_TypeStr, typeStr);
    QCOMPARE(s.m_TimeStr, timeStr);
    QCOMPARE(s.m_TimeLimit, timeLimit);
}

// Seven 32-bit values take 28 bytes, so 27 and 28 are the two sides of the limit. Anything longer
// is accepted and its tail ignored.
void TestRecordsCore::setFileLength_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("read");
    QTest::newRow("empty") << 0 << false;
    QTest::newRow("one value") << 4 << false;
    QTest::newRow("27 bytes") << 27 << false;
    QTest::newRow("28 bytes") << 28 << true;
    QTest::newRow("40 bytes") << 40 << true;
}

void TestRecordsCore::setFileLength()
{
    QFETCH(int, length);
    QFETCH(bool, read);
    // 0, 1, 2, 3, 4, 1, 7, then garbage.
    QByteArray bytes = hex("00000000 01000000 02000000 03000000 04000000 01000000 07000000"
                           "FFFFFFFF FFFFFFFF FFFFFFFF");
    bytes.truncate(length);
    DrillState s; // the profile's values: 1, 1, 1, 1, 1, 0, 20
    // A value unlike the default 1, so the rows that are not read can show that the profile's
    // value survives, and not merely that defaults were put in.
    s.m_TimeFlug = 2;
    QCOMPARE(readSetFile(bytes, s), read);
    repairSettings(s);
    const Seven got{s.m_KeyBoardDlgFlug, s.m_SetDlgFlug, s.m_TimeFlug, s.m_TypeFlug,
                    s.m_BGMFlug, s.m_ModeFlug, s.m_MaxLogSize};
    // At 27 bytes six values are complete, yet none of them may be taken over: it is the whole
    // file or nothing. When the file is read, the melody value 4 is repaired to 1 and the other
    // six stay as stored.
    const Seven expected = read ? Seven{0, 1, 2, 3, 1, 1, 7} : Seven{1, 1, 2, 1, 1, 0, 20};
    QCOMPARE(got, expected);
}

void TestRecordsCore::setFileBytes()
{
    DrillState s;
    s.m_KeyBoardDlgFlug = 1;
    s.m_SetDlgFlug = 0;
    s.m_TimeFlug = 3;
    s.m_TypeFlug = 2;
    s.m_BGMFlug = 1;
    s.m_ModeFlug = 0;
    s.m_MaxLogSize = 1000;
    // Values are little-endian, so 1000, which is 0x3E8, ends the file as E8 03 00 00. The flags
    // have differing neighbours here, which makes a swap of two adjacent fields visible.
    QCOMPARE(writeSetFile(s), hex("01000000 00000000 03000000 02000000 01000000 00000000 E8030000"));
}

// The GUI-less main creates a core application only, so the test needs no display. The moc output
// is included below it because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestRecordsCore)
#include "tst_records_core.moc"
