#include "drill/romaji_judge.h"

#include "drill/romaji_table.h"

namespace pelko::romaji {

namespace {

// How a chunk is spelled: from the table, a single n for ん (complete only when a
// consonant other than n/y follows), or っ as the doubled first key of the next kana.
enum class Form { Table, SingleN, Double };

// Calls f(romaji, cells, form) for every chunk that can start at cell i, in order
// of preference: the one-chunk two-kana forms, the one-kana forms, then the two
// forms that depend on the next key. Stops and returns true when f does.
template <class F>
bool forEachChunk(QStringView text, qsizetype i, F &&f)
{
    const char16_t c = text[i].unicode();
    if (i + 1 < text.size()) {
        const char16_t tail = text[i + 1].unicode();
        if (isSmallTail(tail))
            for (std::string_view r : spellingsOf(c, tail))
                if (f(r, 2, Form::Table))
                    return true;
    }
    for (std::string_view r : spellingsOf(c))
        if (f(r, 1, Form::Table))
            return true;
    if (c == u'ん' && f(std::string_view("n"), 1, Form::SingleN))
        return true;
    if (c == u'っ' && f(std::string_view(), 1, Form::Double))
        return true;
    return false;
}

bool consistent(QStringView text, qsizetype i, std::string_view s);

// っ at cell i typed as the first key of the next kana (kk, pp, and t before ch):
// 0 while that key is all there is, 1 once the next key has begun the next kana,
// -1 when the keys s are not this form.
int doubled(QStringView text, qsizetype i, std::string_view s)
{
    const char c = s[0];
    if (!doublesIntoSokuon(c) || i + 1 >= text.size())
        return -1;
    if (s.size() == 1)
        return consistent(text, i + 1, s) ? 0 : -1;
    // "tc" stands for っ only in "tch": it stays open until the h.
    const bool tch = c == 't' && s[1] == 'c' && text[i + 1] == u'ち';
    if (tch && s.size() == 2)
        return 0;
    if (s[1] != c && !(tch && s[2] == 'h'))
        return -1;
    return consistent(text, i + 1, s.substr(1)) ? 1 : -1;
}

// True when the keys s begin some spelling of the text from cell i.
bool consistent(QStringView text, qsizetype i, std::string_view s)
{
    if (s.empty())
        return true;
    if (i >= text.size())
        return false;
    return forEachChunk(text, i, [&](std::string_view r, int cells, Form form) {
        if (form == Form::Double)
            return doubled(text, i, s) >= 0;
        if (s.size() < r.size())
            return r.starts_with(s);
        if (!s.starts_with(r))
            return false;
        const std::string_view rest = s.substr(r.size());
        if (form == Form::SingleN) {
            if (rest.empty())
                return i + 1 < text.size();
            if (!endsSingleN(rest[0]))
                return false;
        }
        return consistent(text, i + cells, rest);
    });
}

// The first chunk every spelling continuing s agrees on: its key count and cells.
// False while some spelling still has that chunk unfinished, or two disagree.
bool agreedFirstChunk(QStringView text, qsizetype i, std::string_view s, std::size_t &keys, int &cells)
{
    bool open = false, conflict = false;
    std::size_t agreedKeys = 0;
    int agreedCells = 0;
    auto record = [&](std::size_t k, int c) {
        if (agreedCells == 0) {
            agreedKeys = k;
            agreedCells = c;
        } else if (agreedKeys != k || agreedCells != c) {
            conflict = true;
        }
    };
    forEachChunk(text, i, [&](std::string_view r, int n, Form form) {
        if (form == Form::Double) {
            const int d = doubled(text, i, s);
            if (d == 0)
                open = true;
            else if (d == 1)
                record(1, 1);
        } else if (s.size() < r.size()) {
            open = open || r.starts_with(s);
        } else if (s.starts_with(r)) {
            const std::string_view rest = s.substr(r.size());
            if (form == Form::SingleN && rest.empty())
                open = true;
            else if ((form != Form::SingleN || endsSingleN(rest[0])) && consistent(text, i + n, rest))
                record(r.size(), n);
        }
        return open || conflict;
    });
    if (open || conflict || agreedCells == 0)
        return false;
    keys = agreedKeys;
    cells = agreedCells;
    return true;
}

// The preferred spelling of the chunk at cell i when nothing is typed for it yet.
std::string preferredChunk(QStringView text, qsizetype i)
{
    if (text[i] == u'っ' && i + 1 < text.size()) {
        const std::string next = preferredChunk(text, i + 1);
        if (!next.empty() && doublesIntoSokuon(next[0]))
            return std::string(1, next[0]);
    }
    std::string out;
    forEachChunk(text, i, [&](std::string_view r, int, Form) {
        out = std::string(r);
        return true;
    });
    return out;
}

} // namespace

RomajiStep step(const RomajiState &state, QStringView text, char key)
{
    RomajiStep out;
    out.next = state;
    if (state.cell < 0 || state.cell >= text.size())
        return out;
    std::string s = state.pending;
    s.push_back(key);
    if (!consistent(text, state.cell, s))
        return out;
    out.hit = true;
    qsizetype cell = state.cell;
    std::size_t used = 0, keys = 0;
    int cells = 0;
    while (used < s.size() && agreedFirstChunk(text, cell, std::string_view(s).substr(used), keys, cells)) {
        cell += cells;
        used += keys;
    }
    out.completed = int(cell - state.cell);
    out.next.cell = int(cell);
    out.next.pending = s.substr(used);
    return out;
}

std::string suggestedKeys(const RomajiState &state, QStringView text)
{
    qsizetype i = state.cell;
    std::string_view s = state.pending;
    while (i >= 0 && i < text.size()) {
        if (s.empty())
            return preferredChunk(text, i);
        std::string found;
        bool advanced = false;
        forEachChunk(text, i, [&](std::string_view r, int cells, Form form) {
            if (form == Form::Double) {
                if (doubled(text, i, s) == 0) {
                    const bool tch = s[0] == 't' && text[i + 1] == u'ち';
                    found = s.size() == 2 ? "h" : tch ? "c" : std::string(s);
                    return true;
                }
                return false;
            }
            if (s.size() < r.size() && r.starts_with(s)) {
                found = r.substr(s.size());
                return true;
            }
            if (s.size() >= r.size() && s.starts_with(r) && consistent(text, i + cells, s.substr(r.size()))) {
                // Typed in full but not yet taken (another spelling was still open).
                if (form == Form::SingleN && s.size() == r.size())
                    return false;
                i += cells;
                s = s.substr(r.size());
                advanced = true;
                return true;
            }
            return false;
        });
        if (!advanced)
            return found;
    }
    return {};
}

std::string suggestedSpelling(QStringView text)
{
    std::string out;
    RomajiState st;
    while (!isDone(st, text)) {
        const std::string keys = suggestedKeys(st, text);
        if (keys.empty())
            break;
        const RomajiStep r = step(st, text, keys[0]);
        if (!r.hit)
            break;
        out.push_back(keys[0]);
        st = r.next;
    }
    return out;
}

} // namespace pelko::romaji
