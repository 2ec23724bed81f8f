#include "help/welcome_text.h"

#include <QtTest>

using namespace pelko;

class TestHelp : public QObject
{
    Q_OBJECT
private slots:
    // The empty view draws the paragraphs and ends on the start hint; the help
    // page shows the same paragraphs, escaped for HTML.
    void welcomeEndsOnTheStartHintAndEscapesForHtml()
    {
        const QStringList ps = welcomeParagraphs();
        QVERIFY(ps.size() >= 3);
        QCOMPARE(ps.last(), QStringLiteral("スペースキーで開始します"));
        QCOMPARE(welcomeText().split(QStringLiteral("\n\n")), ps);
        const QString html = welcomeHtml();
        QVERIFY(html.startsWith(QStringLiteral("<h2>はじめに</h2>")));
        for (const QString &p : ps)
            QVERIFY2(html.contains(QStringLiteral("<p>") + p.toHtmlEscaped() + QStringLiteral("</p>")),
                     qPrintable(p));
    }
};

QTEST_GUILESS_MAIN(TestHelp)
#include "tst_help.moc"
