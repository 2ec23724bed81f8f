#pragma once
// "概要" of the statistics window: the number of drills and keys, the accuracy,
// and the latest, recent-average and best speeds.
#include "history/history_stats.h"

#include <QGroupBox>
#include <QHash>

class QLabel;

class CStatsSummary : public QGroupBox
{
    Q_OBJECT
public:
    explicit CStatsSummary(QWidget *parent = nullptr);

    void setSummary(const pelko::history::Summary &s);
    // A figure by name: drills, keys, accuracy, lastKpm, lastHps, avgKpm, avgHps,
    // bestKpm, bestHps.
    QLabel *figure(const QString &name) const { return m_Figures.value(name); }

private:
    QHash<QString, QLabel *> m_Figures;
};
