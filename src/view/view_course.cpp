// The learner's part of the view: the romaji course (its commands, its
// progress from the history, its verdict after each drill), the welcome of a
// new user, the status line under the grid, the spelling guide under the kana
// and the one-page result.
#include "view/CPelkoView.h"

#include "drill/drill_sources.h"
#include "drill/grid_geometry.h"
#include "drill/live_status.h"
#include "drill/romaji_course.h"
#include "help/welcome_text.h"
#include "platform/colorref.h"
#include "platform/commands.h"
#include "platform/fonts.h"
#include "platform/messagebox.h"
#include "platform/paths.h"
#include "records/log_file.h"
#include "reports/COneResultDlg.h"
#include "view/grid_cache.h"

#include <QFileInfo>
#include <QPainter>
#include <QTimer>
#include <cmath>

using namespace pelko;


// --- commands ------------------------------------------------------------------------

void CPelkoView::OnCourseStage(int stage)
{
    if (m_State.m_PlayFlug != 0 || !course::stageAt(stage))
        return;
    if (!m_CourseProgressRead) {
        m_CourseProgressRead = true;
        refreshCourseProgress();
    }
    if (!m_CourseProgress.unlocked(stage)) {
        showMessage(this, tr("%1 はまだ選べません。前のステージに合格すると選べるようになります。")
                              .arg(report::stageTitle(stage)), tr("コース"));
        return;
    }
    setDrillType(kRomajiType);
    if (m_State.m_TypeFlug != kRomajiType)
        return;
    m_State.m_CourseStage = stage;
    emit flagsChanged();
    showNewKeys(true);
}

void CPelkoView::OnRomajiGuide()
{
    m_State.m_RomajiGuideFlug = m_State.m_RomajiGuideFlug == 1 ? 0 : 1;
    emit flagsChanged();
    update(drillArea());
}

void CPelkoView::OnOneResult()
{
    m_State.m_OneResultFlug = m_State.m_OneResultFlug == 1 ? 0 : 1;
    emit flagsChanged();
}

bool CPelkoView::IsCommandOpen(int id) const
{
    if (id >= cmd::CourseStageFirst && id <= cmd::CourseStageLast)
        return m_CourseProgress.unlocked(id - cmd::CourseStageFirst + 1);
    return true;
}

void CPelkoView::showNewKeys(bool show)
{
    if (m_State.m_KeyBoardDlgFlug != 1)
        return;
    const course::Stage *stage = course::stageAt(m_State.m_CourseStage);
    emit guideNewKeys(show && stage && m_State.m_TypeFlug == kRomajiType ? QByteArray(stage->keys.data(), qsizetype(stage->keys.size()))
                                                                         : QByteArray());
}

// --- after a drill ---------------------------------------------------------------------

bool CPelkoView::afterFinish(bool newBest, double previousBest)
{
    m_DrillFinished = true;
    const int stage = m_Source ? m_Source->courseStage() : 0;
    m_LastCourseStage = stage;
    if (stage > 0) {
        m_LastVerdict = course::judge(stage, m_State.m_HitCount, m_State.m_MissCount, m_State.m_HitRate);
        refreshCourseProgress();
        // A pass moves the course on to the stage it opened.
        if (m_LastVerdict.passed() && course::stageAt(stage + 1) && m_CourseProgress.unlocked(stage + 1))
            m_State.m_CourseStage = stage + 1;
        emit flagsChanged();
    }
    if (m_State.m_OneResultFlug != 1) {
        if (stage > 0)
            showMessage(this, report::courseVerdictLines(stage, m_LastVerdict).join(QLatin1Char('\n')), tr("コース"));
        return false;
    }
    report::OneResult r;
    r.type = m_State.m_TypeFlug;
    r.hits = m_State.m_HitCount;
    r.misses = m_State.m_MissCount;
    r.rate = m_State.m_HitRate;
    r.elapsedSeconds = m_State.m_ElapsedTime;
    r.newBest = newBest;
    r.previousBest = previousBest;
    r.courseStage = stage;
    r.verdict = m_LastVerdict;
    if (stage == 0)
        r.weakKeys = weakestKeysFor(m_State.m_TypeFlug);
    COneResultDlg dlg(r, this);
    const int choice = dlg.exec();
    if (choice == COneResultDlg::WeakKeys && m_State.m_WeakKeysFlug != 1)
        OnWeakKeys();
    return choice == COneResultDlg::NextDrill || choice == COneResultDlg::WeakKeys;
}

void CPelkoView::SetUpWelcome()
{
    m_NewUser = true;
    const QString folder = userFolder(m_State.m_UserNameStr);
    for (int type = 1; type <= kDrillTypes; ++type)
        if (QFileInfo::exists(folder + QLatin1Char('/') + logFileName(type)))
            m_NewUser = false;
}

// --- drawing ---------------------------------------------------------------------------

QRect CPelkoView::statusArea() const
{
    // Below the grid's ten rows and above the progress bar: at least ten pixels.
    const GridGeometry g = gridGeometry(width(), height());
    const int top = g.cellH * qMin(g.rows, 10);
    const int bottom = height() - 20;
    return bottom > top ? QRect(0, top, width(), bottom - top) : QRect();
}

QString CPelkoView::liveStatus() const
{
    if (m_State.m_PlayFlug != 1 || !m_Drill)
        return QString();
    const DrillCounts c = m_Drill->counts();
    const LiveFigures f{m_Drill->elapsed(), m_Drill->limit(), c.hits, c.misses, c.unit == CountUnit::Keystrokes};
    CPelkoViewStatusCache &cache = m_GridCache->status;
    if (cache.worded != f) {
        if (!cache.templates)
            cache.templates = liveStatusWords();
        cache.words = liveStatusText(f, *cache.templates);
        cache.worded = f;
    }
    return cache.words;
}

namespace {

// What painting character i of a laid-out status line covers: its advance and a
// little to each side for glyphs that reach past it, the strip's whole height
// (unclipped: the size of its picture).
QRect glyphExtent(const CPelkoViewStatusLayout &laid, qsizetype i)
{
    const auto &[glyph, at] = laid.placed[i];
    return QRect(int(std::floor(at.x())) - 2, laid.strip.top(), int(std::ceil(glyph->advance)) + 5, laid.strip.height());
}

// The same inside the strip.
QRect glyphBox(const CPelkoViewStatusLayout &laid, qsizetype i) { return glyphExtent(laid, i) & laid.strip; }

} // namespace

// Lays out the status text in the strip, centred, once per text: the region a
// key repaints and the paint that follows share it.
const CPelkoViewStatusLayout &CPelkoView::statusLayout(const QString &text) const
{
    CPelkoViewStatusLayout &laid = m_GridCache->status.laid;
    const QRect r = statusArea();
    if (laid.strip == r && laid.text == text)
        return laid;
    if (laid.fontFor != r.height()) {
        QFont font = uiFont();
        font.setPixelSize(qBound(8, r.height() - 2, 14));
        laid.glyphs.setFont(font);
        laid.fontFor = r.height();
        laid.lineHeight = QFontMetricsF(font).height();
        laid.sprites.clear();
    }
    // Digits mostly replace digits of the same advance: then every character
    // keeps its place and only the changed ones take their glyphs, if made
    // already (making one may move the others).
    if (laid.strip == r && laid.text.size() == text.size() && !laid.placed.isEmpty()) {
        bool samePlaces = true;
        for (qsizetype i = 0; i < text.size() && samePlaces; ++i) {
            if (text[i] == laid.text[i])
                continue;
            const auto g = laid.glyphs.byChar.constFind(text[i].unicode());
            samePlaces = g != laid.glyphs.byChar.constEnd() && g->advance == laid.placed[i].first->advance;
        }
        if (samePlaces) {
            for (qsizetype i = 0; i < text.size(); ++i)
                if (text[i] != laid.text[i])
                    laid.placed[i].first = &*laid.glyphs.byChar.constFind(text[i].unicode());
            laid.text = text;
            return laid;
        }
    }
    laid.strip = r;
    laid.text = text;
    laid.placed.clear();
    laid.box = QRect();
    if (r.isEmpty() || text.isEmpty())
        return laid;
    qreal width = 0;
    for (const QChar c : text)
        width += laid.glyphs.glyph(c.unicode()).advance;
    const QRectF inner = QRectF(r.adjusted(4, 0, -4, 0));
    QPointF at(std::round(inner.left() + (inner.width() - width) / 2),
               std::round(inner.top() + (inner.height() - laid.lineHeight) / 2));
    // Every glyph is made by now, so the pointers stay good until the next layout.
    // Characters sit on quarter pixels, the offsets their pictures are made at.
    for (const QChar c : text) {
        const CPelkoViewGlyphSet::Glyph *g = &*laid.glyphs.byChar.constFind(c.unicode());
        laid.placed.append({g, QPointF(std::round(at.x() * 4) / 4, at.y())});
        at.rx() += g->advance;
        laid.box |= glyphBox(laid, laid.placed.size() - 1);
    }
    return laid;
}

namespace {

// The part of the strip that shows another text once `laid` is painted: when
// the line keeps its length and every character its place, as it does while
// only digits change, the characters that differ; otherwise both texts' boxes.
QRect staleBox(const CPelkoViewStatusCache &shown, const CPelkoViewStatusLayout &laid)
{
    if (!shown.known)
        return laid.strip;
    if (shown.text.size() != laid.text.size() || shown.box.isEmpty() || laid.box.isEmpty())
        return shown.box | laid.box;
    QRect changed;
    for (qsizetype i = 0; i < laid.placed.size(); ++i) {
        if (shown.xs[i] != laid.placed[i].second.x())
            return shown.box | laid.box;
        if (shown.text[i] != laid.text[i])
            changed |= glyphBox(laid, i);
    }
    return changed;
}

} // namespace

QRegion CPelkoView::statusChange() const
{
    const CPelkoViewStatusCache &shown = m_GridCache->status;
    if (!shown.known)
        return statusArea();
    const QString text = liveStatus();
    if (text == shown.text)
        return {};
    return staleBox(shown, statusLayout(text));
}

void CPelkoView::paintStatus(QPainter &p, const QRegion &region) const
{
    statusLayout(liveStatus());
    CPelkoViewStatusLayout &laid = m_GridCache->status.laid;
    // The strip shows the text alone once what differs from the text on screen
    // is painted whole (the part asked for is already white).
    CPelkoViewStatusCache &shown = m_GridCache->status;
    shown.known = QRegion(staleBox(shown, laid)).subtracted(region).isEmpty();
    shown.text = laid.text;
    shown.box = laid.box;
    shown.xs.resize(laid.placed.size());
    for (qsizetype i = 0; i < laid.placed.size(); ++i)
        shown.xs[i] = laid.placed[i].second.x();
    if (laid.box.isEmpty())
        return;
    // Only the characters the region reaches are drawn; after a key, the digits.
    const QRegion asked = region & laid.box;
    if (asked.isEmpty())
        return;
    const QRect reach = asked.boundingRect();
    for (qsizetype i = 0; i < laid.placed.size(); ++i)
        if (const QRect g = glyphBox(laid, i); g.intersects(reach) && asked.intersects(g))
            p.drawImage(glyphExtent(laid, i).topLeft(), statusSprite(laid, i));
}

// Character i of the laid-out line as a picture of its glyphExtent, made the
// first time that character sits at that quarter pixel.
const QImage &CPelkoView::statusSprite(CPelkoViewStatusLayout &laid, qsizetype i) const
{
    const qreal dpr = devicePixelRatioF();
    const int top = int(laid.placed[i].second.y()) - laid.strip.top();
    if (laid.spriteDpr != dpr || laid.spriteTop != top) {
        laid.sprites.clear();
        laid.spriteDpr = dpr;
        laid.spriteTop = top;
    }
    const auto &[glyph, at] = laid.placed[i];
    const int quarter = int(std::lround((at.x() - std::floor(at.x())) * 4)) & 3;
    const std::uint32_t key = std::uint32_t(glyph->text.text().at(0).unicode()) | std::uint32_t(quarter) << 16;
    auto it = laid.sprites.find(key);
    if (it != laid.sprites.end())
        return *it;
    const QRect extent = glyphExtent(laid, i);
    const QSize size = extent.size();
    QImage img(QSize(int(std::ceil(size.width() * dpr)), int(std::ceil(size.height() * dpr))),
               QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(dpr);
    img.fill(Qt::transparent);
    QPainter sp(&img);
    sp.setFont(laid.glyphs.font);
    sp.setPen(QColor(0x40, 0x40, 0x40));
    sp.drawStaticText(QPointF(at.x() - extent.left(), top), glyph->text);
    sp.end();
    return *laid.sprites.insert(key, img);
}

void CPelkoView::paintGuide(QPainter &p, const GridGeometry &g, const QRect &r, int i) const
{
    // Small, under the kana: typed keys blue, the rest grey; after a miss on the
    // current cell the key that was expected is red.
    const romaji::CellGuide guide = m_Drill->guideUnder(i);
    if (guide.typed.isEmpty() && guide.rest.isEmpty())
        return;
    CPelkoViewGlyphCache &gc = m_GridCache->glyphs;
    const int top = r.y() + g.textOffset + g.fontHeight;
    const int h = qMax(6, r.bottom() - top);
    const QFont font = gc.typedFont(h);
    p.setFont(font);
    const QFontMetrics fm(font);
    const bool missed = i == m_Drill->currentCell() && m_Drill->cell(i).mark == CellMark::Cross;
    const QString expected = missed ? guide.rest.left(1) : QString();
    const QString rest = missed ? guide.rest.mid(1) : guide.rest;
    const int w = fm.horizontalAdvance(guide.typed + expected + rest);
    int x = r.x() + qMax(0, (r.width() - w) / 2);
    const QRect line(r.x(), top, r.width(), h + 1);
    const auto draw = [&](const QString &s, const QColor &c) {
        if (s.isEmpty())
            return;
        p.setPen(c);
        p.drawText(QRect(x, line.y(), r.right() - x + 1, line.height()) & r, Qt::AlignLeft | Qt::AlignVCenter, s);
        x += fm.horizontalAdvance(s);
    };
    draw(guide.typed, colorRef(0xFF0000));
    draw(expected, colorRef(0x0000FF));
    draw(rest, QColor(0x90, 0x90, 0x90));
    p.setFont(gc.font());
}

void CPelkoView::paintWelcome(QPainter &p, const QRect &area) const
{
    QFont body = uiFont();
    body.setPixelSize(qBound(11, qMin(area.width() / 26, area.height() / 24), 20));
    // About forty characters a line at most, centred: short lines read easily.
    const int margin = qMax(area.width() / 12, (area.width() - body.pixelSize() * 40) / 2);
    const QRect box = area.adjusted(margin, area.height() / 14, -margin, -area.height() / 14);
    QFont title = body;
    title.setBold(true);
    title.setPixelSize(body.pixelSize() * 3 / 2);
    QStringList paragraphs = welcomeParagraphs();
    const QString hint = paragraphs.isEmpty() ? startHint() : paragraphs.takeLast();
    int y = box.top();
    p.setFont(title);
    p.setPen(QColor(0x20, 0x20, 0x20));
    const QRect titleRect = p.boundingRect(QRect(box.left(), y, box.width(), box.height()), Qt::AlignHCenter | Qt::TextWordWrap, welcomeTitle());
    p.drawText(titleRect, Qt::AlignHCenter | Qt::TextWordWrap, welcomeTitle());
    y = titleRect.bottom() + body.pixelSize();
    p.setFont(body);
    for (const QString &para : paragraphs) {
        const QRect rr = p.boundingRect(QRect(box.left(), y, box.width(), box.bottom() - y), Qt::TextWordWrap, para);
        p.drawText(QRect(box.left(), y, box.width(), rr.height()), Qt::TextWordWrap, para);
        y += rr.height() + body.pixelSize() * 2 / 3;
    }
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawText(QRect(box.left(), y, box.width(), qMax(0, box.bottom() - y + area.height() / 14)), Qt::AlignHCenter | Qt::AlignVCenter, hint);
}
