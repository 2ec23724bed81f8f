// The interface under an English locale: the main window, its menus, a drill and
// its result, the score sheet, the statistics window and Qt's own buttons show no
// Japanese but the user's data and what the record files hold; the record files
// themselves stay in Japanese Shift-JIS as under any locale.
#include "platform/qt_translation.h"
#include "platform/sjis.h"
#include "reports/CRecordDlg.h"
#include "settings/frame_fixture.h"
#include "stats/CStatsDlg.h"
#include "stats/CStatsProgress.h"
#include "stats/stats_heatmap.h"
#include "stats/stats_progress.h"
#include "support/drill_probe.h"
#include "support/modal_watcher.h"
#include "../stats/stats_fixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QToolTip>
#include <QtTest>

using namespace pelko;

namespace {

// Covers kana, ideographs, Japanese punctuation and the full- and half-width forms. U+3000 is in
// the range, so a lone ideographic blank counts as Japanese too. The em dash of the window title
// is U+2014, outside the ranges, and passes.
bool hasJapanese(const QString &s)
{
    static const QRegularExpression kana(QStringLiteral("[\\x{3000}-\\x{30FF}\\x{3400}-\\x{9FFF}\\x{FF00}-\\x{FFEF}]"));
    return s.contains(kana);
}

// Every text a window shows in its widgets (not what it paints).
QStringList textsOf(QWidget *w)
{
    // findChildren searches the whole tree below the window, so widgets in nested pages and group
    // boxes are found as well. The window itself adds only its title and tooltip.
    QStringList out{w->windowTitle(), w->toolTip()};
    for (auto *l : w->findChildren<QLabel *>())
        out << l->text() << l->toolTip();
    for (auto *b : w->findChildren<QAbstractButton *>())
        out << b->text() << b->toolTip();
    for (auto *g : w->findChildren<QGroupBox *>())
        out << g->title();
    for (auto *e : w->findChildren<QLineEdit *>())
        out << e->text() << e->placeholderText();
    for (auto *c : w->findChildren<QComboBox *>())
        for (int i = 0; i < c->count(); ++i)
            out << c->itemText(i);
    for (auto *t : w->findChildren<QTabBar *>())
        for (int i = 0; i < t->count(); ++i)
            out << t->tabText(i);
    // Lists and tables keep their texts in a model, not in child labels, so headers, cells and
    // cell tooltips are read from there. Only the top level of the model is walked.
    for (auto *v : w->findChildren<QAbstractItemView *>()) {
        const QAbstractItemModel *m = v->model();
        if (!m)
            continue;
        for (int c = 0; c < m->columnCount(); ++c)
            out << m->headerData(c, Qt::Horizontal).toString();
        for (int r = 0; r < m->rowCount(); ++r)
            for (int c = 0; c < m->columnCount(); ++c)
                out << m->index(r, c).data().toString() << m->index(r, c).data(Qt::ToolTipRole).toString();
    }
    return out;
}

// Appends to the list it is given and calls itself for submenus, so one call with the menu bar's
// actions gathers the whole menu tree. textsOf does not collect the texts of actions.
void menuTexts(const QList<QAction *> &actions, QStringList &out)
{
    for (QAction *a : actions) {
        out << a->text() << a->toolTip();
        if (a->menu())
            menuTexts(a->menu()->actions(), out);
    }
}

// Returns the offending texts rather than a yes or no, so that a failing test can print them.
QStringList japaneseIn(const QStringList &texts)
{
    QStringList bad;
    for (const QString &t : texts)
        if (hasJapanese(t))
            bad << t;
    return bad;
}

// QVERIFY2 returns from the function it stands in, so this is a macro: in a helper function it
// would leave only the helper. The argument must hold no comma outside parentheses, as a braced
// list of two items would be split in two.
#define NO_JAPANESE(texts)                                                                         \
    do {                                                                                           \
        const QStringList bad = japaneseIn(texts);                                                 \
        QVERIFY2(bad.isEmpty(), qPrintable(bad.join(QStringLiteral(" | "))));                      \
    } while (false)

// A file that can't be opened gives an empty array, the same as an empty file. Callers check for
// that first, since a test that something is absent would pass on it.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// One fixture serves all tests, started before and stopped after each of them. The locale and the
// translations are set once for the whole run.
class TestEnglish : public QObject
{
    Q_OBJECT
    FrameFixture f;

private slots:
    void initTestCase()
    {
        // QLocale() returns the default set here, so this has to come before the two checks that
        // use it. The windows are made later still, in init and in the tests, when the
        // translations are already installed.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QVERIFY(wantsEnglish(QLocale()));
        QVERIFY(installTranslations(*qApp, QLocale(), {QStringLiteral(PELKO_QM_DIR)}));
    }
    void init() { f.start(); }
    void cleanup() { f.stop(); }

    void mainWindowAndMenus()
    {
        QCOMPARE(f.frame->windowTitle(), QStringLiteral("menus — Word processor drill — Amateur - Pelko"));
        QStringList texts = textsOf(f.frame.get());
        menuTexts(f.frame->menuWidget()->actions(), texts);
        texts << CPelkoView::startHint();
        NO_JAPANESE(texts);
        // An empty list would also hold no Japanese. Finding a known English text shows that the
        // menus really were read.
        QVERIFY(texts.contains(QStringLiteral("&Help")));
        QCOMPARE(CPelkoView::startHint(), QStringLiteral("Press Space to start"));
    }

    void qtStandardButtonsAreEnglish()
    {
        // The ampersand that marks a shortcut letter is removed before comparing, as it may or may
        // not be in a button's text.
        QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        QCOMPARE(box.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')), QStringLiteral("Cancel"));
    }

    // A drill of the normal type typed to its end with two wrong keys: the boxes and
    // the result are English, the detail log is written in its Japanese Shift-JIS.
    void drillResultInEnglishRecordsInJapanese()
    {
        f.command(cmd::Random);
        f.command(cmd::Practice);
        ModalWatcher watcher;
        QStringList shown;
        // Both hooks are set before OnStart so that no dialog or message of the drill is missed.
        // Texts are copied while the dialog is up.
        watcher.onDialog = [&](QDialog *d) { shown << textsOf(d); };
        f.messages->onShown = [&](const ShownMessage &m) { shown << m.text << m.caption; };
        f.view->OnStart();
        for (int i = 0; i < kDrillLength; ++i) {
            // The wrong key is 'q', or 'w' where 'q' itself is asked. A miss still moves on to the
            // next character, so one key for each index ends the drill.
            const unsigned char asked = letters(*f.view).m_Question[i];
            f.view->OnChar(i == 3 || i == 50 ? (asked == 'q' ? 'w' : 'q') : asked);
        }
        QCOMPARE(f.view->state().m_PlayFlug, 0);
        QCOMPARE(f.view->state().m_MissCount, 2);
        QVERIFY(!shown.isEmpty());
        QVERIFY2(shown.contains(QStringLiteral("Hits")), qPrintable(shown.join('|')));
        NO_JAPANESE(shown);
        NO_JAPANESE(QStringList{f.frame->windowTitle()});

        const QByteArray log = fileBytes(userFolder(FrameFixture::userName()) + QStringLiteral("/RndDetail.dat"));
        // Must come before the checks on what the log does not contain. The log is searched as raw
        // bytes, with the Japanese needles turned into Shift-JIS first.
        QVERIFY(!log.isEmpty());
        QVERIFY(log.contains(sjis("番目の”")));
        QVERIFY(log.contains(sjis("”を押しました。")));
        QVERIFY(log.contains(QByteArray("98.000000")));
        QVERIFY(!log.contains("pressed") && !log.contains("hits"));
    }

    void scoreSheetAndStatistics()
    {
        const RecordList past{"1.500000", "2.250000"};
        CRecordDlg sheet(past, past, past, past, past);
        sheet.show();
        NO_JAPANESE(textsOf(&sheet));

        const QList<history::DrillRow> rows = stats_fixture::handDrills();
        // Only type 1 has drills, whatever the period; the other types get an empty list.
        CStatsDlg stats([&](int type, history::Period) { return type == 1 ? rows : QList<history::DrillRow>(); });
        stats.setUserName(QStringLiteral("menus"));
        stats.reload();
        stats.show();
        QVERIFY(QTest::qWaitForWindowExposed(&stats));
        QStringList texts = textsOf(&stats);
        // textsOf can't see painted texts, so the heat map's legend is taken from the functions
        // that supply it, in both modes.
        for (stats::HeatMode mode : {stats::HeatMode::ErrorRate, stats::HeatMode::Speed}) {
            texts << stats::legendTitle(mode);
            for (const stats::LegendEntry &e : stats::legendEntries(mode))
                texts << e.text;
        }
        // What the progress graph paints: its legend, its scales' units, and a day's tooltip.
        texts << stats::legendTexts();
        // Only the label texts matter here, so the size of 400 by 200 need not be that of the real
        // graph.
        for (const auto &label : stats::calcDayGraph(stats.statistics().days, 400, 200, {}).labels)
            texts << label.text;
        CStatsProgress *graph = stats.progress();
        // The event is sent straight to the graph at the point of its first day, without moving a
        // mouse. sendEvent returns after the handler has run, so the tooltip can be read at once.
        QHelpEvent tip(QEvent::ToolTip, graph->dayPoint(0), graph->mapToGlobal(graph->dayPoint(0)));
        QApplication::sendEvent(graph, &tip);
        QVERIFY(!QToolTip::text().isEmpty());
        texts << QToolTip::text();
        NO_JAPANESE(texts);
        QVERIFY2(texts.contains(QStringLiteral("Per key")), qPrintable(texts.join('|')));
    }
};

QTEST_MAIN(TestEnglish)
#include "tst_english.moc"
