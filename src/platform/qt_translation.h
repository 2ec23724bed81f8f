#pragma once
// The language of the interface, chosen by the locale: English under an English
// locale (the program's own English translation, and Qt's standard texts as Qt
// writes them), Japanese under every other locale (the program's source texts,
// and Qt's standard buttons and context menus from qtbase_ja).
#include <QStringList>

class QCoreApplication;
class QLocale;

namespace pelko {

// True when `locale` asks for the English interface.
bool wantsEnglish(const QLocale &locale);

// Where the program looks for its translation files: "translations" beside the
// program (the build tree, a Windows folder) and share/pelko/translations of an
// installed program.
QStringList translationFolders();

// Installs on `app` the translators for `locale`: pelko_en.qm (searched in
// `folders`) for English, qtbase_ja from Qt's translations folder otherwise.
// False when the file is missing; the texts then stay in the source language.
bool installTranslations(QCoreApplication &app, const QLocale &locale, const QStringList &folders);

// Installs qtbase_ja from Qt's translations folder on `app`. False when the file
// is missing (the standard texts then stay English).
bool installQtJapanese(QCoreApplication &app);

} // namespace pelko
