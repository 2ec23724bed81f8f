#include "support/drill_probe.h"
#include "history/history_types.h"
// The romaji drill in the view: keys in two spellings, misses that keep the key
// out, the drawn cells and the small romaji, the clock ending mid-chunk, its log,
// the user's text and its refusals, the guide key and the keystroke list.
#include "support/view_host.h"
#include "drill/romaji_content.h"
#include "platform/clock.h"
#include "platform/commands.h"
#include "platform/messagebox.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "records/log_file.h"
#include "records/record_files.h"
#include "support/modal_watcher.h"

#include <QApplication>
#include <QSet>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QTimer>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace pelko;

class TestViewRomaji : public QObject
{
    Q_OBJECT

    std::unique_ptr<ViewHost> m_Host;
    CPelkoView *m_View = nullptr;
    QTemporaryDir m_Texts;
    QString m_Folder;
    QList<std::pair<unsigned char, bool>> m_Guide; // (key, lit) as the guide got them

    // A key as the window system delivers it (text() carries the character).
    void press(int qtKey, const QString &text)
    {
        QKeyEvent e(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
        QApplication::sendEvent(m_View, &e);
    }
    void keys(const char *s)
    {
        for (; *s; ++s)
            press(QChar(*s).toUpper().unicode(), QString(QChar(*s)));
    }
    QString textFile(const char *name, const QByteArray &utf8)
    {
        const QString path = m_Texts.filePath(QString::fromUtf8(name));
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(utf8);
        return path;
    }
    const romaji::RomajiDrill &drill() const { return romajiOf(*m_View); }
    // Blue pixels (the next cell's colour) in a rectangle of the view.
    int bluePixels(const QImage &img, const QRect &r)
    {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QColor c = img.pixelColor(x, y);
                n += c.blue() > 150 && c.red() < 100 && c.green() < 100;
            }
        return n;
    }
    static bool isRed(const QColor &c) { return c.red() > 200 && c.green() < 80 && c.blue() < 80; }
    // Cell i of the 392 x 400 view: 39 x 37 pixels, ten to a row.
    static QRect cell(int i) { return QRect(i % 10 * 39, i / 10 * 37, 39, 37); }

    // Opens a text of the given kana and starts a romaji drill of it.
    void startText(const char *kana)
    {
        QVERIFY(m_View->OpenUserText(textFile("drill.txt", kana)));
        m_View->OnCommand(cmd::Romaji);
        QCOMPARE(m_View->state().m_TypeFlug, 5);
        m_View->OnStart();
        QCOMPARE(m_View->state().m_PlayFlug, 1);
    }

private slots:
    void init()
    {
        m_Host = std::make_unique<ViewHost>(QStringLiteral("romaji"), 3);
        m_View = m_Host->view.get();
        PelkoState &s = m_View->stateForTesting();
        m_Folder = userFolder(s.m_UserNameStr);
        QVERIFY(QDir(m_Folder).exists());
        s.m_KeyBoardDlgFlug = 1;
        s.m_TimeFlug = 4;
        s.m_TimeLimit = 0;
        s.m_MaxLogSize = 20;
        m_Guide.clear();
        connect(m_View, &CPelkoView::guideKey, this, [this](int kind, unsigned char c, bool light) {
            QCOMPARE(kind, int(CPelkoView::AlphaKey));
            m_Guide.append({c, light});
        });
        QVERIFY(m_Host->show());
    }
    void cleanup() { m_Host.reset(); }

    void twoSpellingsAndMisses()
    {
        MessageRecorder rec;
        startText("きっぷ");
        QCOMPARE(drill().text.size(), 100);
        QVERIFY(drill().text.startsWith(QStringLiteral("きっぷきっぷ")));
        QCOMPARE(m_Guide.last(), std::make_pair((unsigned char)'K', true));

        keys("kippu"); // っ as the doubled consonant
        QCOMPARE(drill().state.cell, 3);
        QCOMPARE(drill().hits, 5);
        keys("kiltsupu"); // っ as ltsu
        QCOMPARE(drill().state.cell, 6);
        QCOMPARE(drill().hits, 13);
        QCOMPARE(drill().misses, 0);

        keys("kxi"); // x continues no spelling of き: a miss, the key is kept out
        QCOMPARE(drill().state.cell, 7);
        QCOMPARE(drill().misses, 1);
        QVERIFY(drill().missed[6]);
        press(Qt::Key_Backspace, QStringLiteral("\b"));
        press(Qt::Key_Tab, QStringLiteral("\t"));
        press(Qt::Key_Return, QStringLiteral("\r")); // ignored
        press(Qt::Key_Escape, QStringLiteral("\x1b")); // ignored
        keys(" ");                                     // no spelling has a space
        QCOMPARE(drill().misses, 4);
        QCOMPARE(drill().state.cell, 7);
        keys("p"); // っ waits for the next key
        QCOMPARE(drill().state.cell, 7);
        QCOMPARE(drill().state.pending, std::string("p"));
        QCOMPARE(m_Guide.last(), std::make_pair((unsigned char)'P', true));
        QCOMPARE(m_View->state().m_PlayFlug, 1);
        QVERIFY(rec.messages.isEmpty());

        const QImage img = m_View->grab().toImage();
        QVERIFY(isRed(img.pixelColor(cell(0).x() + 19, 1)));   // top of the circle of き
        QVERIFY(isRed(img.pixelColor(cell(5).x() + 19, 1)));   // and of the second ぷ
        QVERIFY(isRed(img.pixelColor(cell(6).x() + 2, 2)));    // a missed き: the cross
        QVERIFY(isRed(img.pixelColor(cell(6).x() + 36, 2)));
        QVERIFY(!isRed(img.pixelColor(cell(6).x() + 19, 1)));  // and no circle
        QVERIFY(isRed(img.pixelColor(cell(7).x() + 2, 2)));    // missed on the current cell too
        QVERIFY(bluePixels(img, cell(7).adjusted(0, 7, 0, -14)) > 10); // its kana is blue
        QCOMPARE(bluePixels(img, cell(8)), 0);
        QCOMPARE(bluePixels(img, cell(0)), 0);
        // The typed "p" small in the strip below the current kana; none elsewhere.
        QVERIFY(bluePixels(img, cell(7).adjusted(0, 24, 0, 0)) > 3);
        QCOMPARE(bluePixels(img, cell(8).adjusted(0, 24, 0, 0)), 0);
        keys("pu");
        const QImage after = m_View->grab().toImage();
        QCOMPARE(bluePixels(after, cell(9).adjusted(0, 24, 0, 0)), 0); // nothing typed for ki yet

        // Every counted key is in the keystroke list, in order, with what was asked.
        const QList<history::KeystrokeRow> &ev = m_View->drillKeys();
        QCOMPARE(ev.size(), 5 + 8 + 3 + 3 + 1 + 2);
        const history::KeystrokeRow &x = ev[14];
        QCOMPARE(x.position, 6);
        QCOMPARE(x.display, QStringLiteral("き"));
        QCOMPARE(x.asked, QStringLiteral("i"));
        QCOMPARE(x.typed, QStringLiteral("x"));
        QCOMPARE(ev[16].typed, QStringLiteral("\b"));
        QCOMPARE(ev[18].typed, QStringLiteral(" "));
        for (qsizetype i = 1; i < ev.size(); ++i)
            QVERIFY(ev[i].msSinceStart >= ev[i - 1].msSinceStart);
    }

    void clockEndsMidChunk()
    {
        MessageRecorder rec;
        ModalWatcher watcher;
        m_View->OnCommand(cmd::Pro); // 20 seconds
        startText("きっぷ");
        keys("kip"); // き done, っ waits for its second p
        QCOMPARE(drill().state.cell, 1);
        for (int t = 0; t < 20; ++t)
            m_View->OnTimer(CPelkoView::kTimerId);
        QCOMPARE(m_View->state().m_PlayFlug, 0);
        // The next key stays lit after the time ran out: the second p of っ.
        QCOMPARE(m_Guide.last(), std::make_pair((unsigned char)'P', true));
        QCOMPARE(m_View->state().m_HitCount, 3);
        QCOMPARE(m_View->state().m_MissCount, 0);
        QCOMPARE(m_View->state().m_RomajiLog, RecordList{"0.150000"});
        QCOMPARE(m_View->state().m_BestRomajiStr, QByteArray("0.150000"));
        QVERIFY(rec.texts().contains(QStringLiteral("Ｆｉｎｉｓｈ！！")));
        bool result = false;
        for (const auto &s : watcher.seen)
            result = result || (s.className == QLatin1String("CResultDlg") && s.lineEdits.contains(QStringLiteral("ローマ字　タイプ")));
        QVERIFY(result);

        records::LogFile log;
        QCOMPARE(records::readDetailLog(m_Folder + "/RomajiDetail.dat", log), records::FileState::Read);
        QCOMPARE(log.records.size(), 1);
        QCOMPARE(log.records[0], (records::DetailRecord{"START", sjis("間違いはありませんでした。"), "NODATA", "END"}));
        QCOMPARE(log.pastList, RecordList{"0.150000"});
        // One cell was complete: the next drill of the text starts at its っ.
        QCOMPARE(m_View->state().m_TextOffset, 1);
        m_View->OnStart();
        QVERIFY(drill().text.startsWith(QStringLiteral("っぷきっぷ")));
    }

    void finishedDrillLogsEveryMissedKey()
    {
        MessageRecorder rec;
        ModalWatcher watcher;
        startText("あ");
        for (int i = 0; i < 100; ++i) {
            if (i == 5)
                keys("q");
            if (i == 42)
                keys("k-");
            keys("a");
        }
        QCOMPARE(m_View->state().m_PlayFlug, 0);
        QCOMPARE(m_View->state().m_HitCount, 100);
        QCOMPARE(m_View->state().m_MissCount, 3);
        QVERIFY(rec.texts().contains(QStringLiteral("最高記録を更新しました")));
        QCOMPARE(m_View->state().m_RomajiLog, RecordList{"100.000000"}); // before the first tick: one second

        QFile f(m_Folder + "/RomajiDetail.dat");
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QVERIFY(bytes.startsWith(QByteArray("\x01\x00\x00\x00", 4)));
        records::LogFile log;
        QVERIFY(records::readLog(bytes, log));
        const QByteArray a = "\x82\xa0"; // あ in Shift-JIS
        auto line = [&](const char *cell, const char *key) {
            return QByteArray(cell) + sjis("番目の”") + a + sjis("”の時に”") + key + sjis("”を押しました。");
        };
        QCOMPARE(log.records[0], (records::DetailRecord{"START", line("5", "Q"), line("42", "K"), line("42", "-"), "AAA", "END"}));
        QCOMPARE(records::writeLog(log), bytes);
        // The score sheet counts the asked letters on the letter chart.
        QCOMPARE(records::gatherMissChars(m_Folder + "/RomajiDetail.dat", 20), QByteArray("AAA"));
    }

    void unusableTextChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("missing");
        QTest::addColumn<QString>("says");
        QTest::newRow("missing file") << QByteArray() << true << QStringLiteral("テキストを開けません。");
        QTest::newRow("no kana") << QByteArray("hello, world\n") << false << QStringLiteral("練習に使えるかながありません");
        QTest::newRow("not UTF-8") << QByteArray("\x82\xa0\x82\xa2") << false << QStringLiteral("UTF-8");
        QTest::newRow("kanji without reading") << QByteArray("漢字\n") << false << QStringLiteral("このテキストは練習に使えません。");
    }
    void unusableTextChangesNothing()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, missing);
        QFETCH(QString, says);
        QVERIFY(m_View->OpenUserText(textFile("good.txt", "かな")));
        const QString before = m_View->state().m_TextPath;
        MessageRecorder rec;
        const QString path = missing ? m_Texts.filePath("absent.txt") : textFile("bad.txt", content);
        QVERIFY(!m_View->OpenUserText(path));
        QCOMPARE(rec.messages.size(), 1);
        QVERIFY2(rec.messages[0].text.contains(says), qPrintable(rec.messages[0].text));
        QVERIFY(rec.messages[0].text.contains(path));
        QCOMPARE(m_View->state().m_TextPath, before);
        QCOMPARE(m_View->state().m_TextKana, QStringLiteral("かな"));
    }

    void textsThatAreNoFileAreRefusedAtOnce()
    {
        QVERIFY(m_View->OpenUserText(textFile("good.txt", "かな")));
        const QString fifo = m_Texts.filePath("pipe.txt");
#ifdef Q_OS_UNIX
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const QStringList notFiles{fifo, QStringLiteral("/dev/zero"), m_Texts.path()};
#else
        const QStringList notFiles{m_Texts.path()}; // Windows has no FIFO or device files
#endif
        for (const QString &path : notFiles) {
            MessageRecorder rec;
            QElapsedTimer t;
            t.start();
            QVERIFY(!m_View->OpenUserText(path));
            QCOMPARE_LT(t.elapsed(), 2000);
            QCOMPARE(rec.messages.size(), 1);
            QVERIFY2(rec.messages[0].text.contains(QStringLiteral("普通のファイルではありません。")), qPrintable(rec.messages[0].text));
            QCOMPARE(m_View->state().m_TextKana, QStringLiteral("かな"));
        }
    }

    void largeTextLoadsWhileTheWindowAnswers()
    {
        // Some 20 MB of kana: read off the window's thread, its event loop running meanwhile.
        QByteArray big;
        while (big.size() < 20 << 20)
            big += "ねこがいぬをみた。\n";
        const QString path = textFile("big.txt", big);
        int ticks = 0;
        QTimer tick;
        connect(&tick, &QTimer::timeout, [&] { ++ticks; });
        tick.start(5);
        QVERIFY(m_View->OpenUserText(path));
        QVERIFY2(ticks > 0, "the window's events waited for the text");
        QVERIFY(m_View->state().m_TextKana.startsWith(QStringLiteral("ねこがいぬをみた。ねこ")));
    }

    void contentAndRefusals()
    {
        MessageRecorder rec;
        ModalWatcher watcher;
        m_View->OnCommand(cmd::Romaji);
        // Syllables by default, words with the toggle; both the same for one start second.
        m_View->OnStart();
        const QString syllables = drill().text;
        QCOMPARE(syllables.size(), 100);
        m_View->OnStop();
        m_View->OnCommand(cmd::WordMode);
        QVERIFY(m_View->IsCommandChecked(cmd::WordMode));
        m_View->OnStart();
        QCOMPARE(drill().text.size(), 100);
        QVERIFY(drill().text != syllables);
        // Type and content commands are refused during a drill.
        m_View->OnCommand(cmd::Random);
        m_View->OnCommand(cmd::WordMode);
        QCOMPARE(m_View->state().m_TypeFlug, 5);
        QCOMPARE(m_View->state().m_WordFlug, 1);
        m_View->OnStop();
        // The blind-master columns have no romaji drill.
        rec.clear();
        m_View->OnCommand(cmd::BlindMaster);
        m_View->OnStart();
        QCOMPARE(m_View->state().m_PlayFlug, 0);
        QCOMPARE(rec.texts(), QStringList{QStringLiteral("このパターンはありません！")});
        m_View->OnCommand(cmd::BlindMaster);
        // Closing the text goes back to words.
        QVERIFY(m_View->OpenUserText(textFile("t.txt", "ねこ")));
        QVERIFY(m_View->IsCommandChecked(cmd::OpenText));
        m_View->OnCommand(cmd::CloseText);
        QVERIFY(!m_View->IsCommandChecked(cmd::OpenText));
        QVERIFY(m_View->state().m_TextPath.isEmpty());
    }

    // The words drill marks where each word ends (a grey bar at the right edge of
    // its last kana); the pieces between the marks are the list's words. The
    // syllables drill shows no marks.
    void wordsShowWhereEachEnds()
    {
        MessageRecorder rec;
        QSet<QString> words;
        for (std::u16string_view w : romaji::commonWords())
            words.insert(QString::fromUtf16(w.data(), qsizetype(w.size())));
        const auto marked = [](const QImage &img, int i) {
            const QRect r = cell(i);
            for (int y = r.top() + r.height() / 3; y <= r.top() + 2 * r.height() / 3; ++y)
                for (int x = r.right() - 1; x <= r.right(); ++x) {
                    const QColor c = img.pixelColor(x, y);
                    if (c.red() == c.green() && c.green() == c.blue() && qAbs(c.red() - 0x90) < 16)
                        return true;
                }
            return false;
        };
        m_View->OnCommand(cmd::Romaji);
        m_View->OnCommand(cmd::WordMode);
        m_View->OnStart();
        const QString text = drill().text;
        QImage img = m_View->grab().toImage();
        int from = 0, marks = 0;
        for (int i = 0; i < 100; ++i) {
            if (i < 99 && !marked(img, i))
                continue;
            QVERIFY2(words.contains(text.mid(from, i - from + 1)), qPrintable(text.mid(from, i - from + 1)));
            from = i + 1;
            marks += i < 99;
        }
        QVERIFY(!marked(img, 99)); // nothing after the last word
        QVERIFY(marks >= 8);       // words are at most twelve kana
        m_View->OnStop();
        m_View->OnCommand(cmd::WordMode);
        m_View->OnStart();
        img = m_View->grab().toImage();
        for (int i = 0; i < 100; ++i)
            QVERIFY(!marked(img, i));
    }

    // An own text is named in the caption with how far it has been drilled; the
    // lines of kanji without a reading left out on loading are told.
    void ownTextNamedInTheCaption()
    {
        MessageRecorder rec;
        ModalWatcher watcher;
        m_View->OnCommand(cmd::Pro); // 20 seconds
        QVERIFY(m_View->OpenUserText(textFile("neko.txt", "ねこのしっぽ\n漢字だけ\n猫\tねこ\n")));
        QCOMPARE(rec.texts(), QStringList{QStringLiteral("読みのない漢字の行を 1 行とばしました。")});
        m_View->OnCommand(cmd::Romaji);
        const QString base = m_Host->doc.GetTitle();
        QVERIFY2(base.endsWith(QStringLiteral("---neko.txt（0／8字）")), qPrintable(base));
        m_View->OnStart();
        keys("neko");
        for (int t = 0; t < 20; ++t)
            m_View->OnTimer(CPelkoView::kTimerId);
        QCOMPARE(m_View->state().m_PlayFlug, 0);
        QVERIFY2(m_Host->doc.GetTitle().endsWith(QStringLiteral("---neko.txt（2／8字）")),
                 qPrintable(m_Host->doc.GetTitle()));
        // Another type, or the text closed: the caption as always.
        m_View->OnCommand(cmd::Random);
        QVERIFY(!m_Host->doc.GetTitle().contains(QStringLiteral("neko.txt")));
        m_View->OnCommand(cmd::Romaji);
        m_View->OnCommand(cmd::CloseText);
        QVERIFY(!m_Host->doc.GetTitle().contains(QStringLiteral("neko.txt")));
        // A text with nothing left out says nothing.
        rec.clear();
        QVERIFY(m_View->OpenUserText(textFile("plain.txt", "いぬ\n")));
        QVERIFY(rec.texts().isEmpty());
    }

    void otherTypesKeepTheirKeystrokes()
    {
        MessageRecorder rec;
        m_View->stateForTesting().m_KeyBoardDlgFlug = 0;
        m_View->OnStart(); // type 1
        const unsigned char q0 = letters(*m_View).m_Question[0];
        m_View->OnChar(q0);
        m_View->OnChar('#');
        const QList<history::KeystrokeRow> &ev = m_View->drillKeys();
        QCOMPARE(ev.size(), 2);
        QCOMPARE(ev[0].position, 0);
        QCOMPARE(ev[0].asked, history::sharedKeyText(q0));
        QCOMPARE(ev[0].display, history::sharedKeyText(letters(*m_View).m_Display[0]));
        QCOMPARE(ev[1].position, 1);
        QCOMPARE(ev[1].typed, QStringLiteral("#"));
    }
};

QTEST_MAIN(TestViewRomaji)
#include "tst_view_romaji.moc"
