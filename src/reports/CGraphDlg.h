#pragma once
// "グラフ": the past rates of one drill type as a line with a dot per record,
// or the mistyped keys as a bar chart. A click on a dot opens the mistype viewer
// on that record. The picture is painted from the geometry set up for the graph
// on show; the labels lie in the margins around the plot area.
#include "reports/CMissTypeDlg.h"
#include "reports/graph_geometry.h"

#include <QBasicTimer>
#include <QByteArray>
#include <QCursor>
#include <QDialog>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

class CGraphDlg : public QDialog
{
    Q_OBJECT
public:
    // The viewer a click on a dot opens.
    const CMissTypeViewer &missTypeViewer() const { return m_MissTypeDlg; }
    static constexpr int kDrawTimerId = 1;
    static constexpr int kDrawDelayMs = 300;

    explicit CGraphDlg(QWidget *parent = nullptr);

    // Sets the graph up (always on the rate graph), then runs the dialog.
    int exec() override;

    // Set by the opener.
    QList<double> m_pRate; // past rates, oldest first
    int m_GraphType = 1;
    int m_RateCount = 0;
    QString m_GraphUserStr;
    // The miss-character text of a type (only that of m_GraphType is read).
    void setMissStr(int type, const QByteArray &text);
    const QByteArray &missStr() const;

    // The graph on show and its geometry, in plot-area coordinates.
    int m_KeyCount = 0;
    int m_DataFlug = 0;  // 1: the geometry may be drawn
    int m_GraphFlug = 0; // 0 rate graph, 1 key chart
    QList<int> m_pXPos;
    QList<int> m_pScale;
    QList<int> m_pKeyMiss;
    QList<QPoint> m_pPoint;
    QList<QRect> m_pHitRect;
    QString m_TitleStr;
    QWidget *m_GraphArea = nullptr; // control 1006

    void OnInitDialog();
    void SetupGraph();
    void OnChangeGraph();   // "グラフ切り替え"
    void OnTimer(int id);   // the first draw after set-up
    // Pointer at a point of the plot area (rate graph only).
    void OnMouseMove(const QPoint &plotPos);
    void OnLButtonDown(const QPoint &plotPos);

    // The plot area: its size and its top-left corner in the dialog.
    QSize plotSize() const;
    QPoint plotOrigin() const;

    // The whole graph in plot-area coordinates (labels at negative x and y, and
    // below the height, fall in the dialog's margins).
    void DrawGraph(QPainter &p) const;

    // Cursor 133: the block arrow over a point (an up arrow when the artwork is missing).
    QCursor blockArrowCursor() const;
    bool pointerOnPoint() const { return m_OnPoint; }

protected:
    void paintEvent(QPaintEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void timerEvent(QTimerEvent *e) override;

private:
    pelko::graph::RateGraph rateGeometry() const;
    pelko::graph::KeyGraph keyGeometry() const;
    void DrawRateAxes(QPainter &p) const;
    void DrawKeyAxes(QPainter &p) const;
    void drawAxes(QPainter &p, const pelko::graph::Axes &a) const;
    void clearGeometry();

    QByteArray m_RndMissStr;
    QByteArray m_WordMissStr;
    QByteArray m_KanaMissStr;
    QByteArray m_SuujiMissStr;
    QByteArray m_RomajiMissStr;
    QBasicTimer m_DrawTimer;
    bool m_OnPoint = false;
    CMissTypeViewer m_MissTypeDlg;
};
