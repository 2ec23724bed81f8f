// The romaji drill (type 5) in the view: its menu commands, its content (random
// syllables, words or the user's text), its keys, its guide key and its grid.
// The rules are those of drill/romaji_drill.h; this file only applies them.
#include "view/CPelkoView.h"

#include "drill/grid_geometry.h"
#include "drill/romaji_content.h"
#include "drill/romaji_table.h"
#include "platform/clock.h"
#include "platform/colorref.h"
#include "platform/fonts.h"
#include "platform/messagebox.h"
#include "sound/CMidiSound.h"
#include "view/grid_cache.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPainter>
#include <QProgressBar>
#include <optional>

using namespace pelko;

// --- menu commands ---------------------------------------------------------------

void CPelkoView::OnRomaji() { setDrillType(kRomajiType); }

void CPelkoView::OnWordMode()
{
    if (m_State.m_PlayFlug != 0)
        return;
    m_State.m_WordFlug = m_State.m_WordFlug == 1 ? 0 : 1;
    emit flagsChanged();
}

void CPelkoView::OnOpenText()
{
    if (m_State.m_PlayFlug != 0)
        return;
    const QString start = m_State.m_TextPath.isEmpty() ? QString() : QFileInfo(m_State.m_TextPath).absolutePath();
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("テキストを開く"), start,
                                                      QStringLiteral("テキスト (*.txt);;すべてのファイル (*)"));
    if (!path.isEmpty())
        OpenUserText(path);
}

void CPelkoView::OnCloseText()
{
    if (m_State.m_PlayFlug != 0 || m_State.m_TextKana.isEmpty())
        return;
    m_State.m_TextKana.clear();
    m_State.m_TextPath.clear();
    m_State.m_TextOffset = 0;
    emit flagsChanged();
}

// --- content -------------------------------------------------------------------------

QString CPelkoView::readUserText(const QString &path, QString &kana) const
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("テキストを開けません。\n%1\n%2").arg(path, f.errorString());
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return QStringLiteral("テキストを読めません。\n%1\n%2").arg(path, f.errorString());
    const romaji::UserText t = romaji::parseUserText(bytes);
    if (!t.error.isEmpty() || t.kana.isEmpty())
        return QStringLiteral("このテキストは練習に使えません。\n%1\n%2").arg(path, t.error);
    kana = t.kana;
    return QString();
}

bool CPelkoView::OpenUserText(const QString &path)
{
    if (m_State.m_PlayFlug != 0)
        return false;
    QString kana;
    const QString error = readUserText(path, kana);
    if (!error.isEmpty()) {
        showMessage(this, error);
        return false;
    }
    m_State.m_TextKana = kana;
    m_State.m_TextPath = QFileInfo(path).absoluteFilePath();
    m_State.m_TextOffset = 0;
    emit flagsChanged();
    return true;
}

void CPelkoView::ReloadUserText()
{
    m_State.m_TextKana.clear();
    if (m_State.m_TextPath.isEmpty())
        return;
    QString kana;
    if (!readUserText(m_State.m_TextPath, kana).isEmpty()) {
        // The text went away or changed into something unusable: drills go back
        // to syllables or words, without a box at start-up.
        m_State.m_TextPath.clear();
        m_State.m_TextOffset = 0;
        return;
    }
    m_State.m_TextKana = kana;
    if (m_State.m_TextOffset >= kana.size())
        m_State.m_TextOffset = 0;
}

BuildResult CPelkoView::StartRomajiDrill(std::uint32_t seed, const romaji::LetterWeights *weights)
{
    // The blind-master columns are letters of the keyboard, not kana.
    if (m_State.m_ModeFlug != 0)
        return BuildResult::NoPattern;
    if (!m_State.m_TextKana.isEmpty()) {
        const int offset = m_State.m_TextOffset;
        romaji::startDrill(m_State.m_Romaji, romaji::textWindow(m_State.m_TextKana, offset), offset);
    } else {
        romaji::startDrill(m_State.m_Romaji, m_State.m_WordFlug == 1 ? romaji::makeWords(seed, weights)
                                                                   : romaji::makeSyllables(seed, weights));
    }
    return m_State.m_Romaji.text.isEmpty() ? BuildResult::Error : BuildResult::Ok;
}

void CPelkoView::AdvanceUserText()
{
    const romaji::RomajiDrill &d = m_State.m_Romaji;
    if (d.textOffset >= 0 && !m_State.m_TextKana.isEmpty())
        m_State.m_TextOffset = romaji::nextTextOffset(m_State.m_TextKana, d.textOffset, d.cellsDone());
}

// --- keys -----------------------------------------------------------------------------

void CPelkoView::OnRomajiChar(unsigned int ch)
{
    romaji::RomajiDrill &d = m_State.m_Romaji;
    const romaji::KeyOutcome k = romaji::typeKey(d, ch);
    if (!k.counted)
        return;
    historyKey(k.cell, QString(QLatin1Char(char(k.asked))), QString(d.text[k.cell]), QString(QLatin1Char(char(ch & 0xFF))));
    const int keys = d.hits + d.misses;
    PlayKeyNote(keys);
    guideRomajiKey(false);
    if (d.done()) {
        FinishByLastKey();
    }
    DrawDrill(m_State.m_Question, m_State.m_Display);
}

bool CPelkoView::romajiKeyWaiting() const
{
    return !m_State.m_Romaji.text.isEmpty() && !m_State.m_Romaji.done();
}

void CPelkoView::guideRomajiKey(bool light)
{
    if (m_State.m_KeyBoardDlgFlug != 1)
        return;
    if (m_RomajiLitKey != 0) {
        emit guideKey(AlphaKey, m_RomajiLitKey, false);
        m_RomajiLitKey = 0;
    }
    if (!light)
        return;
    unsigned char c = romaji::nextKey(m_State.m_Romaji);
    // The letters board shows capitals; a key it lacks lights nothing.
    if (c >= 'a' && c <= 'z')
        c = (unsigned char)(c - 'a' + 'A');
    if (c == 0)
        return;
    m_RomajiLitKey = c;
    emit guideKey(AlphaKey, c, true);
}

void CPelkoView::lightRomajiKey()
{
    if (m_State.m_KeyBoardDlgFlug != 1 || !romajiKeyWaiting())
        return;
    const GridGeometry g = gridGeometry(width(), height());
    if (m_State.m_Romaji.state.cell >= g.cellCount())
        return;
    guideRomajiKey(true);
}

// --- drawing --------------------------------------------------------------------------

namespace {

enum RomajiLook : std::uint32_t { Waiting, Next, NextMissed, Right, Wrong };
constexpr std::uint32_t kBlankCell = 0xFFFFFFFFu;
// Cache keys of romaji cells lie above those of the byte cells.
std::uint32_t romajiKey(char16_t kana, RomajiLook look) { return 0x40000000u | (std::uint32_t(kana) << 4) | look; }

} // namespace

std::uint32_t CPelkoView::romajiCellKey(int i, int n) const
{
    const romaji::RomajiDrill &d = m_State.m_Romaji;
    if (i >= n)
        return kBlankCell;
    const int cur = d.state.cell;
    const RomajiLook look = i < cur ? (d.missed[i] ? Wrong : Right) : i == cur ? (d.missed[i] ? NextMissed : Next) : Waiting;
    return romajiKey(d.text[i].unicode(), look);
}

void CPelkoView::paintRomajiCell(QPainter &p, const GridGeometry &g, const QRect &r, int i) const
{
    const romaji::RomajiDrill &d = m_State.m_Romaji;
    const RomajiLook look = RomajiLook(romajiCellKey(i, int(d.text.size())) & 0xF);
    const QColor blue = colorRef(0xFF0000);
    const QColor red = colorRef(0x0000FF);
    if (look == Right) {
        p.setPen(QPen(red, 3, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(r.x() + 0.5, r.y() + 0.5, g.cellW - 1, g.cellH - 1));
    } else if (look == Wrong || look == NextMissed) {
        p.setPen(QPen(red, 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        p.drawLine(r.x(), r.y(), r.x() + g.cellW - 1, r.y() + g.cellH - 1);
        p.drawLine(r.x() + g.cellW - 1, r.y(), r.x(), r.y() + g.cellH - 1);
    }
    p.setPen(look == Next || look == NextMissed ? blue : QColor(Qt::black));
    // Small kana at three quarters of the drill font, on the same baseline, so
    // that きゃ never reads as きや.
    CPelkoViewGlyphCache &gc = m_GridCache->glyphs;
    const QChar c = d.text[i];
    const bool small = c == u'っ' || romaji::isSmallTail(c.unicode());
    if (small)
        p.setFont(gc.smallFont());
    p.drawText(QPointF(r.x() + (small ? g.fontWidth / 4 : 0), r.y() + g.textOffset + gc.ascent), QString(c));
    if (small)
        p.setFont(gc.font);
}

void CPelkoView::paintRomajiTyped(QPainter &p, const GridGeometry &g, const QRect &r) const
{
    // The keys typed so far for the current cell, small, in the cell's free
    // bottom strip below the kana.
    const QString typed = romaji::typedSoFar(m_State.m_Romaji.state);
    if (typed.isEmpty())
        return;
    CPelkoViewGlyphCache &gc = m_GridCache->glyphs;
    const int top = r.y() + g.textOffset + g.fontHeight;
    const int h = qMax(6, r.bottom() - top);
    p.setFont(gc.typedFont(h));
    p.setPen(colorRef(0xFF0000));
    p.drawText(QRect(r.x(), top, r.width(), h + 1) & r, Qt::AlignHCenter | Qt::AlignVCenter, typed);
    p.setFont(gc.font);
}
