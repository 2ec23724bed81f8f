#pragma once
// The file dialog of the statistics window's export and import.
class QString;
class QWidget;

namespace pelko::stats {

// An export asks for a file to write (CSV or JSON, the suffix of the chosen
// filter added when the name has none), an import for a JSON file to read.
// Empty when the user cancels.
QString chooseHistoryFile(QWidget *parent, bool forExport);

} // namespace pelko::stats
