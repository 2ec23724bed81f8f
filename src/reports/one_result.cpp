/*
 * Turns the figures of one finished drill into display texts, reading no files and keeping no
 * state. oneResultText fills the title and figures for any drill and then splits on courseStage:
 * above 0 it takes the lines of courseVerdictLines and picks the button from the verdict,
 * otherwise it lists the weak keys.
 */
#include "reports/one_result.h"

#include "drill/PelkoState.h"
#include "platform/drill_types.h"

#include <QCoreApplication>

namespace pelko::report {

namespace {

// The context is the namespace's name: the one lupdate gives these tr() calls.
QString tr(const char *text)
{
    return QCoreApplication::translate("pelko::report", text);
}

QString fixed(double v, int places)
{
    return QString::number(v, 'f', places);
}

QString percent(double fraction)
{
    // Takes a fraction, not a percentage: 0.957 becomes "95.7 %".
    return fixed(fraction * 100.0, 1) + QStringLiteral(" %");
}

} // namespace

QString stageTitle(int stage)
{
    const course::Stage *s = course::stageAt(stage);
    if (!s)
        return QString();
    // The stage name is translated in the course's own context, which differs from the one tr()
    // uses.
    return tr("ステージ%1「%2」").arg(stage).arg(QCoreApplication::translate("pelko::course", s->name));
}

QStringList courseVerdictLines(int stage, const course::Verdict &v)
{
    QStringList out;
    out << tr("正確さ %1（目標 %2 % 以上）").arg(percent(v.accuracy)).arg(course::kPassAccuracyPercent)
        << tr("速さ %1 打／秒（目標 %2 打／秒 以上）").arg(fixed(v.rate, 2), fixed(v.target, 1));
    if (v.passed()) {
        // A null stage after this one marks the end of the course.
        if (course::stageAt(stage + 1))
            out << tr("%1 合格！ 次は %2 です。").arg(stageTitle(stage), stageTitle(stage + 1));
        else
            out << tr("%1 合格！ コースをすべて終えました。").arg(stageTitle(stage));
        return out;
    }
    QStringList shortOf;
    // The lower bounds here and for the speed match the decimals shown: a shortfall of 0.04 points
    // would otherwise read as "0.0" although the target was missed.
    if (!v.accuracyMet)
        shortOf << tr("正確さがあと %1 ポイント").arg(fixed(qMax(0.1, course::kPassAccuracyPercent - v.accuracy * 100.0), 1));
    if (!v.speedMet)
        shortOf << tr("速さがあと %1 打／秒").arg(fixed(qMax(0.01, v.target - v.rate), 2));
    out << tr("%1 はまだ合格していません：%2 足りません。").arg(stageTitle(stage), shortOf.join(tr("、")));
    return out;
}

OneResultText oneResultText(const OneResult &r)
{
    OneResultText t;
    const bool romaji = r.type == kRomajiType;
    t.title = r.courseStage > 0 ? tr("コース　%1").arg(stageTitle(r.courseStage)) : typeCaption(r.type);
    // With no keys at all the accuracy shows a dash instead of dividing by zero; 190 hits and 10
    // misses give "95.0 %".
    const int keys = r.hits + r.misses;
    t.figures << qMakePair(tr("ヒット"), QString::number(r.hits)) << qMakePair(tr("ミス"), QString::number(r.misses))
              << qMakePair(tr("１秒あたり"), fixed(r.rate, 2) + (romaji ? tr(" 打") : tr(" 発")))
              << qMakePair(tr("正確さ"), keys > 0 ? percent(double(r.hits) / keys) : tr("―"))
              << qMakePair(tr("時間"), tr("%1 秒").arg(r.elapsedSeconds));
    // A previous best of 0 counts as none, so the old figure is left out.
    if (r.newBest)
        t.best = r.previousBest > 0 ? tr("最高記録を更新しました（これまで %1）").arg(fixed(r.previousBest, 2))
                                    : tr("最高記録を更新しました");
    t.nextButton = tr("次の練習");
    if (r.courseStage > 0) {
        t.next = courseVerdictLines(r.courseStage, r.verdict);
        // Passing the last stage matches neither branch and keeps the general caption set above.
        if (r.verdict.passed() && course::stageAt(r.courseStage + 1))
            t.nextButton = tr("次のステージへ");
        else if (!r.verdict.passed())
            t.nextButton = tr("もう一度");
        return t;
    }
    if (r.weakKeys.isEmpty()) {
        t.next << tr("最近30日にミスの多いキーはありません。");
        return t;
    }
    QStringList keysText;
    // A space would be invisible in the list, so it is named. The error rate is already a
    // percentage; percent() would multiply it by 100 again.
    for (const history::KeyStat &k : r.weakKeys)
        keysText << tr("%1（%2）").arg(k.key == QLatin1String(" ") ? tr("スペース") : k.key.toUpper(),
                                     fixed(k.errorRatePercent, 1) + QStringLiteral(" %"));
    t.next << tr("最近30日でミスの多いキー：%1").arg(keysText.join(tr("　")))
           << tr("苦手キー練習で、これらのキーを多めに練習できます。");
    t.offerWeakKeys = true;
    return t;
}

} // namespace pelko::report
