#pragma once
// An import run from a window: the file is read and stored on a pool thread
// (its own connection to the history), while a progress box shows how far it got
// and its キャンセル stops it with nothing kept. The window goes on answering.
#include "history/history_import.h"

#include <QString>

class QWidget;

namespace pelko::stats {

// Imports `file` into the history at `dbPath`; returns when done or cancelled.
pelko::history::ImportOutcome importWithProgress(QWidget *parent, const QString &file, const QString &dbPath);

// The one-line message of an outcome for the window ("n回分を取り込み、…").
QString importMessage(const pelko::history::ImportOutcome &o);

} // namespace pelko::stats
