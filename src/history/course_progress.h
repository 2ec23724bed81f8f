#pragma once
// The course progress of a user, read from the drill history: every course
// drill is stored with its stage, so the figures and the stages passed follow
// from the drills themselves (and travel with an export and import).
#include "history/history_types.h"

#include <QList>

namespace pelko::history {

struct StageProgress
{
    int drills = 0;
    bool passed = false;
    double bestRate = 0.0;     // keystrokes per second, the best drill of the stage
    double bestAccuracy = 0.0; // 0..1, the best drill of the stage, each figure on its own
};

struct CourseProgress
{
    QList<StageProgress> stages; // stage n at index n - 1, every stage of the course
    // The highest stage open to the user: the first stage, and each stage after
    // one passed.
    int reached = 1;
    bool unlocked(int stage) const { return stage >= 1 && stage <= reached; }
    const StageProgress *stage(int number) const
    {
        return number >= 1 && number <= stages.size() ? &stages[number - 1] : nullptr;
    }
};

// Over drills of any types; only the course drills count, each judged by its
// stage's rule. Stages beyond the course are ignored.
CourseProgress courseProgress(const QList<DrillRow> &drills);

} // namespace pelko::history
