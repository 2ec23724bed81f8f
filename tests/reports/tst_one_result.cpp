// The one-page result: its texts for course and other drills, and its keys.
#include "reports/COneResultDlg.h"
#include "reports/one_result.h"
#include "platform/drill_types.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace pelko;
using namespace pelko::report;

namespace {

// Builds a key statistic out of 20 askings, where one miss is 5 %: a rate of 40 gives 8 misses.
// The count is cut to a whole number, so 12.5 gives 2, and the percentage expected in the texts
// can only come from the rate field.
history::KeyStat weak(const char *key, double rate)
{
    history::KeyStat k;
    k.key = QString::fromLatin1(key);
    k.asked = 20;
    k.misses = int(rate / 5);
    k.errorRatePercent = rate;
    return k;
}

// The verdict is worked out by the course's own rule from the same figures, so text and judgement
// can't disagree through a hand-written verdict. Weak keys and best stay at their defaults.
OneResult courseResult(int stage, int hits, int misses, double rate)
{
    OneResult r;
    r.type = kRomajiType;
    r.hits = hits;
    r.misses = misses;
    r.rate = rate;
    r.elapsedSeconds = 60;
    r.courseStage = stage;
    r.verdict = course::judge(stage, hits, misses, rate);
    return r;
}

} // namespace

class TestOneResult : public QObject
{
    Q_OBJECT
private slots:
    void courseNextStep_data()
    {
        QTest::addColumn<int>("stage");
        QTest::addColumn<int>("hits");
        QTest::addColumn<int>("misses");
        QTest::addColumn<double>("rate");
        QTest::addColumn<QString>("verdict");   // in the last line
        QTest::addColumn<QString>("notInIt");   // never in the last line
        QTest::addColumn<QString>("button");
        // 96 of 100 is 96.0 %, above the 95 % target, and 1.5 is above this stage's 1.3, so both
        // conditions are met.
        QTest::newRow("passed") << 3 << 96 << 4 << 1.5 << "ステージ3「さ行・は行」 合格！ 次は ステージ4" << "足りません" << "次のステージへ";
        // Accuracy passes as above, but 1.0 is 0.30 short of 1.3; the text must name only the
        // speed.
        QTest::newRow("too slow") << 3 << 96 << 4 << 1.0 << "速さがあと 0.30 打／秒" << "正確さがあと" << "もう一度";
        QTest::newRow("too many misses") << 2 << 90 << 10 << 3.0 << "正確さがあと 5.0 ポイント" << "速さがあと" << "もう一度";
        // 90.0 % is 5.0 points short, and 0.5 is 0.70 below the 1.2 of stage 2. Both gaps are
        // named in one line, accuracy first.
        QTest::newRow("both short") << 2 << 90 << 10 << 0.5 << "正確さがあと 5.0 ポイント、速さがあと 0.70 打／秒" << "次は" << "もう一度";
        // Stages are numbered from 1, so the count is also the number of the last one, and the row
        // stays on it if stages are added.
        QTest::newRow("the last stage") << course::stageCount() << 300 << 0 << 3.5 << "コースをすべて終えました" << "次は" << "次の練習";
    }
    void courseNextStep()
    {
        QFETCH(int, stage);
        QFETCH(int, hits);
        QFETCH(int, misses);
        QFETCH(double, rate);
        QFETCH(QString, verdict);
        QFETCH(QString, notInIt);
        QFETCH(QString, button);
        const OneResultText t = oneResultText(courseResult(stage, hits, misses, rate));
        // The last line carries the verdict; the lines before it carry the figures, checked below
        // by position.
        QVERIFY2(t.next.last().contains(verdict), qPrintable(t.next.last()));
        QVERIFY(!t.next.last().contains(notInIt));
        QCOMPARE(t.nextButton, button);
        QVERIFY(!t.offerWeakKeys);
        // Both figures against their targets, every time.
        const double target = course::stageAt(stage)->target;
        // For 96 hits and 4 misses this looks for 96.0 %. The 100.0 keeps the division in floating
        // point.
        QVERIFY2(t.next[0].contains(QStringLiteral("%1 %（目標 95 % 以上）").arg(100.0 * hits / (hits + misses), 0, 'f', 1)), qPrintable(t.next[0]));
        QVERIFY2(t.next[1].contains(QStringLiteral("%1 打／秒（目標 %2 打／秒").arg(rate, 0, 'f', 2).arg(target, 0, 'f', 1)), qPrintable(t.next[1]));
        QVERIFY(t.title.contains(stageTitle(stage)));
    }

    void figuresBestAndWeakKeys()
    {
        OneResult r;
        r.type = 1;
        r.hits = 90;
        r.misses = 10;
        r.rate = 1.5;
        r.elapsedSeconds = 60;
        r.newBest = true;
        r.previousBest = 1.25;
        // Keys are shown in upper case and the space by name, since a bare blank would be
        // invisible in the line.
        r.weakKeys = {weak("k", 40), weak(" ", 25), weak("q", 12.5)};
        const OneResultText t = oneResultText(r);
        QCOMPARE(t.title, QStringLiteral("ノーマル　タイプ"));
        const QList<QPair<QString, QString>> figures{{"ヒット", "90"}, {"ミス", "10"}, {"１秒あたり", "1.50 発"},
                                                     {"正確さ", "90.0 %"}, {"時間", "60 秒"}};
        QCOMPARE(t.figures, figures);
        QCOMPARE(t.best, QStringLiteral("最高記録を更新しました（これまで 1.25）"));
        QCOMPARE(t.next.first(), QStringLiteral("最近30日でミスの多いキー：K（40.0 %）　スペース（25.0 %）　Q（12.5 %）"));
        QVERIFY(t.offerWeakKeys);
        QCOMPARE(t.nextButton, QStringLiteral("次の練習"));

        // A romaji drill counts keystrokes; no misses in 30 days, no practice to offer; no best.
        r.type = kRomajiType;
        // The same result is reused, so the rate of 1.5 and the previous best of 1.25 are still
        // set; the best line must be empty because no new best was made, not because there is no
        // old one.
        r.newBest = false;
        r.weakKeys.clear();
        // With nothing typed there is no total to divide by, so accuracy is shown as a dash.
        r.hits = r.misses = 0;
        const OneResultText u = oneResultText(r);
        QCOMPARE(u.figures[2].second, QStringLiteral("1.50 打"));
        QCOMPARE(u.figures[3].second, QStringLiteral("―"));
        QVERIFY(u.best.isEmpty());
        QVERIFY(!u.offerWeakKeys);
        QCOMPARE(u.next, QStringList{QStringLiteral("最近30日にミスの多いキーはありません。")});
    }

    // Each way of closing gets a fresh dialog, because the result code and visibility checked are
    // those left by that one action.
    void enterStartsTheNextDrillAndTheOtherButtons()
    {
        OneResult r;
        r.weakKeys = {weak("k", 40)};
        {
            COneResultDlg dlg(r);
            dlg.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dlg));
            QVERIFY(dlg.weakKeysButton());
            QVERIFY(dlg.nextButton()->isDefault());
            // The key goes to the dialog, not to the button: QDialog passes Return on to its
            // default button, hence the check just before.
            QTest::keyClick(&dlg, Qt::Key_Return);
            QCOMPARE(dlg.result(), int(COneResultDlg::NextDrill));
            QVERIFY(!dlg.isVisible());
        }
        {
            COneResultDlg dlg(r);
            dlg.show();
            dlg.weakKeysButton()->click();
            QCOMPARE(dlg.result(), int(COneResultDlg::WeakKeys));
        }
        {
            COneResultDlg dlg(r);
            dlg.show();
            QTest::keyClick(&dlg, Qt::Key_Escape);
            QCOMPARE(dlg.result(), int(QDialog::Rejected));
            QVERIFY(!dlg.isVisible());
        }
        r.weakKeys.clear();
        COneResultDlg plain(r);
        // Without weak keys the accessor gives null, so callers must test it before use.
        QVERIFY(!plain.weakKeysButton());
        // Fits the first-run frame of 400 pixels.
        plain.show();
        // Checked after showing, when the layout has given the dialog its real size.
        QVERIFY(plain.width() <= 400);
    }
};

// The dialogs are widgets and need a full QApplication, which this macro creates.
QTEST_MAIN(TestOneResult)
#include "tst_one_result.moc"
