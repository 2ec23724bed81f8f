// The help window: the manual pages are whole (every link lands, both languages
// have the same sections), F1 opens the manual in the main window and at their
// topic in the score sheet and the statistics window, the help menu shows the
// manual and the welcome, and the English translation brings the English page.
#include "help/CHelpBrowser.h"
#include "help/help_topics.h"
#include "help/welcome_text.h"
#include "reports/CRecordDlg.h"
#include "settings/frame_fixture.h"
#include "stats/CStatsDlg.h"

#include <QFile>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTranslator>
#include <QtTest>

using namespace pelko;

namespace {

// Gives capture group 1 of each match of `pattern` in `text`, so the pattern needs one group. As a
// set, repeats fold together and order is lost: three links to one section count as one.
QSet<QString> matches(const QString &text, const QString &pattern)
{
    QSet<QString> out;
    auto it = QRegularExpression(pattern).globalMatch(text);
    while (it.hasNext())
        out.insert(it.next().captured(1));
    return out;
}

// Reads the page from the resources built into the test, by language code: "ja" gives
// ":/help/ja/manual.html". A page that cannot be opened comes back empty, which the caller has to
// check for.
QString page(const QString &lang)
{
    QFile f(QStringLiteral(":/help/%1/manual.html").arg(lang));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The help window of `owner`, once it is shown.
CHelpBrowser *helpOf(QWidget *owner)
{
    // Direct children only, so the help window of a dialog nested under `owner` is not taken for
    // the owner's own. A hidden window counts as none.
    auto *b = owner->findChild<CHelpBrowser *>(QString(), Qt::FindDirectChildrenOnly);
    return b && b->isVisible() ? b : nullptr;
}

} // namespace

// The fixture is shared by the tests, but only f1AndTheHelpMenu starts the main frame; the other
// tests build the windows they need themselves.
class TestHelpWindow : public QObject
{
    Q_OBJECT
    FrameFixture f;

private slots:
    void manualPagesAreWhole()
    {
        const QString ja = page(QStringLiteral("ja")), en = page(QStringLiteral("en"));
        QVERIFY(!ja.isEmpty() && !en.isEmpty());
        const QString anchor = QStringLiteral("<a name=\"([^\"]+)\"");
        const QString link = QStringLiteral("href=\"#([^\"]+)\"");
        const QSet<QString> sections = matches(ja, anchor);
        // Once both pages are known to have equal anchors, the links of either can be held against
        // the one set `sections`.
        QCOMPARE(matches(en, anchor), sections);
        for (const QString &p : {ja, en}) {
            // What is left after the subtraction are link targets with no anchor: links {a, b}
            // against sections {a} leave {b}, which the failure message then names.
            const QSet<QString> broken = matches(p, link) - sections;
            QVERIFY2(broken.isEmpty(), qPrintable(QStringList(broken.begin(), broken.end()).join(' ')));
        }
        // The topics are used as URL fragments, so each has to be spelled exactly like an anchor
        // of the page.
        for (const char *topic : {help::kTopicContents, help::kTopicScoreSheet, help::kTopicStatistics})
            QVERIFY2(sections.contains(QLatin1String(topic)), topic);
    }

    void f1AndTheHelpMenu()
    {
        f.start();
        CMainFrame *frame = f.frame.get();
        QTest::keyClick(frame, Qt::Key_F1);
        CHelpBrowser *b = helpOf(frame);
        QVERIFY(b);
        // No fragment here: from the main window F1 opens the manual as a whole, unlike in the
        // dialogs below.
        QCOMPARE(b->browser()->source(), QUrl(QStringLiteral("qrc:/help/ja/manual.html")));
        QVERIFY(b->browser()->toPlainText().contains(QStringLiteral("成績の数え方")));

        // はじめに in the same window; F1 brings the manual back.
        f.frame->OnCommand(cmd::HelpWelcome);
        // The same pointer as before: the window is reused, so `b` stays valid for the checks that
        // follow.
        QCOMPARE(helpOf(frame), b);
        QCOMPARE(b->windowTitle(), QStringLiteral("はじめに"));
        for (const QString &p : welcomeParagraphs())
            QVERIFY2(b->browser()->toPlainText().contains(p), qPrintable(p));
        f.frame->OnCommand(cmd::HelpManual);
        QCOMPARE(b->windowTitle(), QStringLiteral("マニュアル"));
        QVERIFY(b->browser()->toPlainText().contains(QStringLiteral("成績の数え方")));
        f.stop();
    }

    void f1OpensTheTopicOfTheWindow()
    {
        CRecordDlg sheet({}, {}, {}, {}, {});
        // The statistics window asks for its rows through this callback. An empty list will do, as
        // the test looks at the help key alone.
        CStatsDlg stats([](int, history::Period) { return QList<history::DrillRow>(); });
        const std::pair<QDialog *, const char *> cases[] = {{&sheet, help::kTopicScoreSheet},
                                                             {&stats, help::kTopicStatistics}};
        for (const auto &[dlg, topic] : cases) {
            dlg->show();
            QVERIFY(QTest::qWaitForWindowExposed(dlg));
            QTest::keyClick(dlg, Qt::Key_F1);
            // Searched under the dialog, not the main frame: the help window has to be a child of
            // the window in which F1 was pressed.
            CHelpBrowser *b = helpOf(dlg);
            QVERIFY2(b, topic);
            QCOMPARE(b->browser()->source().fragment(), QString::fromLatin1(topic));
            // The page is scrolled away from its top, to the section.
            QVERIFY2(b->browser()->verticalScrollBar()->value() > 0, topic);
            b->close();
            dlg->hide();
        }
    }

    void englishTranslationBringsTheEnglishPage()
    {
        QTranslator en;
        QVERIFY(en.load(QStringLiteral("pelko_en"), QStringLiteral(PELKO_QM_DIR)));
        // Installed before the window is made, since texts are translated at the moment they are
        // looked up.
        QCoreApplication::installTranslator(&en);
        QWidget owner;
        CHelpBrowser *b = CHelpBrowser::showManual(&owner, QString::fromLatin1(help::kTopicStatistics));
        QCOMPARE(b->browser()->source(), QUrl(QStringLiteral("qrc:/help/en/manual.html#statistics")));
        QCOMPARE(b->windowTitle(), QStringLiteral("Manual"));
        QVERIFY(b->browser()->toPlainText().contains(QStringLiteral("How a drill is scored")));
        CHelpBrowser::showWelcome(&owner);
        // Read through the pointer showManual gave: showWelcome has to switch that window instead
        // of opening a second one.
        QCOMPARE(b->windowTitle(), QStringLiteral("Getting started"));
        QVERIFY(b->browser()->toPlainText().contains(QStringLiteral("Press Space to start")));
        QCoreApplication::removeTranslator(&en);
    }
};

// Widgets need a full QApplication, so the guiless main of the other tests would not do here.
QTEST_MAIN(TestHelpWindow)
#include "tst_help_window.moc"
