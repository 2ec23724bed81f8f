/*
 * Turns per-key drill figures into coloured key caps and a legend, without painting anything. A
 * drill type picks a board; each table key is turned into a byte, the byte into a place on that
 * board, and its counts are added to the cap with the same top-left corner. Only when the sums are
 * complete are they cut into one of six steps and given a colour. The legend takes its colours
 * from the same step table, so the two agree, but its texts repeat the bounds by hand.
 */
#include "stats/stats_heatmap.h"

#include "platform/sjis.h"

#include <QCoreApplication>
#include <QHash>
#include <array>

namespace pelko::stats {

using keyboard::Board;
using keyboard::KeyCap;

// Types 1, 2 and 5 share one board, so their figures are placed alike. The -1 goes straight into
// keyboard::board() in heatKeys, which returns an empty list when there is no board.
int boardOfType(int type)
{
    switch (type) {
    case 1:
    case 2:
    case 5: return keyboard::kAlphaBoard;
    case 3: return keyboard::kKanaBoard;
    case 4: return keyboard::kSuujiBoard;
    }
    return -1;
}

namespace {

// The cap of `layout` whose legend is the byte.
std::optional<QRect> capWithLegend(int layout, char byte)
{
    const Board *b = keyboard::board(layout);
    if (!b)
        return std::nullopt;
    for (const KeyCap &cap : b->caps)
        if (cap.legend.size() == 1 && cap.legend.at(0) == byte)
            return cap.rect;
    return std::nullopt;
}

// The key of the letters board at the place of an ASCII sign or letter.
std::optional<QRect> letterPlace(char c)
{
    // Only a to z are folded, so 'q' is looked up as 'Q' while digits and signs are compared as
    // they are.
    const char upper = (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
    for (int row = 1; row <= 4; ++row) {
        // indexOf counts from 0 and gives -1 for a missing sign; adding 1 makes it a key number
        // counted from 1, with 0 meaning that this row does not have it.
        const int k = keyboard::rowLegends(keyboard::kAlphaBoard, row).indexOf(upper) + 1;
        if (k > 0)
            return keyboard::legendKeyRect(row, k);
    }
    return std::nullopt;
}

} // namespace

std::optional<BoardSpot> spotOf(int layout, const QString &key)
{
    const int b = keyTextToByte(key);
    if (b < 0)
        return std::nullopt;
    const unsigned char c = static_cast<unsigned char>(b);
    if (c == ' ') {
        // The layout is checked before spaceBar() is asked, so a layout with no bar or an invalid
        // one ends here with no place.
        if (layout == keyboard::kSuujiBoard || !keyboard::isValidLayout(layout))
            return std::nullopt;
        return BoardSpot{keyboard::spaceBar(layout).face, true};
    }
    switch (layout) {
    case keyboard::kAlphaBoard: {
        // The letters board's caps show capitals; a drill may ask either case.
        if (const auto r = letterPlace(char(c)); r && c < 0x80)
            return BoardSpot{*r, false};
        return std::nullopt;
    }
    case keyboard::kKanaBoard: {
        // These are the single-byte half-width katakana of Shift_JIS. The key lookup comes first,
        // and the search by printed legend serves the bytes it does not find.
        if (c >= 0xA1 && c <= 0xDF) {
            if (const auto cap = keyboard::keyFor(keyboard::KeyKind::Kana, c))
                return BoardSpot{cap->rect, false};
            if (const auto r = capWithLegend(layout, char(c)))
                return BoardSpot{*r, false};
            return std::nullopt;
        }
        if (c < 0x80 && c != '?')
            if (const auto r = letterPlace(char(c)))
                return BoardSpot{*r, false};
        return std::nullopt;
    }
    case keyboard::kSuujiBoard:
        if (const auto cap = keyboard::keyFor(keyboard::KeyKind::Suuji, c))
            return BoardSpot{cap->rect, false};
        return std::nullopt;
    }
    return std::nullopt;
}

std::uint32_t stepColor(int step)
{
    // Green, light green, yellow, light orange, orange, red (as 0x00BBGGRR).
    static constexpr std::array<std::uint32_t, kHeatSteps> kSteps{
        0x7BBE63, 0x7FD2A9, 0x83E6EE, 0x7DC4FD, 0x6B90F8, 0x5A57E8};
    // A step outside 0..5 takes the plain face instead of reading beyond the table.
    if (step < 0 || step >= kHeatSteps)
        return kPlainColor;
    return kSteps[step];
}

int errorRateStep(double percent)
{
    // Each bound belongs to the step below it: 2.0 is step 1, 2.1 is step 2, and whatever exceeds
    // 20 falls out of the loop to step 5. There is one bound fewer than there are steps.
    static constexpr std::array<double, kHeatSteps - 1> kUpTo{0.0, 2.0, 5.0, 10.0, 20.0};
    for (int i = 0; i < int(kUpTo.size()); ++i)
        if (percent <= kUpTo[i])
            return i;
    return kHeatSteps - 1;
}

int speedStep(double medianMs)
{
    static constexpr std::array<double, kHeatSteps - 1> kUpTo{150.0, 200.0, 300.0, 400.0, 600.0};
    for (int i = 0; i < int(kUpTo.size()); ++i)
        if (medianMs <= kUpTo[i])
            return i;
    return kHeatSteps - 1;
}

std::uint32_t heatColor(HeatMode mode, bool asked, double errorRatePercent, double medianMs)
{
    if (!asked)
        return kPlainColor;
    if (mode == HeatMode::ErrorRate)
        return stepColor(errorRateStep(errorRatePercent));
    // A key asked but never hit has a median of -1, which speedStep would put under its first
    // bound and show as the fastest green.
    if (medianMs < 0)
        return kPlainColor;
    return stepColor(speedStep(medianMs));
}

QString legendTitle(HeatMode mode)
{
    return mode == HeatMode::ErrorRate ? QCoreApplication::translate("stats", "誤り率") : QCoreApplication::translate("stats", "中央値(ms)");
}

QList<LegendEntry> legendEntries(HeatMode mode)
{
    // "up to" each bound, and "over" the last one.
    const auto upTo = [](const char *bound) { return QCoreApplication::translate("stats", "〜%1").arg(QLatin1String(bound)); };
    const auto over = [](const char *bound) { return QCoreApplication::translate("stats", "%1超").arg(QLatin1String(bound)); };
    // These texts must follow the kUpTo bounds of errorRateStep and speedStep in order and number,
    // since the loop below pairs text i with the colour of step i.
    const QStringList texts = mode == HeatMode::ErrorRate
                                  ? QStringList{QStringLiteral("0%"), upTo("2%"), upTo("5%"), upTo("10%"), upTo("20%"), over("20%")}
                                  : QStringList{upTo("150"), upTo("200"), upTo("300"), upTo("400"), upTo("600"), over("600")};
    QList<LegendEntry> out;
    for (int i = 0; i < kHeatSteps; ++i)
        out.append(LegendEntry{stepColor(i), texts.at(i)});
    out.append(LegendEntry{kPlainColor, mode == HeatMode::ErrorRate ? QCoreApplication::translate("stats", "出題なし")
                                                                    : QCoreApplication::translate("stats", "記録なし")});
    return out;
}

QList<LegendItem> legendRow(const QList<LegendEntry> &entries, int x, int y, int swatchSize,
                            const std::function<int(const QString &)> &textWidth)
{
    constexpr int kGap = 4;     // swatch to text
    constexpr int kSpacing = 8; // text to the next swatch
    QList<LegendItem> out;
    for (const LegendEntry &e : entries) {
        LegendItem item{QRect(x, y, swatchSize, swatchSize), QPoint(x + swatchSize + kGap, y), e};
        out.append(item);
        // With x 10, a swatch of 12 and a text 30 wide, the text starts at 26 and the next swatch
        // at 64.
        x += swatchSize + kGap + textWidth(e.text) + kSpacing;
    }
    return out;
}

QList<HeatKey> heatKeys(int type, const QList<history::KeyStat> &stats, HeatMode mode)
{
    const int layout = boardOfType(type);
    const Board *b = keyboard::board(layout);
    if (!b)
        return {};
    QList<HeatKey> keys;
    QHash<QPair<int, int>, int> byPlace; // top-left of a cap -> index in keys
    for (const KeyCap &cap : b->caps) {
        HeatKey k;
        k.cap = cap;
        k.text = cap.legend.isEmpty() ? QString() : byteToDisplay(static_cast<unsigned char>(cap.legend.at(0)));
        // Figures find their cap again by this corner, so the rectangle spotOf returns must start
        // exactly where the board's cap does.
        byPlace.insert(qMakePair(cap.rect.x(), cap.rect.y()), int(keys.size()));
        keys.append(k);
    }
    // Stays -1 on a board without a space bar, and figures for a space are then dropped by the i <
    // 0 test.
    int spaceIndex = -1;
    if (b->space) {
        HeatKey k;
        k.cap = KeyCap{b->space->face, b->space->label, 0};
        k.isSpace = true;
        k.text = b->space->text;
        spaceIndex = int(keys.size());
        keys.append(k);
    }

    // Both lists run parallel to keys, so they can be sized only after the space bar has been
    // appended.
    QList<double> weightedMs(keys.size(), 0.0);
    QList<int> timedHits(keys.size(), 0);
    for (const history::KeyStat &s : stats) {
        const auto spot = spotOf(layout, s.key);
        if (!spot)
            continue;
        const int i = spot->isSpace ? spaceIndex : byPlace.value(qMakePair(spot->rect.x(), spot->rect.y()), -1);
        if (i < 0)
            continue;
        HeatKey &k = keys[i];
        k.asked = k.asked || s.asked > 0;
        k.timesAsked += s.asked;
        k.misses += s.misses;
        k.keys.append(s.key);
        if (s.medianMs >= 0) {
            // The weight is at least 1, so a key with a median always counts. Medians of 200 with
            // 3 hits and 400 with 1 hit give (600 + 400) / 4 = 250.
            const int hits = qMax(1, s.asked - s.misses);
            weightedMs[i] += s.medianMs * hits;
            timedHits[i] += hits;
        }
    }
    for (int i = 0; i < keys.size(); ++i) {
        HeatKey &k = keys[i];
        // The rate comes from the summed counts, not from a mean of rates: 1 miss in 12 and 2 in 8
        // on one cap make 3 in 20, 15%, which is step 4.
        if (k.timesAsked > 0)
            k.errorRatePercent = 100.0 * k.misses / k.timesAsked;
        if (timedHits[i] > 0)
            k.medianMs = weightedMs[i] / timedHits[i];
        k.cap.color = heatColor(mode, k.asked, k.errorRatePercent, k.medianMs);
    }
    return keys;
}

} // namespace pelko::stats
