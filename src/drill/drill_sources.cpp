#include "drill/drill_sources.h"

#include "drill/character_drill.h"
#include "drill/romaji_content.h"
#include "drill/romaji_course.h"
#include "drill/romaji_running.h"

namespace pelko {

namespace {

// Types 1-4 from the character generator, one finger column at a time with ブラインドマスター.
class CharacterSource final : public DrillSource
{
public:
    CharacterSource(int type, int mode) : m_Type(type), m_Mode(mode) {}
    std::unique_ptr<RunningDrill> make(std::uint32_t seed, int timeLimit, BuildResult &result) override
    {
        DrillBytes question{}, display{};
        result = buildDrill(m_Type, m_Mode, seed, question, display);
        if (result != BuildResult::Ok)
            return nullptr;
        return std::make_unique<CharacterDrill>(m_Type, m_Mode, timeLimit, question, display);
    }

private:
    int m_Type, m_Mode;
};

// Types 1-4 with characters drawn toward the weak keys.
class WeakKeySource final : public DrillSource
{
public:
    WeakKeySource(int type, WeakStats stats) : m_Type(type), m_Stats(std::move(stats)) {}
    std::unique_ptr<RunningDrill> make(std::uint32_t seed, int timeLimit, BuildResult &result) override
    {
        const std::vector<KeyStat> stats = m_Stats ? m_Stats() : std::vector<KeyStat>();
        DrillBytes question{}, display{};
        result = buildWeakDrill(m_Type, seed, stats, question, display);
        if (result != BuildResult::Ok)
            return nullptr;
        return std::make_unique<CharacterDrill>(m_Type, 0, timeLimit, question, display);
    }
    bool weakKeys() const override { return true; }

private:
    int m_Type;
    WeakStats m_Stats;
};

std::unique_ptr<RunningDrill> romajiOf(const QString &kana, int timeLimit, int textOffset, BuildResult &result)
{
    result = kana.isEmpty() ? BuildResult::Error : BuildResult::Ok;
    return kana.isEmpty() ? nullptr : std::make_unique<RomajiRunningDrill>(kana, timeLimit, textOffset);
}

// Romaji syllables drawn by their frequency, or common words; toward the weak
// letters when there are figures.
class RomajiDrawSource final : public DrillSource
{
public:
    RomajiDrawSource(bool words, WeakStats stats) : m_Words(words), m_Stats(std::move(stats)) {}
    std::unique_ptr<RunningDrill> make(std::uint32_t seed, int timeLimit, BuildResult &result) override
    {
        std::optional<romaji::LetterWeights> weights;
        if (m_Stats)
            weights = romajiLetterWeights(m_Stats());
        const romaji::LetterWeights *w = weights ? &*weights : nullptr;
        if (!m_Words)
            return romajiOf(romaji::makeSyllables(seed, w), timeLimit, -1, result);
        QList<int> ends;
        std::unique_ptr<RunningDrill> d = romajiOf(romaji::makeWords(seed, w, &ends), timeLimit, -1, result);
        if (d)
            static_cast<RomajiRunningDrill &>(*d).setWordEnds(ends);
        return d;
    }
    bool weakKeys() const override { return bool(m_Stats); }

private:
    bool m_Words;
    WeakStats m_Stats;
};

// The user's text as it stands, each drill going on where the last one stopped.
class RomajiTextSource final : public DrillSource
{
public:
    RomajiTextSource(QString kana, int offset) : m_Kana(std::move(kana)), m_Offset(offset) {}
    std::unique_ptr<RunningDrill> make(std::uint32_t, int timeLimit, BuildResult &result) override
    {
        return romajiOf(romaji::textWindow(m_Kana, m_Offset), timeLimit, m_Offset, result);
    }
    void finished(const RunningDrill &d, PelkoState &s) override
    {
        if (!s.m_TextKana.isEmpty())
            s.m_TextOffset = romaji::nextTextOffset(s.m_TextKana, m_Offset, d.currentCell());
    }

private:
    QString m_Kana;
    int m_Offset;
};

// A stage of the romaji course: its drill spelled with the keys learned so far.
class CourseSource final : public DrillSource
{
public:
    explicit CourseSource(int stage) : m_Stage(stage) {}
    std::unique_ptr<RunningDrill> make(std::uint32_t seed, int timeLimit, BuildResult &result) override
    {
        return romajiOf(course::makeStageDrill(m_Stage, seed), timeLimit, -1, result);
    }
    int courseStage() const override { return m_Stage; }

private:
    int m_Stage;
};

// No drill: the blind-master columns are letters of the keyboard, not kana.
class RefusedSource final : public DrillSource
{
public:
    std::unique_ptr<RunningDrill> make(std::uint32_t, int, BuildResult &result) override
    {
        result = BuildResult::NoPattern;
        return nullptr;
    }
};

} // namespace

std::unique_ptr<DrillSource> chooseSource(const PelkoState &s, WeakStats weakStats)
{
    const bool weak = s.m_WeakKeysFlug == 1 && s.m_ModeFlug == 0;
    if (s.m_TypeFlug != kRomajiType) {
        if (weak)
            return std::make_unique<WeakKeySource>(s.m_TypeFlug, std::move(weakStats));
        return std::make_unique<CharacterSource>(s.m_TypeFlug, s.m_ModeFlug);
    }
    if (s.m_ModeFlug != 0)
        return std::make_unique<RefusedSource>();
    // A course stage, once chosen, is what the romaji drill practises.
    if (course::stageAt(s.m_CourseStage))
        return std::make_unique<CourseSource>(s.m_CourseStage);
    // A user's own text is drilled as it stands, so the weak-key mode does not touch it.
    if (!s.m_TextKana.isEmpty())
        return std::make_unique<RomajiTextSource>(s.m_TextKana, s.m_TextOffset);
    return std::make_unique<RomajiDrawSource>(s.m_WordFlug == 1, weak ? std::move(weakStats) : WeakStats());
}

} // namespace pelko
