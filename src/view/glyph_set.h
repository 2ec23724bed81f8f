#pragma once
// The glyphs of one font, each laid out once and kept with its advance: the
// drill grid and the status line paint characters from these instead of
// shaping their text again on every key.
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QStaticText>

struct CPelkoViewGlyphSet
{
    struct Glyph
    {
        QStaticText text;
        qreal advance = 0;
    };
    QFont font;
    QHash<char16_t, Glyph> byChar; // for this font; a new font starts it afresh

    void setFont(const QFont &f)
    {
        font = f;
        byChar.clear();
    }
    const Glyph &glyph(char16_t c)
    {
        auto it = byChar.find(c);
        if (it == byChar.end()) {
            it = byChar.insert(c, Glyph());
            it->text.setText(QString(QChar(c)));
            it->text.setTextFormat(Qt::PlainText);
            it->text.setPerformanceHint(QStaticText::AggressiveCaching);
            it->text.prepare(QTransform(), font);
            it->advance = QFontMetricsF(font).horizontalAdvance(QChar(c));
        }
        return *it;
    }
};
