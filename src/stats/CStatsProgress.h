#pragma once
// The progress graph of the statistics window: per day with drills, the median
// and best hits per second and the accuracy, dates under the plot. A click on a
// day selects it and announces it; the owner lists that day's drills. A pointer
// resting on a day shows its figures. The lines of a graph whose days lie too
// close for dots (a long history) are drawn once into a picture, which a later
// paint of the same lines (a type or period shown again) puts back.
#include "stats/stats_progress.h"

#include <QImage>
#include <QList>
#include <QWidget>

class QPainter;

class CStatsProgress : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kLeftMargin = 46;
    static constexpr int kRightMargin = 44;
    static constexpr int kTopMargin = 40; // more when the legend needs a second row
    static constexpr int kBottomMargin = 24;

    explicit CStatsProgress(QWidget *parent = nullptr);

    void setDays(const QList<pelko::history::DayStat> &days);
    const QList<pelko::history::DayStat> &days() const { return m_Days; }
    // The selected day (-1: none); the graph marks its column.
    void setSelectedDay(int day);
    int selectedDay() const { return m_Selected; }

    QRect plotRect() const;
    const pelko::stats::DayGraph &geometry() const { return m_Graph; }
    // Where each legend entry starts, in plot coordinates (above the plot).
    const QList<QPoint> &legendPlaces() const { return m_Legend; }
    // The widget point of a day's column centre (for tests and tooltips).
    QPoint dayPoint(int day) const;

    QSize sizeHint() const override { return QSize(640, 220); }
    QSize minimumSizeHint() const override { return QSize(320, 160); }

signals:
    void dayClicked(int day);

protected:
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    bool event(QEvent *e) override;

private:
    void recompute();
    // The three lines, antialiased: the costly part of a long history's graph.
    void drawLines(QPainter &p) const;
    const QImage &linesImage(const QRect &area);

    QList<pelko::history::DayStat> m_Days;
    // The lines of the last few graphs drawn, newest first: going back to a type
    // or period seen draws them again from their picture.
    struct Lines
    {
        QList<QPoint> median, best, accuracy;
        QSize size;
        qreal dpr = 1;
        QImage image;
    };
    QList<Lines> m_Lines;
    pelko::stats::DayGraph m_Graph;
    QList<QPoint> m_Legend;
    int m_TopMargin = kTopMargin;
    int m_Selected = -1;
};
