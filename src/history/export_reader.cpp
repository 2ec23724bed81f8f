/*
 * Reads a history export as a stream and hands out one checked drill per call. start() walks the
 * top-level members up to the opening bracket of "drills" and stops there; next() parses one
 * element at a time and, after the closing bracket, the rest of the file. Both work on one Parser,
 * which holds the buffer and the place in it, so start() must succeed first. Parsing functions
 * return false with a message in the parser's error; ExportReader puts the drill's number before
 * it and ends the reading for good.
 */
#include "history/export_reader.h"

#include "drill/PelkoState.h"
#include "drill/drill_rules.h"
#include "drill/romaji_course.h"
#include "history/history_export.h"

#include <QIODevice>
#include <QLocale>
#include <QStringDecoder>
#include <charconv>
#include <iterator>
#include <cmath>
#include <limits>

namespace pelko::history {

namespace {

// Texts of the file that are not data (the format's name, a field's name).
constexpr int kMaxNameChars = 64;
// The size of the fixed array a number is gathered in; a longer one is refused before it is
// converted.
constexpr int kMaxNumberChars = 40;
// skip() calls itself once per level, so this bounds the stack that nested lists and objects can
// use.
constexpr int kMaxDepth = 64;
// The index of a name is its case number in Parser::drill, so the two must change together. Names
// that may be absent have to stand at the end.
const char *const kDrillFields[] = {"started", "ended", "type", "blindMaster", "weakKeys", "timeLevel",
                                     "hits", "misses", "elapsedSeconds", "rate", "keystrokes",
                                     // Exports written before the course have no stage: not course drills.
                                     "courseStage"};
constexpr int kDrillFieldCount = int(std::size(kDrillFields));
// Twelve names, of which the first eleven must be present.
constexpr int kDrillFieldsRequired = kDrillFieldCount - 1;
// The index of a name is its case number in Parser::keystroke.
const char *const kKeyFields[] = {"position", "asked", "display", "typed", "ms"};
constexpr int kKeyFieldCount = int(std::size(kKeyFields));
// The largest hit and miss counts drillProblem accepts for a romaji drill, added up. It is applied
// while the list is being read, before those counts can be compared with it.
constexpr qsizetype kMaxKeystrokes = qsizetype(kDrillLength) * kMaxKeysPerKana + kMaxRomajiMisses;

QString shown(double v)
{
    return quoted(QString::number(v, 'g', QLocale::FloatingPointShortest));
}

// Turns an escaped character into UTF-8 so that it joins the raw bytes of the text, and the whole
// is decoded once. U+00E9 becomes C3 A9 and U+3042 becomes E3 81 82.
void appendUtf8(QByteArray &out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

} // namespace

QString quoted(const QString &text)
{
    if (text.size() <= kMaxQuotedChars)
        return text;
    qsizetype cut = kMaxQuotedChars;
    // A cut between the two halves of a surrogate pair would leave a broken character, so the
    // whole pair is dropped.
    if (text.at(cut - 1).isHighSurrogate())
        --cut;
    return text.left(cut) + QChar(0x2026);
}

// Compares the fields of a drill with each other, after the parser has checked the range of each
// alone. Returns the first broken rule as a phrase that next() puts after the drill's number, or
// an empty string when all hold. The order matters: later checks rely on the start and end being
// in order and the counts being bounded.
QString drillProblem(const DrillRow &d)
{
    if (d.endedMs < d.startedMs)
        return QStringLiteral("it ends (%1) before it starts").arg(isoUtc(d.endedMs));
    // Romaji hits count keystrokes, and a kana can take several, so hits and misses have limits of
    // their own. In the other types a hit and a miss each use up a cell, so their sum is bounded
    // by the cells.
    if (d.type == kRomajiType) {
        if (d.hits > kDrillLength * kMaxKeysPerKana)
            return QStringLiteral("%1 hits are more keystrokes than %2 kana take").arg(d.hits).arg(kDrillLength);
        if (d.misses > kMaxRomajiMisses)
            return QStringLiteral("%1 misses are more than a drill is kept with (%2)").arg(d.misses).arg(kMaxRomajiMisses);
    } else if (d.keyCount() > kDrillLength) {
        return QStringLiteral("%1 hits and %2 misses are more keys than the drill's %3 cells")
            .arg(d.hits).arg(d.misses).arg(kDrillLength);
    }
    // Stage 0 marks a drill outside the course and is accepted for any type.
    if (d.courseStage != 0 && (d.type != kRomajiType || d.courseStage > course::stageCount()))
        return QStringLiteral("course stage %1 is not a stage of the romaji course").arg(d.courseStage);
    // A level without a limit gives zero or less here and falls back to kMaxDrillSeconds.
    const int limit = timeLimitOf(d.timeLevel);
    if (d.elapsedSeconds > (limit > 0 ? limit : kMaxDrillSeconds))
        return QStringLiteral("%1 s is not a time its level allows").arg(d.elapsedSeconds);
    // Whole seconds of the drill's timer against its wall-clock times, a little slack.
    if (qint64(d.elapsedSeconds) > (d.endedMs - d.startedMs) / 1000 + 2)
        return QStringLiteral("%1 s is longer than from its start to its end").arg(d.elapsedSeconds);
    // The rate is worked out again from hits and seconds. The fixed part of the tolerance serves
    // rates near zero, the relative part large ones: at 5 per second the two allow about 0.000001.
    // NaN needs the isfinite test, because its comparison with the tolerance would be false and
    // let it through.
    const double rate = hitRate(d.hits, d.elapsedSeconds);
    if (!std::isfinite(d.rate) || std::abs(d.rate - rate) > 1e-6 + 1e-9 * rate)
        return QStringLiteral("the rate %1 is not %2 hits in %3 s").arg(shown(d.rate)).arg(d.hits).arg(d.elapsedSeconds);
    // A drill may come without keystrokes, but if it has some there must be one for each hit and
    // miss.
    if (!d.keys.isEmpty() && qint64(d.keys.size()) != d.keyCount())
        return QStringLiteral("%1 keystrokes for %2 hits and %3 misses").arg(d.keys.size()).arg(d.hits).arg(d.misses);
    // Positions and times may repeat but not go back, so several keys at one cell or two within
    // the same millisecond pass.
    int lastPosition = 0;
    qint64 lastMs = 0;
    for (qsizetype i = 0; i < d.keys.size(); ++i) {
        const KeystrokeRow &k = d.keys.at(i);
        if (k.position < 0 || k.position >= kDrillLength)
            return QStringLiteral("keystroke %1: position %2 is outside the drill (0 to %3)")
                .arg(i + 1).arg(k.position).arg(kDrillLength - 1);
        if (k.position < lastPosition)
            return QStringLiteral("keystroke %1: position %2 comes after %3").arg(i + 1).arg(k.position).arg(lastPosition);
        if (k.msSinceStart < lastMs)
            return QStringLiteral("keystroke %1: %2 ms comes after %3 ms").arg(i + 1).arg(k.msSinceStart).arg(lastMs);
        lastPosition = k.position;
        lastMs = k.msSinceStart;
    }
    return QString();
}

// A pull reader of JSON over a device, a buffer at a time.
struct ExportReader::Parser
{
    // Borrowed from the caller; it has to outlive the parser.
    QIODevice *in;
    // Replaced as a whole when used up, so a token may span two buffers and no index into it holds
    // across a peek.
    QByteArray buf;
    qsizetype at = 0;
    qint64 base = 0; // bytes before buf
    // Empty as long as nothing has failed.
    QString error;

    explicit Parser(QIODevice *device) : in(device) {}

    qint64 pos() const { return base + at; }

    // Looks at the next byte without taking it; -1 when the device gives no more. When a full
    // buffer of 65536 bytes is used up, base grows by 65536 and at returns to 0, so pos() does not
    // change. The old size must be added before buf is replaced.
    int peekRaw()
    {
        if (at >= buf.size()) {
            base += buf.size();
            buf = in->read(qint64(1) << 16);
            at = 0;
            if (buf.isEmpty())
                return -1;
        }
        // Unsigned, so that a byte FF gives 255 and is not mistaken for the -1 at the end.
        return static_cast<unsigned char>(buf[at]);
    }
    // Takes the white space before the next token, but not the token. Within texts, numbers and
    // words peekRaw is used instead, since a space there has a meaning or ends the token.
    int peek()
    {
        for (;;) {
            const int c = peekRaw();
            if (c != ' ' && c != '\n' && c != '\r' && c != '\t')
                return c;
            ++at;
        }
    }
    // Keeps the first message, which is nearest to the cause, while the callers on the way out may
    // add theirs without effect. The constant false lets them write `return fail(...)`.
    bool fail(const QString &why)
    {
        if (error.isEmpty())
            error = why;
        return false;
    }
    bool syntax(const char *what)
    {
        return fail(QStringLiteral("not a JSON file (%1 at byte %2)").arg(QLatin1String(what)).arg(pos()));
    }
    bool expect(char c)
    {
        if (peek() != static_cast<unsigned char>(c)) {
            // Built by hand because the character varies: for a colon the message reads expected
            // ':'.
            const char what[] = {'e', 'x', 'p', 'e', 'c', 't', 'e', 'd', ' ', '\'', c, '\'', 0};
            return syntax(what);
        }
        ++at;
        return true;
    }
    // After a value inside an object or list: true with *more when a ',' came,
    // false *more at the closing bracket.
    bool afterItem(char close, bool *more)
    {
        // A comma is taken without a look at what follows. In "[1,]" it therefore reports more,
        // and the failure comes from the next value, where a bracket is found.
        const int c = peek();
        if (c == ',') {
            ++at;
            *more = true;
            return true;
        }
        if (c == static_cast<unsigned char>(close)) {
            ++at;
            *more = false;
            return true;
        }
        return syntax(close == '}' ? "expected ',' or '}'" : "expected ',' or ']'");
    }

    // Takes four hexadecimal digits, or gives -1 at the first byte that is none, the end included.
    // "00e9" runs through 0, 0, 14 and 14 * 16 + 9 = 233.
    int hex4()
    {
        int v = 0;
        for (int i = 0; i < 4; ++i) {
            const int c = peekRaw();
            int h = -1;
            if (c >= '0' && c <= '9')
                h = c - '0';
            else if (c >= 'a' && c <= 'f')
                h = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                h = c - 'A' + 10;
            if (h < 0)
                return -1;
            ++at;
            v = v * 16 + h;
        }
        return v;
    }

    // A string of at most maxChars characters (maxChars < 0: any length, not
    // kept). A longer one fails as soon as it is known, *tooLong set and *out
    // holding its beginning.
    bool string(QString *out, int maxChars, bool *tooLong = nullptr)
    {
        if (tooLong)
            *tooLong = false;
        if (peek() != '"')
            return syntax("expected a text");
        ++at;
        QByteArray bytes;
        // A UTF-16 unit needs at most 4 bytes here, so more bytes than this prove the text too
        // long before it is decoded: for 64 characters, the 257th byte does. -1 means that nothing
        // is kept.
        const qsizetype maxBytes = maxChars < 0 ? -1 : qsizetype(maxChars) * 4;
        for (;;) {
            int c = peekRaw();
            if (c < 0)
                return syntax("unterminated text");
            ++at;
            if (c == '"')
                break;
            if (c < 0x20)
                return syntax("control character in a text");
            if (c == '\\') {
                c = peekRaw();
                ++at;
                char32_t u = 0;
                switch (c) {
                case '"': case '\\': case '/': u = char32_t(c); break;
                case 'b': u = '\b'; break;
                case 'f': u = '\f'; break;
                case 'n': u = '\n'; break;
                case 'r': u = '\r'; break;
                case 't': u = '\t'; break;
                case 'u': {
                    const int h = hex4();
                    if (h < 0)
                        return syntax("bad \\u escape");
                    u = char32_t(h);
                    if (h >= 0xD800 && h <= 0xDBFF) {
                        // The backslash is taken only once it has matched; the comma expression
                        // then looks at the byte after it.
                        if (peekRaw() != '\\' || (++at, peekRaw()) != 'u')
                            return syntax("lone surrogate");
                        ++at;
                        const int l = hex4();
                        if (l < 0xDC00 || l > 0xDFFF)
                            return syntax("lone surrogate");
                        u = 0x10000 + ((char32_t(h) - 0xD800) << 10) + (char32_t(l) - 0xDC00);
                    } else if (h >= 0xDC00 && h <= 0xDFFF) {
                        return syntax("lone surrogate");
                    }
                    break;
                }
                default: return syntax("bad escape");
                }
                // In a text that is not kept, escapes are still checked but nothing is stored, so
                // its length costs no memory.
                if (maxBytes >= 0)
                    appendUtf8(bytes, u);
            } else if (maxBytes >= 0) {
                bytes += char(c);
            }
            // Tested inside the loop, so an endless text stops soon after the limit. No message is
            // set here: fail() keeps the first one, and the caller's can name the field.
            if (maxBytes >= 0 && bytes.size() > maxBytes) {
                if (tooLong)
                    *tooLong = true;
                // The bytes may end in the middle of a character; fromUtf8 puts a replacement
                // there, which will do for a message.
                if (out)
                    *out = QString::fromUtf8(bytes);
                return false;
            }
        }
        if (maxBytes < 0)
            return true;
        // The whole text is at hand in one piece, so no state has to carry over to another call.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString s = utf8.decode(bytes);
        if (utf8.hasError())
            return syntax("text not in UTF-8");
        // The exact limit, in UTF-16 units: a character outside the basic plane counts as two.
        if (s.size() > maxChars) {
            if (tooLong)
                *tooLong = true;
            if (out)
                *out = s;
            return false;
        }
        if (out)
            *out = std::move(s);
        return true;
    }

    // Gathers the run of characters a number can consist of, then lets from_chars decide, which
    // ignores the locale's decimal sign. The run has to be used up entirely: "1-2" is gathered
    // whole, but conversion stops after the 1 and the number is refused. Values too large for a
    // double fail as well.
    bool number(double *v)
    {
        char text[kMaxNumberChars + 1];
        int n = 0;
        // Only the first character may have white space before it; after that a space ends the
        // number.
        for (int c = peek(); (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
             c = peekRaw()) {
            if (n == kMaxNumberChars)
                return syntax("number too long");
            text[n++] = char(c);
            ++at;
        }
        const auto [end, ec] = std::from_chars(text, text + n, *v);
        if (n == 0 || ec != std::errc() || end != text + n)
            return syntax("bad number");
        return true;
    }

    // kind() has judged by the first letter alone, so the whole word is compared here. What comes
    // after it is left to the caller's next step.
    bool literal(const char *word)
    {
        for (const char *p = word; *p; ++p) {
            if (peekRaw() != static_cast<unsigned char>(*p))
                return syntax("bad literal");
            ++at;
        }
        return true;
    }

    // The next value as a kind: '"', '{', '[', 'n' (number), 't', 'f', 'z' (null).
    int kind()
    {
        // Takes nothing but white space, so the caller can still read the value or report it. The
        // letter n stands for a number, which is why null answers with z.
        const int c = peek();
        if (c == '"' || c == '{' || c == '[' || c == 't' || c == 'f')
            return c;
        if (c == 'n')
            return 'z';
        if (c == '-' || (c >= '0' && c <= '9'))
            return 'n';
        return -1;
    }

    // Reads past a value nobody asks for (its texts of any length, never kept).
    bool skip(int depth = 0)
    {
        // The outermost value has depth 0, so values down to depth 64 are read and the next level
        // is refused.
        if (depth > kMaxDepth)
            return syntax("nested too deeply");
        double d = 0;
        switch (kind()) {
        case '"': return string(nullptr, -1);
        case 'n': return number(&d);
        case 't': return literal("true");
        case 'f': return literal("false");
        case 'z': return literal("null");
        case '{': {
            ++at;
            // The empty object is settled first, because the loop below starts by demanding a
            // name.
            if (peek() == '}') {
                ++at;
                return true;
            }
            for (bool more = true; more;) {
                // The order is the grammar of a member, and || stops at the first part that fails,
                // with its message already set.
                if (!string(nullptr, -1) || !expect(':') || !skip(depth + 1) || !afterItem('}', &more))
                    return false;
            }
            return true;
        }
        case '[': {
            ++at;
            if (peek() == ']') {
                ++at;
                return true;
            }
            for (bool more = true; more;) {
                if (!skip(depth + 1) || !afterItem(']', &more))
                    return false;
            }
            return true;
        }
        default: return syntax("expected a value");
        }
    }

    // Calls field(name) for each member of an object; field reads the value.
    template <class F>
    bool members(F &&field)
    {
        if (!expect('{'))
            return false;
        if (peek() == '}') {
            ++at;
            return true;
        }
        for (bool more = true; more;) {
            QString name;
            bool longName = false;
            // string() leaves no message for a name that is too long, so it is given here with the
            // beginning of the name.
            if (!string(&name, kMaxNameChars, &longName)) {
                if (longName)
                    return fail(QStringLiteral("a field name is too long: \"%1\"").arg(quoted(name)));
                return false;
            }
            // When field returns false the walk stops at once, without reading on to the closing
            // brace. It need not be an error: start() ends the walk this way with the list of
            // drills still open.
            if (!expect(':') || !field(name) || !afterItem('}', &more))
                return false;
        }
        return true;
    }

    // Field readers: the why of a bad value names the field.
    bool wholeNumber(const QString &name, qint64 lo, qint64 hi, qint64 *v)
    {
        double x = 0;
        // 5, 5.0 and 5e0 all pass, 5.5 does not. The range is compared before the conversion to an
        // integer, so the cast cannot overflow. If number() failed, its own message stands and
        // this one is dropped.
        if (kind() != 'n' || !number(&x) || x != std::floor(x) || x < double(lo) || x > double(hi))
            return fail(QStringLiteral("\"%1\" is not a whole number from %2 to %3").arg(name).arg(lo).arg(hi));
        *v = qint64(x);
        return true;
    }
    bool wholeNumber(const QString &name, int lo, int hi, int *v)
    {
        // The casts below choose the 64-bit overload; its range check makes the narrowing to int
        // exact.
        qint64 x = 0;
        if (!wholeNumber(name, qint64(lo), qint64(hi), &x))
            return false;
        *v = int(x);
        return true;
    }
    bool text(const QString &name, int maxChars, QString *v)
    {
        if (kind() != '"')
            return fail(QStringLiteral("\"%1\" is not a text").arg(name));
        bool tooLong = false;
        // A text that is too long still leaves its beginning in *v, which the message quotes.
        // After other failures the message is already set.
        if (!string(v, maxChars, &tooLong)) {
            if (tooLong)
                return fail(QStringLiteral("\"%1\" is longer than %2 characters: \"%3\"").arg(name).arg(maxChars).arg(quoted(*v)));
            return false;
        }
        return true;
    }
    bool flag(const QString &name, bool *v)
    {
        const int k = kind();
        if (k != 't' && k != 'f')
            return fail(QStringLiteral("\"%1\" is not true or false").arg(name));
        *v = k == 't';
        // Only the first letter is known so far; this takes the word and refuses a misspelt one.
        return literal(k == 't' ? "true" : "false");
    }
    bool time(const QString &name, qint64 *ms)
    {
        QString t;
        if (!text(name, kMaxTimeTextChars, &t))
            return false;
        if (!parseIsoUtc(t, ms))
            return fail(QStringLiteral("\"%1\" is not an ISO 8601 time with a zone: \"%2\"").arg(name, quoted(t)));
        return true;
    }

    // Reads an object of known fields: read(i, name) reads the value of field i
    // (or skips one it does not know, i == count); every field must be there.
    template <class F>
    bool fields(const char *const *names, int count, F &&read, int required = -1)
    {
        // The names from `required` on may be absent.
        if (required < 0)
            required = count;
        // Bit i stands for names[i], so a table can have at most as many names as unsigned has
        // bits.
        unsigned seen = 0;
        const bool ok = members([&](const QString &name) {
            int f = 0;
            while (f < count && name != QLatin1String(names[f]))
                ++f;
            if (f < count)
                seen |= 1u << f;
            // A name outside the table is read past with its value, so additional fields do not
            // make an object invalid.
            return f < count ? read(f, name) : skip();
        });
        if (!ok)
            return false;
        // Goes in table order, so of several missing fields the first in the table is reported.
        for (int i = 0; i < required; ++i)
            if (!(seen & (1u << i)))
                return fail(QStringLiteral("\"%1\" is missing").arg(QLatin1String(names[i])));
        return true;
    }

    bool keystroke(KeystrokeRow *k)
    {
        return fields(kKeyFields, kKeyFieldCount, [&](int f, const QString &name) {
            switch (f) {
            case 0: return wholeNumber(name, 0, std::numeric_limits<int>::max(), &k->position);
            case 1: return text(name, kMaxKeyTextChars, &k->asked);
            case 2: return text(name, kMaxKeyTextChars, &k->display);
            case 3: return text(name, kMaxKeyTextChars, &k->typed);
            default: return wholeNumber(name, qint64(0), qint64(kMaxDrillSeconds) * 1000, &k->msSinceStart);
            }
        });
    }

    bool keystrokes(QList<KeystrokeRow> *keys)
    {
        if (kind() != '[')
            return fail(QStringLiteral("\"keystrokes\" is not a list"));
        ++at;
        if (peek() == ']') {
            ++at;
            return true;
        }
        for (bool more = true; more;) {
            // Checked before another keystroke is parsed, so an overlong list is refused without
            // growing further.
            if (keys->size() == kMaxKeystrokes)
                return fail(QStringLiteral("more keystrokes than a drill can hold (%1)").arg(kMaxKeystrokes));
            KeystrokeRow k;
            if (kind() != '{')
                return fail(QStringLiteral("keystroke %1: not an object").arg(keys->size() + 1));
            if (!keystroke(&k)) {
                // Assigned directly, since fail() would keep the inner message. The third
                // keystroke without a position gives: keystroke 3: "position" is missing.
                error = QStringLiteral("keystroke %1: %2").arg(keys->size() + 1).arg(error);
                return false;
            }
            keys->append(std::move(k));
            if (!afterItem(']', &more))
                return false;
        }
        return true;
    }

    bool drill(DrillRow *d)
    {
        // Tests here concern one field alone, and the counts may go up to the largest int. Tighter
        // limits depend on the type or on other fields and wait for drillProblem, because members
        // may arrive in any order.
        constexpr int big = std::numeric_limits<int>::max();
        if (kind() != '{')
            return fail(QStringLiteral("not an object"));
        return fields(kDrillFields, kDrillFieldCount, [&](int f, const QString &name) {
            switch (f) {
            case 0: return time(name, &d->startedMs);
            case 1: return time(name, &d->endedMs);
            case 2: return wholeNumber(name, kFirstDrillType, kLastDrillType, &d->type);
            case 3: return flag(name, &d->blindMaster);
            case 4: return flag(name, &d->weakKeys);
            case 5: return wholeNumber(name, 1, 4, &d->timeLevel);
            case 6: return wholeNumber(name, 0, big, &d->hits);
            case 7: return wholeNumber(name, 0, big, &d->misses);
            case 8: return wholeNumber(name, 0, big, &d->elapsedSeconds);
            case 9:
                if (kind() != 'n' || !number(&d->rate) || !(d->rate >= 0))
                    return fail(QStringLiteral("\"rate\" is not a number of zero or more"));
                return true;
            case 10: return keystrokes(&d->keys);
            // The optional last field; when it is absent the row keeps the value it had on entry,
            // which next() resets for each drill.
            default: return wholeNumber(name, 0, big, &d->courseStage);
            }
        }, kDrillFieldsRequired);
    }
};

ExportReader::ExportReader(QIODevice *in) : m_Parser(std::make_unique<Parser>(in)) {}

// Defined where Parser is a complete type, which the unique_ptr needs in order to delete it.
ExportReader::~ExportReader() = default;

qint64 ExportReader::position() const
{
    // Counts the bytes parsed, not those fetched: the device itself may be up to a buffer ahead.
    return m_Parser->pos();
}

bool ExportReader::fail(const QString &why)
{
    // With m_Done set, later calls of next() return Error again and read nothing more.
    m_Error = why;
    m_Done = true;
    return false;
}

bool ExportReader::start()
{
    Parser &p = *m_Parser;
    // A file of white space alone also ends in -1 and is reported as empty.
    if (p.peek() != '{')
        return fail(p.peek() < 0 ? QStringLiteral("the file is empty") : QStringLiteral("not a JSON file (no object at byte %1)").arg(p.pos()));
    bool format = false, drills = false;
    // Below the smallest valid version, so it also shows that no version has been read yet.
    double version = -1;
    // members() stops at "drills": its list is read by next().
    const bool ok = p.members([&](const QString &name) {
        if (name == QLatin1String("format")) {
            QString f;
            bool tooLong = false;
            if (p.kind() != '"' || !p.string(&f, kMaxNameChars, &tooLong) || f != QLatin1String(kExportFormat))
                return p.fail(QStringLiteral("not a history export (no \"format\": \"%1\")").arg(QLatin1String(kExportFormat)));
            format = true;
            return true;
        }
        if (name == QLatin1String("version")) {
            // Must be a whole number from 1 up; a missing, fractional or quoted version gives the
            // same message.
            if (p.kind() != 'n' || !p.number(&version) || version != std::floor(version) || version < 1)
                return p.fail(QStringLiteral("the export has no valid \"version\""));
            if (version > kExportVersion)
                return p.fail(QStringLiteral("the export is of version %1, newer than this program reads (%2); "
                                             "import it with a newer version of the program")
                                  .arg(shown(version))
                                  .arg(kExportVersion));
            return true;
        }
        if (name == QLatin1String("drills")) {
            // Drills are handed out as they are read, so the format and the version have to be
            // known before the list begins. A file that names them only after its drills is
            // refused.
            if (!format)
                return p.fail(QStringLiteral("not a history export (no \"format\": \"%1\" before the drills)").arg(QLatin1String(kExportFormat)));
            if (version < 1)
                return p.fail(QStringLiteral("the export has no valid \"version\" before the drills"));
            if (p.kind() != '[')
                return p.fail(QStringLiteral("\"drills\" is missing or not a list"));
            // Takes the bracket, so next() starts at the first drill or at the closing bracket of
            // an empty list.
            ++p.at;
            drills = true;
            return false; // stop here; not an error
        }
        return p.skip();
    });
    // Tested before ok, which is false after the deliberate stop too. The version is at most
    // kExportVersion here, so it fits an int.
    if (drills) {
        m_Version = int(version);
        m_Started = true;
        return true;
    }
    // The object was read to its end without a list of drills; otherwise the parser's own message
    // tells what stopped it.
    if (ok)
        return fail(!format ? QStringLiteral("not a history export (no \"format\": \"%1\")").arg(QLatin1String(kExportFormat))
                            : QStringLiteral("\"drills\" is missing or not a list"));
    return fail(p.error);
}

ExportReader::Step ExportReader::next(DrillRow *d)
{
    // After the end or a failure the same answer is repeated without touching the device.
    if (m_Done)
        return m_Error.isEmpty() ? Step::End : Step::Error;
    if (!m_Started) {
        fail(QStringLiteral("the export was not started"));
        return Step::Error;
    }
    Parser &p = *m_Parser;
    // Accepts an empty list only before the first drill; a bracket straight after a comma is still
    // an error.
    if (m_Drills == 0 && p.peek() == ']') {
        ++p.at;
    } else {
        if (m_Drills > 0) {
            // The comma or bracket after a drill is read at the start of the following call. A
            // drill is thus returned before its separator is seen, and a fault there shows up one
            // call later.
            bool more = false;
            if (!p.afterItem(']', &more)) {
                fail(p.error);
                return Step::Error;
            }
            if (!more)
                goto tail;
        }
        *d = DrillRow();
        // m_Drills counts those already handed out, so the one being read is number m_Drills + 1.
        // On failure *d may be partly filled.
        if (!p.drill(d)) {
            fail(QStringLiteral("drill %1: %2").arg(m_Drills + 1).arg(p.error));
            return Step::Error;
        }
        // Runs only once all fields are in, and before the drill is counted, so a drill that
        // breaks a rule never reaches the caller as Step::Drill.
        if (const QString why = drillProblem(*d); !why.isEmpty()) {
            fail(QStringLiteral("drill %1 (started %2): %3").arg(m_Drills + 1).arg(isoUtc(d->startedMs), why));
            return Step::Error;
        }
        ++m_Drills;
        return Step::Drill;
    }
tail:
    // The rest of the top object, then nothing but white space.
    for (;;) {
        // members() cannot be used for this, since it expects the opening brace that start() took
        // long before. Members after the drills are checked for their form and otherwise ignored.
        const int c = p.peek();
        if (c == '}') {
            ++p.at;
            break;
        }
        if (c != ',') {
            fail(QStringLiteral("not a JSON file (expected '}' at byte %1)").arg(p.pos()));
            return Step::Error;
        }
        ++p.at;
        if (!p.string(nullptr, -1) || !p.expect(':') || !p.skip()) {
            fail(p.error);
            return Step::Error;
        }
    }
    // White space may follow the closing brace; another byte means a second value or damage.
    if (p.peek() >= 0) {
        fail(QStringLiteral("not a JSON file (more after the end at byte %1)").arg(p.pos()));
        return Step::Error;
    }
    // m_Error is still empty, which makes later calls answer End rather than Error.
    m_Done = true;
    return Step::End;
}

} // namespace pelko::history
