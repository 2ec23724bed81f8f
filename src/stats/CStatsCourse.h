#pragma once
// The course in the statistics window: the stage reached, and each stage's
// target, drills, best speed, best accuracy and whether it is passed.
#include "history/course_progress.h"

#include <QGroupBox>

class QLabel;
class QTableWidget;

class CStatsCourse : public QGroupBox
{
    Q_OBJECT
public:
    explicit CStatsCourse(QWidget *parent = nullptr);
    void setProgress(const pelko::history::CourseProgress &p);

    QLabel *reachedLabel() const { return m_Reached; }
    QTableWidget *table() const { return m_Table; }

private:
    QLabel *m_Reached = nullptr;
    QTableWidget *m_Table = nullptr;
};
