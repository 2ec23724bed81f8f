/*
 * Folds a list of drills into the bests of each stage and the highest stage open, in one pass
 * whose result does not depend on their order.
 */
#include "history/course_progress.h"

#include "drill/romaji_course.h"

#include <algorithm>

namespace pelko::history {

CourseProgress courseProgress(const QList<DrillRow> &drills)
{
    CourseProgress p;
    const int count = course::stageCount();
    p.stages.resize(count);
    for (const DrillRow &d : drills) {
        if (d.courseStage < 1 || d.courseStage > count)
            continue;
        StageProgress &s = p.stages[d.courseStage - 1];
        const course::Verdict v = course::judge(d.courseStage, d.hits, d.misses, d.rate);
        ++s.drills;
        s.passed = s.passed || v.passed();
        s.bestRate = std::max(s.bestRate, d.rate);
        s.bestAccuracy = std::max(s.bestAccuracy, v.accuracy);
        // Passing stage 3 opens stage 4; passing the last stage leaves reached at count, since no
        // stage follows it.
        if (v.passed())
            p.reached = std::max(p.reached, std::min(d.courseStage + 1, count));
    }
    return p;
}

} // namespace pelko::history
