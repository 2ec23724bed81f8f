// A user's own text read by the record files' rules: what is not a regular file,
// or is too large, is refused at once with a message, never waited on.
#include "records/user_text_file.h"
#include "support/file_system_cases.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>


using namespace pelko::records;

// Runs one reading test over a table of file kinds. The kind of a row picks what is created and
// also names it inside the temporary folder, which all rows share and which is deleted with the
// object, so a new row needs a kind of its own.
class TestUserTextFile : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void textsAreReadOrRefusedAtOnce_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("kana");    // what a read text gives
        QTest::addColumn<QString>("message"); // part of the refusal
        QTest::newRow("text") << "text" << QStringLiteral("ねこいぬ") << QString();
        QTest::newRow("link to a text") << "link" << QStringLiteral("ねこいぬ") << QString();
        // On POSIX a plain blocking open for reading would wait here until some process opened the
        // other end for writing.
        QTest::newRow("FIFO without writer") << "fifo" << QString() << QStringLiteral("普通のファイルではありません。");
        QTest::newRow("device") << kDeviceFile << QString() << QStringLiteral("普通のファイルではありません。");
        QTest::newRow("folder") << "folder" << QString() << QStringLiteral("普通のファイルではありません。");
        // No branch of the test matches this kind, so nothing is created at its path.
        QTest::newRow("missing") << "missing" << QString() << QStringLiteral("ファイルがありません。");
        QTest::newRow("over the bound") << "sparse" << QString() << QStringLiteral("テキストとして読める大きさ（64 MB まで）を超えています");
        QTest::newRow("no kana") << "ascii" << QString() << QStringLiteral("このテキストは練習に使えません。");
    }
    void textsAreReadOrRefusedAtOnce()
    {
        QFETCH(QString, kind);
        QFETCH(QString, kana);
        QFETCH(QString, message);
        QString path = dir.filePath(kind);
        // The QFile closes as the lambda returns, which flushes the bytes to disk before the text
        // is read.
        auto put = [](const QString &p, const QByteArray &bytes) {
            QFile f(p);
            return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
        };
        if (kind == "text") {
            QVERIFY(put(path, "ねこ\nいぬ\n"));
        } else if (kind == "link") {
            QVERIFY(put(path + ".txt", "ねこ\nいぬ\n"));
            PELKO_MAKE_LINK_OR_SKIP(path + ".txt", path);
        } else if (kind == "fifo") {
            PELKO_MAKE_FIFO_OR_SKIP(path);
        } else if (kind == "folder") {
            QVERIFY(QDir().mkpath(path));
        } else if (kind == "sparse") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // One byte past the bound is the smallest size to be refused; resizing sets the length
            // without writing that much data.
            QVERIFY(f.resize(kMaxUserTextBytes + 1));
        } else if (kind == "ascii") {
            QVERIFY(put(path, "hello world\n"));
        } else if (kind == kDeviceFile) {
            // The device already exists, so its own path replaces the one in the temporary folder,
            // and the error must name it.
            path = kind;
        }
        // Started after the setup, so only the read is timed.
        QElapsedTimer t;
        t.start();
        const UserTextFile r = readUserTextFile(path);
        QCOMPARE_LT(t.elapsed(), 2000);
        // Refused rows expect no kana at all; QString compares null and empty as equal.
        QCOMPARE(r.kana, kana);
        if (message.isEmpty()) {
            QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        } else {
            QVERIFY2(r.error.contains(message), qPrintable(r.error));
            QVERIFY2(r.error.contains(path), qPrintable(r.error));
        }
    }
};

QTEST_GUILESS_MAIN(TestUserTextFile)
#include "tst_user_text_file.moc"
