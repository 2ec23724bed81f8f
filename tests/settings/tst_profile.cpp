/*
 * Checks how settings survive storage: what an empty store yields, how bad stored values are
 * repaired on loading, and that saved values come back unchanged. Bad values are planted as raw
 * keys in the same store that the profile functions read, so loading is tested without going
 * through saving. The store is wiped before each test function and data row, because it outlives
 * them. Window rectangles are tested both through the repair function alone and through a full
 * load from the store.
 */
#include "settings/profile.h"
#include "platform/profile_store.h"

#include <QSettings>
#include <QtTest>

#include <limits>

using namespace pelko;

class TestProfile : public QObject
{
    Q_OBJECT

    static void plant(const QString &key, const QVariant &v)
    {
        // Format, scope and names have to match those used by the profile code, or the value would
        // land in another store and the tests would see defaults. sync() writes it out before the
        // profile is loaded.
        QSettings s(profile::storeFormat(), QSettings::UserScope, QStringLiteral("Rindel"), QStringLiteral("Pelko"));
        s.setValue(key, v);
        s.sync();
    }
    static void wipe()
    {
        QSettings s(profile::storeFormat(), QSettings::UserScope, QStringLiteral("Rindel"), QStringLiteral("Pelko"));
        s.clear();
        s.sync();
    }

private slots:
    void init() { wipe(); }

    void emptyProfileGivesDefaults()
    {
        // These are the values the repair tests below fall back to. A changed default therefore
        // also changes the expected results for values out of range.
        const ProfileValues p = profile::load();
        QCOMPARE(p.keyBoardDlgFlug, 1);
        QCOMPARE(p.setDlgFlug, 1);
        QCOMPARE(p.timeFlug, 1);
        QCOMPARE(p.typeFlug, 1);
        QCOMPARE(p.bgmFlug, 1);
        QCOMPARE(p.modeFlug, 0);
        QCOMPARE(p.alwaysFlug, 0);
        QCOMPARE(p.maxLogSize, 20);
        QCOMPARE(p.userName, QString());
        QCOMPARE(p.courseStage, 0);
        QCOMPARE(p.romajiGuideFlug, 1);
        QCOMPARE(p.oneResultFlug, 0);
        QCOMPARE(profile::loadMainRect(1280, 1024), QRect(0, 0, 400, 500));
        // A missing position also loads as (0, 0), so the point alone cannot tell "never stored"
        // from "stored at the corner". hasCompanionPos() makes that difference.
        QCOMPARE(profile::loadCompanionPos(Companion::KeyBoard, 1280, 1024), QPoint(0, 0));
        QCOMPARE(profile::loadCompanionPos(Companion::SetDlg, 1280, 1024), QPoint(0, 0));
        QVERIFY(!profile::hasCompanionPos(Companion::KeyBoard));
        QVERIFY(!profile::hasCompanionPos(Companion::SetDlg));
    }

    void storedZeroIsAPosition()
    {
        profile::saveCompanionPos(Companion::KeyBoard, QPoint(0, 0));
        QVERIFY(profile::hasCompanionPos(Companion::KeyBoard));
        QVERIFY(!profile::hasCompanionPos(Companion::SetDlg));
        // Half a position (only "left") is no position.
        plant(QStringLiteral("ウィンドウ位置(セットダイアログ)/left"), 10);
        QVERIFY(!profile::hasCompanionPos(Companion::SetDlg));
    }

    void storedValuesAreRepaired_data()
    {
        // Values out of range go back to the default and not to the nearest allowed value: type 6
        // gives 1, not 5. m_AlwaysFlug is the exception and is loaded as stored.
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("loaded");
        QTest::newRow("type 7") << "m_TypeFlug" << 7 << 1;
        QTest::newRow("type 4") << "m_TypeFlug" << 4 << 4;
        QTest::newRow("type 5 (romaji)") << "m_TypeFlug" << 5 << 5;
        QTest::newRow("type 6") << "m_TypeFlug" << 6 << 1;
        QTest::newRow("time 0") << "m_TimeFlug" << 0 << 1;
        QTest::newRow("mode 2") << "m_ModeFlug" << 2 << 0;
        QTest::newRow("bgm -1") << "m_BGMFlug" << -1 << 1;
        QTest::newRow("keyboard 0") << "m_KeyBoardDlgFlug" << 0 << 0;
        QTest::newRow("setdlg 3") << "m_SetDlgFlug" << 3 << 1;
        QTest::newRow("always 5 as stored") << "m_AlwaysFlug" << 5 << 5;
    }
    void storedValuesAreRepaired()
    {
        QFETCH(QString, key);
        QFETCH(int, stored);
        QFETCH(int, loaded);
        plant(QStringLiteral("フラッグ/") + key, stored);
        const ProfileValues p = profile::load();
        // Maps the stored key to the field it should fill. A new row needs its key here, since
        // value() returns 0 for an unknown key and a row expecting 0 would then pass.
        const QHash<QString, int> got{{"m_TypeFlug", p.typeFlug},       {"m_TimeFlug", p.timeFlug},
                                      {"m_ModeFlug", p.modeFlug},       {"m_BGMFlug", p.bgmFlug},
                                      {"m_KeyBoardDlgFlug", p.keyBoardDlgFlug},
                                      {"m_SetDlgFlug", p.setDlgFlug},   {"m_AlwaysFlug", p.alwaysFlug}};
        QCOMPARE(got.value(key), loaded);
    }

    void courseValuesAreRepaired_data()
    {
        QTest::addColumn<QString>("key");
        // A QVariant column, so one row can store text where a number is expected.
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("loaded");
        QTest::newRow("stage 12") << "m_CourseStage" << QVariant(12) << 12;
        // 12 is the last stage accepted. 13 does not become 12 but 0, the default, and the two
        // flags likewise return to their own defaults, 1 for the guide and 0 for the single page.
        QTest::newRow("stage 13") << "m_CourseStage" << QVariant(13) << 0;
        QTest::newRow("stage -1") << "m_CourseStage" << QVariant(-1) << 0;
        QTest::newRow("guide off") << "m_RomajiGuideFlug" << QVariant(0) << 0;
        QTest::newRow("guide 2") << "m_RomajiGuideFlug" << QVariant(2) << 1;
        QTest::newRow("guide text") << "m_RomajiGuideFlug" << QVariant(QStringLiteral("x")) << 1;
        QTest::newRow("one page on") << "m_OneResultFlug" << QVariant(1) << 1;
        QTest::newRow("one page 9") << "m_OneResultFlug" << QVariant(9) << 0;
    }
    void courseValuesAreRepaired()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, stored);
        QFETCH(int, loaded);
        plant(QStringLiteral("コース/") + key, stored);
        const ProfileValues p = profile::load();
        const QHash<QString, int> got{{"m_CourseStage", p.courseStage}, {"m_RomajiGuideFlug", p.romajiGuideFlug},
                                      {"m_OneResultFlug", p.oneResultFlug}};
        QCOMPARE(got.value(key), loaded);
    }

    void logSizeIsClamped()
    {
        // The log size is treated differently from the flags: a number outside 0 to 1000 moves to
        // the nearer end, and only text that is no number gives the default of 20.
        plant(QStringLiteral("ログサイズ/m_MaxLogSize"), 5000);
        QCOMPARE(profile::load().maxLogSize, 1000);
        plant(QStringLiteral("ログサイズ/m_MaxLogSize"), -3);
        QCOMPARE(profile::load().maxLogSize, 0);
        plant(QStringLiteral("ログサイズ/m_MaxLogSize"), QStringLiteral("abc"));
        QCOMPARE(profile::load().maxLogSize, 20);
    }

    void roundTrip()
    {
        // The fields that emptyProfileGivesDefaults covers are set to something other than their
        // default, so a field that was not saved or not loaded shows up as a difference.
        ProfileValues p;
        p.keyBoardDlgFlug = 0;
        p.typeFlug = 4;
        p.timeFlug = 3;
        p.alwaysFlug = 1;
        p.maxLogSize = 7;
        p.userName = QStringLiteral("太郎");
        p.wordFlug = 1;
        p.textPath = QStringLiteral("/tmp/かな.txt");
        p.textOffset = 37;
        p.courseStage = 4;
        p.romajiGuideFlug = 0;
        p.oneResultFlug = 1;
        profile::save(p);
        const ProfileValues q = profile::load();
        QCOMPARE(q.wordFlug, 1);
        QCOMPARE(q.textPath, QStringLiteral("/tmp/かな.txt"));
        QCOMPARE(q.textOffset, 37);
        QCOMPARE(q.courseStage, 4);
        QCOMPARE(q.romajiGuideFlug, 0);
        QCOMPARE(q.oneResultFlug, 1);
        QCOMPARE(q.keyBoardDlgFlug, 0);
        QCOMPARE(q.typeFlug, 4);
        QCOMPARE(q.timeFlug, 3);
        QCOMPARE(q.alwaysFlug, 1);
        QCOMPARE(q.maxLogSize, 7);
        QCOMPARE(q.userName, QStringLiteral("太郎"));
        profile::saveMainRect(QRect(10, 20, 300, 200));
        QCOMPARE(profile::loadMainRect(1280, 1024), QRect(10, 20, 300, 200));
        QSettings s(profile::storeFormat(), QSettings::UserScope, QStringLiteral("Rindel"), QStringLiteral("Pelko"));
        // The store holds edges, not sizes: bottom is 20 + 200 = 220 and right is 10 + 300 = 310.
        // QRect::bottom() and right() would give one less, 219 and 309.
        QCOMPARE(s.value(QStringLiteral("ウィンドウ位置(メイン)/bottom")).toInt(), 220);
        QCOMPARE(s.value(QStringLiteral("ウィンドウ位置(メイン)/right")).toInt(), 310);
    }

    void mainRectRepairs_data()
    {
        QTest::addColumn<QRect>("stored"); // left, top, right, bottom packed as x, y, w=right, h=bottom
        QTest::addColumn<QRect>("expected");
        QTest::newRow("as stored") << QRect(10, 10, 410, 510) << QRect(10, 10, 400, 500);
        // The right edge is cut to the screen width of 1280 while left stays, which leaves 1280 -
        // 100 = 1180.
        QTest::newRow("wider than screen") << QRect(100, 0, 3000, 500) << QRect(100, 0, 1180, 500);
        QTest::newRow("right not above left") << QRect(300, 0, 300, 500) << QRect(0, 0, 400, 500);
        // An unusable height becomes 400, not the 500 of an empty profile, and top moves to 0.
        QTest::newRow("bottom not above top") << QRect(0, 600, 400, 600) << QRect(0, 0, 400, 400);
        QTest::newRow("left off screen") << QRect(-5, 0, 400, 500) << QRect(0, 0, 400, 500);
        // Left lies beyond 1280 and becomes 0, and right is cut from 1400 to 1280, so the window
        // ends up as wide as the screen.
        QTest::newRow("left past screen") << QRect(1281, 0, 1400, 500) << QRect(0, 0, 1280, 500);
        QTest::newRow("top at screen height") << QRect(0, 1024, 400, 2000) << QRect(0, 0, 400, 400);
    }
    void mainRectRepairs()
    {
        QFETCH(QRect, stored);
        QFETCH(QRect, expected);
        // width() and height() carry the right and bottom edges here, as packed in the data table,
        // and are not sizes.
        QCOMPARE(profile::repairMainRect(stored.x(), stored.y(), stored.width(), stored.height(), 1280, 1024),
                 expected);
    }

    void mainRectExtremes_data()
    {
        // Stored values at the ends of int: the repair must not overflow (the
        // sanitizer build stops at any signed overflow) and stays on the screen.
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("right");
        QTest::addColumn<int>("bottom");
        QTest::addColumn<QRect>("expected");
        const int lo = std::numeric_limits<int>::min();
        const int hi = std::numeric_limits<int>::max();
        // Computing right - left here would already leave the range of int, so the edges have to
        // be compared before anything is subtracted.
        QTest::newRow("right INT_MIN") << 100 << 0 << lo << 500 << QRect(0, 0, 400, 500);
        QTest::newRow("bottom INT_MIN") << 0 << 100 << 400 << lo << QRect(0, 0, 400, 400);
        QTest::newRow("all INT_MIN") << lo << lo << lo << lo << QRect(0, 0, 400, 400);
        // Left and top lie beyond the screen and become 0, right and bottom are cut to 1280 and
        // 1024, and the result fills the screen.
        QTest::newRow("all INT_MAX") << hi << hi << hi << hi << QRect(0, 0, 1280, 1024);
        QTest::newRow("left INT_MAX, right INT_MIN") << hi << hi << lo << lo << QRect(0, 0, 400, 400);
        QTest::newRow("left 0, right INT_MAX") << 0 << 0 << hi << hi << QRect(0, 0, 1280, 1024);
        QTest::newRow("right -1") << 0 << 0 << -1 << -1 << QRect(0, 0, 400, 400);
    }
    void mainRectExtremes()
    {
        QFETCH(int, left);
        QFETCH(int, top);
        QFETCH(int, right);
        QFETCH(int, bottom);
        QFETCH(QRect, expected);
        QCOMPARE(profile::repairMainRect(left, top, right, bottom, 1280, 1024), expected);
        // The same values read back from the profile.
        QSettings s(profile::storeFormat(), QSettings::UserScope, QStringLiteral("Rindel"), QStringLiteral("Pelko"));
        // Written as raw edges, because a QRect could not carry these extremes through its width
        // and height without overflow.
        s.setValue(QStringLiteral("ウィンドウ位置(メイン)/left"), left);
        s.setValue(QStringLiteral("ウィンドウ位置(メイン)/top"), top);
        s.setValue(QStringLiteral("ウィンドウ位置(メイン)/right"), right);
        s.setValue(QStringLiteral("ウィンドウ位置(メイン)/bottom"), bottom);
        s.sync();
        QCOMPARE(profile::loadMainRect(1280, 1024), expected);
    }

    void companionPositionsAreClamped_data()
    {
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::addColumn<QPoint>("expected");
        QTest::newRow("inside") << 100 << 50 << QPoint(100, 50);
        // The limit includes the screen size itself: 1024 stays and 1025 is refused. A refused
        // coordinate becomes 0 and is not moved to the edge.
        QTest::newRow("equal to the screen stays") << 1024 << 768 << QPoint(1024, 768);
        QTest::newRow("one more") << 1025 << 769 << QPoint(0, 0);
        QTest::newRow("negative") << -10 << -1 << QPoint(0, 0);
    }
    void companionPositionsAreClamped()
    {
        QFETCH(int, left);
        QFETCH(int, top);
        QFETCH(QPoint, expected);
        profile::saveCompanionPos(Companion::SetDlg, QPoint(left, top));
        QCOMPARE(profile::loadCompanionPos(Companion::SetDlg, 1024, 768), expected);
        QSettings s(profile::storeFormat(), QSettings::UserScope, QStringLiteral("Rindel"), QStringLiteral("Pelko"));
        // The repair happens on loading. Saving writes the value as given, so -10 is still -10 in
        // the store although it loads as 0.
        QCOMPARE(s.value(QStringLiteral("ウィンドウ位置(セットダイアログ)/left")).toInt(), left);
    }
};

// No widgets are created and QRect and QPoint belong to QtCore, so a QCoreApplication is enough
// and the test runs without a display.
QTEST_GUILESS_MAIN(TestProfile)
#include "tst_profile.moc"
