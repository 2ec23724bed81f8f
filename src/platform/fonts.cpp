/*
 * Turns Windows face names into fonts of families that are installed. Resolving a name registers
 * the substitution lists on first use, picks a family and remembers the choice; the menu font and
 * the fonts sized by character cell both start from that. The lookups need the application object
 * to exist, and the caches are plain statics without a lock, so the calls belong on one thread.
 */
#include "platform/fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>

namespace pelko {

void registerFontSubstitutions()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // The order in these lists is the order of preference, as resolveFace takes the first family
    // installed.
    const QStringList mincho{QStringLiteral("IPAMincho"), QStringLiteral("IPA明朝"),
                             QStringLiteral("Noto Serif CJK JP"), QStringLiteral("serif")};
    const QStringList gothic{QStringLiteral("IPAGothic"), QStringLiteral("IPAゴシック"),
                             QStringLiteral("Noto Sans CJK JP"), QStringLiteral("sans-serif")};
    const QStringList pgothic{QStringLiteral("IPAPGothic"), QStringLiteral("IPA Pゴシック"),
                              QStringLiteral("IPAGothic"), QStringLiteral("sans-serif")};
    // Names are matched as text, so each spelling, with a wide or a narrow space, needs its own
    // entry.
    for (const char *n : {"ＭＳ　明朝", "ＭＳ 明朝", "MS Mincho", "MS　Mincho"})
        QFont::insertSubstitutions(QString::fromUtf8(n), mincho);
    for (const char *n : {"MS Gothic", "ＭＳ ゴシック", "ＭＳ　ゴシック"})
        QFont::insertSubstitutions(QString::fromUtf8(n), gothic);
    for (const char *n : {"ＭＳ Ｐゴシック", "ＭＳ　Ｐゴシック", "MS PGothic", "MS UI Gothic"})
        QFont::insertSubstitutions(QString::fromUtf8(n), pgothic);
}

QString minchoFace() { return QStringLiteral("ＭＳ　明朝"); }
QString gothicFace() { return QStringLiteral("MS Gothic"); }
QString pGothicFace() { return QStringLiteral("ＭＳ Ｐゴシック"); }

// Starts from the application font so that only the family changes and the size stays.
QFont uiFont()
{
    QFont f = QApplication::font();
    f.setFamilies({resolveFace(QStringLiteral("MS UI Gothic"))});
    return f;
}

void applyUiFont()
{
    const QFont f = uiFont();
    // Comes first because setting the font without a class name clears the fonts set for single
    // classes.
    QApplication::setFont(f);
    // Styles may give menus a font of their own; name the face there too.
    QApplication::setFont(f, "QMenuBar");
    QApplication::setFont(f, "QMenu");
}

QString resolveFace(const QString &face)
{
    registerFontSubstitutions();
    static QHash<QString, QString> cache;
    auto it = cache.find(face);
    if (it != cache.end())
        return *it;
    // Fontconfig would answer a missing Windows face with a Latin font; take the
    // first installed substitute instead.
    QString chosen = face;
    if (!QFontDatabase::hasFamily(face)) {
        for (const QString &sub : QFont::substitutes(face)) {
            if (QFontDatabase::hasFamily(sub)) {
                chosen = sub;
                break;
            }
        }
    }
    // A face without an installed substitute is remembered as itself, so later calls skip the
    // search too.
    cache.insert(face, chosen);
    return chosen;
}

// Works back from the wanted cell to a pixel size, then stretches the glyphs to the wanted width.
// With a cell ratio of 1.0 and a width ratio of 0.5, a cell of 16 gives 16 pixels and a natural
// width of 8, and an average width of 6 a stretch of 75 %.
QFont gdiFont(const QString &face, int cellHeight, int avgWidth, bool bold, bool italic)
{
    QFont f(resolveFace(face));
    f.setStyleStrategy(QFont::PreferAntialias);
    f.setBold(bold);
    f.setItalic(italic);
    if (cellHeight < 1)
        cellHeight = 1;
    // Ratios of one face are the same at every size: measure once per face.
    struct Ratios { qreal cellPerPx; qreal avgPerPx; };
    static QHash<QString, Ratios> cache;
    // Bold and italic are part of the key because they can change the measured widths.
    const QString key = face + QLatin1Char(bold ? 'b' : '-') + QLatin1Char(italic ? 'i' : '-');
    auto it = cache.find(key);
    if (it == cache.end()) {
        QFont probe = f;
        probe.setPixelSize(100);
        QFontMetricsF fm(probe);
        // GDI's average width is that of the Latin letters (half an em in the CJK faces).
        const qreal avg = fm.horizontalAdvance(QStringLiteral(
                              "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ")) / 52.0;
        Ratios r{(fm.ascent() + fm.descent()) / 100.0, avg / 100.0};
        // Both ratios are divided by below, so a font that measures as nothing gets plain values.
        if (r.cellPerPx <= 0)
            r.cellPerPx = 1;
        if (r.avgPerPx <= 0)
            r.avgPerPx = 0.5;
        it = cache.insert(key, r);
    }
    const int px = qMax(1, qRound(cellHeight / it->cellPerPx));
    f.setPixelSize(px);
    if (avgWidth > 0) {
        const qreal natural = it->avgPerPx * px;
        // 1 to 4000 is the range QFont accepts for a stretch.
        const int stretch = qBound(1, qRound(100.0 * avgWidth / natural), 4000);
        f.setStretch(stretch);
    }
    return f;
}

} // namespace pelko
