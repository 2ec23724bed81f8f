#pragma once
// What the one-page result shows at the end of a drill, when the user chose it
// instead of the box sequence: the figures, a new best record, and a next step
// drawn from the history (the course stage passed or still to pass, or the keys
// missed most over the last 30 days). Plain values in, texts out.
#include "drill/romaji_course.h"
#include "history/history_stats.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace pelko::report {

struct OneResult
{
    int type = 1;
    int hits = 0;
    int misses = 0;
    double rate = 0.0;
    int elapsedSeconds = 0;
    bool newBest = false;
    double previousBest = 0.0;
    int courseStage = 0;            // the stage the drill practised; 0: no course drill
    course::Verdict verdict;        // of the course drill
    QList<history::KeyStat> weakKeys; // the weakest keys, at most three, for a drill outside the course
};

struct OneResultText
{
    QString title;
    QList<QPair<QString, QString>> figures; // label, value
    QString best;                           // empty: no new best
    QStringList next;                       // the next step, a line each
    bool offerWeakKeys = false;             // a button for 苦手キー練習
    QString nextButton;                     // the default button, which starts the next drill
};

OneResultText oneResultText(const OneResult &r);

// The course lines after a course drill: both figures against their targets, and
// whether the stage is passed (with the next stage) or which figure fell short.
QStringList courseVerdictLines(int stage, const course::Verdict &v);

// "ステージ3「さ行・は行」"
QString stageTitle(int stage);

} // namespace pelko::report
