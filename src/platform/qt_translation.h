#pragma once
// Qt's own texts (standard buttons, context menus of the edit fields) in Japanese,
// whatever the locale of the session.
class QCoreApplication;

namespace pelko {

// Installs qtbase_ja from Qt's translations folder on `app`. False when the file
// is missing (the standard texts then stay English).
bool installQtJapanese(QCoreApplication &app);

} // namespace pelko
