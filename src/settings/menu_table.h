#pragma once
// The menu bar as data: level 0 entries stand on the bar, deeper levels inside the
// pop-up above them. Pop-ups have the id 0.
#include <QList>
#include <QString>

namespace pelko {

struct MenuItem
{
    int level;
    int id;
    const char *text; // UTF-8, with the "&" access key; shown through the translation (context MenuTable)
};

const QList<MenuItem> &menuTable();

// The text an item shows: its own (through the translation), or for a course
// stage "ステージ1「…」" with the stage's name.
QString menuText(const MenuItem &m);

// True for the commands whose item shows a check mark when its state
// holds (an empty check box otherwise).
bool hasCheckMark(int id);

} // namespace pelko
