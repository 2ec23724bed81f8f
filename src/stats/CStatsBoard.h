#pragma once
// The keyboard of the statistics window: the guide's board of a drill type with
// every key coloured by its error rate or its median time, and the legend under
// it. Painted from the keys set last; a pointer resting on a key shows its figures.
#include "stats/stats_heatmap.h"

#include <QList>
#include <QWidget>

class CStatsBoard : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kLegendGap = 10;
    static constexpr int kSwatch = 14;

    explicit CStatsBoard(QWidget *parent = nullptr);

    void setKeys(int type, const QList<pelko::history::KeyStat> &stats);
    void setMode(pelko::stats::HeatMode mode);
    pelko::stats::HeatMode mode() const { return m_Mode; }
    int type() const { return m_Type; }
    const QList<pelko::stats::HeatKey> &heatKeys() const { return m_Keys; }

    // Where the board and the legend are drawn in the widget.
    QPoint boardOrigin() const;
    QSize boardSize() const;
    QList<pelko::stats::LegendItem> legendItems() const;
    // The key under a point of the widget (index into heatKeys()), or -1.
    int keyAt(const QPoint &p) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *e) override;
    bool event(QEvent *e) override;

private:
    void recompute();
    int legendTop() const;
    int legendWidth() const;

    int m_Type = 1;
    pelko::stats::HeatMode m_Mode = pelko::stats::HeatMode::ErrorRate;
    QList<pelko::history::KeyStat> m_Stats;
    QList<pelko::stats::HeatKey> m_Keys;
};
