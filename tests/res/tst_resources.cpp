// The program's own artwork as it reaches the program: the icon sizes and
// colours, the block-arrow cursor of the graph, and the About box's lines.
#include "app/CAboutDlg.h"
#include "platform/fonts.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QSet>
#include <QtTest>

namespace {

// Opaque colours of an image; any partly clear pixel counts as "blended".
struct Colours
{
    QSet<QRgb> opaque;
    int blended = 0;
};

Colours coloursOf(const QImage &img)
{
    Colours c;
    const QImage argb = img.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb p = argb.pixel(x, y);
            if (qAlpha(p) == 255)
                c.opaque.insert(p & 0xFFFFFF);
            else if (qAlpha(p) != 0)
                ++c.blended;
        }
    }
    return c;
}

// 'K' black, 'W' white, '.' clear, '?' anything else.
char cursorPixel(const QImage &img, int x, int y)
{
    const QRgb p = img.pixel(x, y);
    if (qAlpha(p) == 0)
        return '.';
    if (qAlpha(p) != 255)
        return '?';
    if ((p & 0xFFFFFF) == 0x000000)
        return 'K';
    if ((p & 0xFFFFFF) == 0xFFFFFF)
        return 'W';
    return '?';
}

QString cursorRow(const QImage &img, int y)
{
    QString s;
    for (int x = 0; x < img.width(); ++x)
        s += QLatin1Char(cursorPixel(img, x, y));
    return s;
}

} // namespace

class TestResources : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { pelko::registerFontSubstitutions(); }

    void iconSizes_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("sixteenColours");
        QTest::newRow("window icon") << ":/icons/pelko.png" << 32 << true;
        QTest::newRow("16") << ":/icons/pelko-16.png" << 16 << true;
        QTest::newRow("48") << ":/icons/pelko-48.png" << 48 << false;
        QTest::newRow("64") << ":/icons/pelko-64.png" << 64 << false;
        QTest::newRow("256") << ":/icons/pelko-256.png" << 256 << false;
    }

    // The 32 and 16 pixel icons are drawn in the 16-colour palette with hard
    // edges (each pixel one colour or clear); the larger ones are smooth.
    void iconSizes()
    {
        QFETCH(QString, path);
        QFETCH(int, size);
        QFETCH(bool, sixteenColours);
        const QImage img(path);
        QVERIFY2(!img.isNull(), qPrintable(path + " is not in the program's resources"));
        QCOMPARE(img.size(), QSize(size, size));
        const Colours c = coloursOf(img);
        QVERIFY(c.opaque.size() >= 4); // not blank
        if (sixteenColours) {
            static const QSet<QRgb> palette{0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                            0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                            0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
            QCOMPARE(c.blended, 0);
            QVERIFY2(palette.contains(c.opaque), "a colour outside the 16-colour palette");
        } else {
            QVERIFY(c.blended > 0);
        }
    }

    // Cursor 133: 32 x 32, black and white only, an upward block arrow whose tip
    // is the hot spot (16, 6); head 20 pixels wide at its base, shaft with a
    // 4-pixel white interior.
    void blockArrowCursor()
    {
        const QImage img = QImage(QStringLiteral(":/cursors/block_arrow.png")).convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(img.size(), QSize(32, 32));
        for (int y = 0; y < 32; ++y)
            QVERIFY2(!cursorRow(img, y).contains(QLatin1Char('?')), "a pixel neither black, white nor clear");

        QCOMPARE(cursorPixel(img, 16, 6), 'K');                 // the hot spot is on the tip
        for (int y = 0; y < 6; ++y)                              // nothing above the tip
            QCOMPARE(cursorRow(img, y), QString(32, QLatin1Char('.')));
        QCOMPARE(cursorRow(img, 6).count(QLatin1Char('K')), 2); // the tip, two pixels wide

        // The head widens by one pixel on each side per row and is outlined.
        for (int y = 7; y < 15; ++y) {
            const QString row = cursorRow(img, y);
            const int left = 15 - (y - 6), right = 16 + (y - 6);
            QCOMPARE(row.indexOf(QLatin1Char('K')), left);
            QCOMPARE(row.lastIndexOf(QLatin1Char('K')), right);
            QCOMPARE(row.mid(left + 1, right - left - 1), QString(right - left - 1, QLatin1Char('W')));
        }
        // Base of the head: 20 pixels, black except where the shaft goes on.
        const QString base = cursorRow(img, 15);
        QCOMPARE(base, QString(6, QLatin1Char('.')) + QString(8, QLatin1Char('K')) + QString(4, QLatin1Char('W'))
                           + QString(8, QLatin1Char('K')) + QString(6, QLatin1Char('.')));
        // Shaft: outline, 4 white pixels, outline; closed at its foot.
        const QString shaft = QString(13, QLatin1Char('.')) + QStringLiteral("KWWWWK") + QString(13, QLatin1Char('.'));
        for (int y = 16; y < 27; ++y)
            QCOMPARE(cursorRow(img, y), shaft);
        QCOMPARE(cursorRow(img, 27), QString(13, QLatin1Char('.')) + QStringLiteral("KKKKKK") + QString(13, QLatin1Char('.')));
        for (int y = 28; y < 32; ++y)
            QCOMPARE(cursorRow(img, y), QString(32, QLatin1Char('.')));
    }

    // The cursor for a display scale of 2 is the same drawing, each pixel doubled.
    void blockArrowCursorDoubled()
    {
        const QImage one = QImage(QStringLiteral(":/cursors/block_arrow.png")).convertToFormat(QImage::Format_ARGB32);
        const QImage two = QImage(QStringLiteral(":/cursors/block_arrow@2x.png")).convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(two.size(), QSize(64, 64));
        QCOMPARE(two.devicePixelRatio(), 2.0);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                QCOMPARE(cursorPixel(two, x, y), cursorPixel(one, x / 2, y / 2));
    }

    // The About box: its caption, the version line, and credit and
    // contact lines that fit the boxes of the layout without being cut.
    void aboutBox()
    {
        CAboutDlg dlg;
        QCOMPARE(dlg.windowTitle(), QStringLiteral("指走り！２のバージョン情報"));
        QStringList texts;
        const auto labels = dlg.findChildren<QLabel *>();
        for (const QLabel *l : labels) {
            if (l->text().isEmpty())
                continue;
            texts << l->text();
            const int need = l->fontMetrics().horizontalAdvance(l->text());
            QVERIFY2(need <= l->width(), qPrintable(QStringLiteral("\"%1\" needs %2 px, has %3")
                                                        .arg(l->text()).arg(need).arg(l->width())));
        }
        QVERIFY(texts.contains(QStringLiteral("指走り！２　Ｖｅｒｓｉｏｎ１．２")));
        QCOMPARE(texts.size(), 3);
    }
};

QTEST_MAIN(TestResources)
#include "tst_resources.moc"
